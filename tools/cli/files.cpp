// files.cpp: paths and bounded reads of regular files.
#include "files.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "system_text.h"

#if defined(_WIN32)
#include <windows.h>
#include <sys/stat.h>
#else
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vk38if::cli {

using host::errno_message;
using host::system_message;
#if defined(_WIN32)
using host::narrow;
using host::widen;
#endif

namespace {

#if defined(_WIN32)
using Stat = struct _stat64;
// The wide call takes the UTF-8 path after conversion, and the 64-bit variant reports sizes beyond
// 2 GiB.
int stat_of(const std::string &path, Stat *st) { return _wstat64(widen(path).c_str(), st); }
#else
using Stat = struct stat;
// stat follows symbolic links, so a link to a regular file counts as a regular file.
int stat_of(const std::string &path, Stat *st) { return ::stat(path.c_str(), st); }
#endif

// An empty string means a regular file; callers test for it with empty(). A mode of zero, as in a
// zeroed Stat, falls through to the last return.
std::string kind_of(const Stat &st) {
  const auto mode = st.st_mode & S_IFMT;
  if (mode == S_IFREG) return "";
  if (mode == S_IFDIR) return "a directory";
  if (mode == S_IFCHR) return "a character device";
#if !defined(_WIN32)
  if (mode == S_IFIFO) return "a FIFO";
  if (mode == S_IFBLK) return "a block device";
  if (mode == S_IFSOCK) return "a socket";
#endif
  return "not a regular file";
}

// "a directory" becomes "not a regular file (a directory)". The fallback kind is already the whole
// phrase, so it is returned as it is instead of being repeated in brackets.
std::string not_regular(const std::string &kind) {
  return kind == "not a regular file" ? kind : "not a regular file (" + kind + ")";
}

std::string too_large(std::uint64_t size, std::uint64_t max_bytes) {
  return std::to_string(size) + " bytes, more than the limit of " + std::to_string(max_bytes);
}

}  // namespace

std::string full_path(const std::string &path) {
#if defined(_WIN32)
  const std::wstring wide = widen(path);
  // With no buffer the call returns the size needed, terminator included; the second call returns
  // the length without it. For C:\a these are 5 and 4.
  const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  const DWORD m = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
  // m >= n means the path no longer fits, as when the working directory changed between the two
  // calls; the path is then returned as given.
  if (m == 0 || m >= n) return path;
  full.resize(m);
  return narrow(full);
#else
  // realpath with a null buffer allocates the result with malloc, so it is released with free. It
  // fails when a part of the path does not exist.
  std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
  if (resolved) return resolved.get();
  // Nothing there (or a folder on the way cannot be read): the path as tried, made absolute.
  if (!path.empty() && path[0] == '/') return path;
  // A plain join: "lib/x.so" tried in /opt gives "/opt/lib/x.so", and any ".." in the path is
  // kept. If the working directory cannot be found, the path is returned unchanged.
  std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
  return cwd ? std::string(cwd.get()) + "/" + path : path;
#endif
}

bool same_file(const std::string &a, const std::string &b) {
#if defined(_WIN32)
  auto identity = [](const std::string &path, BY_HANDLE_FILE_INFORMATION *info) {
    // Asks for attributes only and shares everything, so a file in use elsewhere, such as a loaded
    // library, can still be identified. FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a
    // directory.
    const HANDLE h = CreateFileW(widen(path).c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileInformationByHandle(h, info) != 0;
    CloseHandle(h);
    return ok;
  };
  BY_HANDLE_FILE_INFORMATION x{}, y{};
  if (identity(a, &x) && identity(b, &y)) {
    return x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
           x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
  }
  // Compares without regard to case, as Windows file names usually are.
  return CompareStringOrdinal(widen(a).c_str(), -1, widen(b).c_str(), -1, TRUE) == CSTR_EQUAL;
#else
  Stat x{}, y{};
  if (stat_of(a, &x) == 0 && stat_of(b, &y) == 0) {
    return x.st_dev == y.st_dev && x.st_ino == y.st_ino;
  }
  return a == b;
#endif
}

// False also when stat fails for another reason, such as a folder on the way that may not be
// searched.
bool exists(const std::string &path) {
  Stat st{};
  return stat_of(path, &st) == 0;
}

std::string not_a_regular_file(const std::string &path) {
  Stat st{};
  // A missing file gets fixed wording, the same on both platforms; other causes use the system's
  // text. The help text quotes these phrases, so change both together.
  if (stat_of(path, &st) != 0) return errno == ENOENT ? "does not exist" : errno_message(errno);
  const std::string kind = kind_of(st);
  return kind.empty() ? "" : "is " + not_regular(kind);
}

std::string not_a_directory(const std::string &path) {
  Stat st{};
  if (stat_of(path, &st) != 0) return errno == ENOENT ? "does not exist" : errno_message(errno);
  return (st.st_mode & S_IFMT) == S_IFDIR ? "" : "is not a directory";
}

std::string read_regular_file(const std::string &path, std::uint64_t max_bytes,
                              std::string *text) {
  // Cleared first, and again on each failure after reading has begun, so a caller never sees part
  // of a file beside an error.
  text->clear();
  Stat st{};
  if (stat_of(path, &st) != 0) return "cannot open the file: " + errno_message(errno);
  if (const std::string kind = kind_of(st); !kind.empty()) return not_regular(kind);
  if (static_cast<std::uint64_t>(st.st_size) > max_bytes) {
    return too_large(static_cast<std::uint64_t>(st.st_size), max_bytes);
  }
#if defined(_WIN32)
  std::FILE *f = _wfopen(widen(path).c_str(), L"rb");
  if (!f) return "cannot open the file: " + errno_message(errno);
#else
  // Non-blocking, so that a FIFO put in place after the stat cannot hang the open; the fstat
  // then checks the file actually opened.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "cannot open the file: " + errno_message(errno);
  Stat opened{};
  // If fstat fails, opened is still all zeros, and kind_of gives the general "not a regular file".
  if (fstat(fd, &opened) != 0 || !kind_of(opened).empty()) {
    close(fd);
    return not_regular(kind_of(opened));
  }
  // From here the stream owns the descriptor and fclose closes it; only when fdopen fails must fd
  // be closed by hand.
  std::FILE *f = fdopen(fd, "rb");
  if (!f) {
    close(fd);
    return "cannot open the file: " + errno_message(errno);
  }
#endif
  // Closes the stream on every return below.
  std::unique_ptr<std::FILE, decltype(&std::fclose)> file(f, &std::fclose);
  // Room for the size found by the stat, at most the cap: a string grown by doubling would
  // take up to twice the file, and three times while it moves.
  text->reserve(static_cast<size_t>(st.st_size));
  // Read at most one byte past the cap: a file that grew since the stat stops there.
  char buf[65536];
  for (;;) {
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    text->append(buf, n);
    if (text->size() > max_bytes) {
      const std::uint64_t size = text->size();
      text->clear();
      return too_large(size, max_bytes) + " (it grew while being read)";
    }
    // A short read means end of file or an error, and ferror below tells them apart. A file of
    // 70000 bytes takes reads of 65536 and 4464; one of exactly 65536 needs a second read that
    // returns 0.
    if (n < sizeof buf) break;
  }
  if (std::ferror(f)) {
    text->clear();
    return "read error: " + errno_message(errno);
  }
  return "";
}

}  // namespace vk38if::cli
