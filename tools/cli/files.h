// files.h: paths and files as the tool meets them, in UTF-8 on both platforms. A file is read
// only when it is a regular file no larger than a cap, so that a folder, a FIFO, a device or
// an endless file gives a message and not a hang, an abort or exhausted memory.
#ifndef VK38IF_CLI_FILES_H
#define VK38IF_CLI_FILES_H

#include <cstdint>
#include <string>

namespace vk38if::cli {

// The absolute form of path: symbolic links resolved on Linux where the file exists, else the
// path as tried made absolute against the working directory.
std::string full_path(const std::string &path);

// True when both paths name the same file (the same device and file number, or on Windows
// the same volume and file index), whatever the spelling: short names, case, links. Falls
// back to comparing the names when either cannot be opened.
bool same_file(const std::string &a, const std::string &b);

// What is at path, in the words of an error message: "" for a regular file, else "does not
// exist", "is not a regular file (a directory)", or the system's reason ("Permission denied").
std::string not_a_regular_file(const std::string &path);

// The same for a directory: "", "does not exist", "is not a directory", or the system's reason.
std::string not_a_directory(const std::string &path);

// True when something (of any kind) is at path.
bool exists(const std::string &path);

inline bool is_regular_file(const std::string &path) { return not_a_regular_file(path).empty(); }

// Reads a whole regular file of at most max_bytes into *text. Returns "" or why it was not
// read ("not a regular file (a directory)", "67108865 bytes, more than ...").
std::string read_regular_file(const std::string &path, std::uint64_t max_bytes,
                              std::string *text);

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_FILES_H
