// channel.cpp: the messages between the tool and its worker, and the worker's blocking I/O.
#include "channel.h"

#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

namespace vk38if::cli::channel {

namespace {

// The length of a frame's array; anything larger is a broken message.
constexpr std::int64_t kMaxElements = 1 << 20;

// Copies the object's raw bytes, so T must be a plain value such as an integer or a double, with
// no pointers inside.
template <class T>
void put(std::string &bytes, const T &v) {
  bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
}

}  // namespace

Writer::Writer(char tag) { reset(tag); }

void Writer::reset(char tag) {
  // Eight zero bytes hold the place of the length, which message() fills in once the size is
  // known.
  bytes_.assign(sizeof(std::uint64_t), '\0');
  bytes_.push_back(tag);
}

void Writer::integer(std::int64_t v) { put(bytes_, v); }

void Writer::real(double x) { put(bytes_, x); }

void Writer::text(const std::string &s) {
  integer(static_cast<std::int64_t>(s.size()));
  bytes_ += s;
}

void Writer::frame(const host::Frame &f) {
  // Each array as its length and its elements in one copy: a batch holds thousands of frames.
  auto array = [this](const auto &v) {
    integer(static_cast<std::int64_t>(v.size()));
    // An offset, not a pointer, because the resize may move the buffer.
    const std::size_t at = bytes_.size();
    bytes_.resize(at + v.size() * sizeof v[0]);
    // An empty vector's data() may be null, which memcpy does not accept even for zero bytes.
    if (!v.empty()) std::memcpy(&bytes_[at], v.data(), v.size() * sizeof v[0]);
  };
  // Reader::frame reads the fields in this same order, and nothing in the bytes names them, so the
  // two must change together.
  array(f.xin);
  array(f.iin);
  array(f.yout);
  integer(f.nout);
  array(f.ipxin);
  array(f.ipyout);
  integer(f.istat);
}

const std::string &Writer::message() {
  // The length does not count its own 8 bytes: a tag and one integer make 17 bytes in the buffer
  // and a length of 9.
  const std::uint64_t length = bytes_.size() - sizeof length;
  std::memcpy(&bytes_[0], &length, sizeof length);
  return bytes_;
}

// Every read ends here. A read past the end consumes nothing, gives zeros and clears ok_, which is
// never set again, so a caller may read a run of fields and test ok() once after them.
bool Reader::take(void *to, std::size_t n) {
  if (!ok_ || static_cast<std::size_t>(end_ - at_) < n) {
    ok_ = false;
    std::memset(to, 0, n);
    return false;
  }
  std::memcpy(to, at_, n);
  at_ += n;
  return true;
}

char Reader::tag() {
  char t = 0;
  take(&t, 1);
  return t;
}

std::int64_t Reader::integer() {
  std::int64_t v = 0;
  take(&v, sizeof v);
  return v;
}

double Reader::real() {
  double x = 0;
  take(&x, sizeof x);
  return x;
}

std::string Reader::text() {
  const std::int64_t n = integer();
  // Comparing with the bytes left, before the string is built, keeps a broken length from causing
  // a huge allocation.
  if (!ok_ || n < 0 || n > end_ - at_) {
    ok_ = false;
    return "";
  }
  std::string s(at_, static_cast<std::size_t>(n));
  at_ += n;
  return s;
}

host::Frame Reader::frame() {
  host::Frame f;
  frame(&f);
  return f;
}

void Reader::frame(host::Frame *to) {
  host::Frame &f = *to;
  auto array = [this](auto &v) {
    const std::int64_t n = integer();
    // Once a read has failed, integer() gives 0 and the remaining arrays come out empty, so no old
    // contents survive in a reused frame.
    if (!ok_ || n < 0 || n > kMaxElements) {
      ok_ = false;
      v.clear();
      return;
    }
    v.resize(static_cast<std::size_t>(n));
    if (n > 0) take(v.data(), v.size() * sizeof v[0]);
  };
  array(f.xin);
  array(f.iin);
  array(f.yout);
  f.nout = integer();
  array(f.ipxin);
  array(f.ipyout);
  f.istat = integer();
}

#if defined(_WIN32)
bool write_all(Handle h, const char *data, std::size_t size) {
  while (size > 0) {
    DWORD n = 0;
    // WriteFile counts in 32 bits: without the cap, a size of exactly 4 GiB would be cut to 0.
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    if (!WriteFile(h, data, chunk, &n, nullptr) || n == 0) return false;
    data += n;
    size -= n;
  }
  return true;
}

namespace {
bool read_exact(Handle h, char *data, std::size_t size) {
  while (size > 0) {
    DWORD n = 0;
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    if (!ReadFile(h, data, chunk, &n, nullptr) || n == 0) return false;
    data += n;
    size -= n;
  }
  return true;
}
}  // namespace
#else
bool write_all(Handle h, const char *data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(h, data, size);
    // A signal interrupted the call before anything was written, so the same bytes are tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

namespace {
bool read_exact(Handle h, char *data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = read(h, data, size);
    if (n < 0 && errno == EINTR) continue;
    // Zero means the other end has closed, even if part of the data has already arrived.
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}
}  // namespace
#endif

bool read_message(Handle h, std::string *payload) {
  std::uint64_t length = 0;
  if (!read_exact(h, reinterpret_cast<char *>(&length), sizeof length)) return false;
  // Checked before the resize, so a broken length allocates nothing; a valid message has at least
  // its tag. If the read below fails, the payload is left partly filled.
  if (length == 0 || length > kMaxMessage) return false;
  payload->resize(static_cast<std::size_t>(length));
  return read_exact(h, &(*payload)[0], payload->size());
}

}  // namespace vk38if::cli::channel
