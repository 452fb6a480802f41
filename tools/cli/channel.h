// channel.h: the messages between the tool and its worker process (library_process.h). A
// message is its length (8 bytes) and then a tag byte and fields: 64-bit integers, doubles by
// their bits, texts as a length and bytes, frames as their arrays. Both ends are the same
// program on the same machine, so the fields are in the machine's own byte order.
#ifndef VK38IF_CLI_CHANNEL_H
#define VK38IF_CLI_CHANNEL_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "host_frame.h"

namespace vk38if::cli::channel {

enum Tag : char {
  kLoad = 'L',                // parent: the library's full path
  kCalls = 'C',               // parent: the x87 control word, the number of calls, the calls
  kLoaded = 'l',              // worker: what loading gave (LoadResult's fields)
  kResults = 'r',             // worker: the frames after the calls
  kFault = 'F',               // worker: the call (-1 while loading) and the fault, in words
  kExitedWhileLoading = 'X',  // worker: the library called exit() while being loaded
};

// The largest message either end accepts: a batch of calls is far below it.
inline constexpr std::uint64_t kMaxMessage = 64u << 20;

class Writer {
 public:
  explicit Writer(char tag);
  // Starts a new message, keeping the room of the old one.
  void reset(char tag);
  void integer(std::int64_t v);
  void real(double x);
  void text(const std::string &s);
  void frame(const host::Frame &f);
  // The whole message, its length in front.
  const std::string &message();

 private:
  std::string bytes_;
};

// Reads the fields of a message's payload (without its length) in order; every read fails
// once one has, as on a message cut short.
class Reader {
 public:
  explicit Reader(const std::string &payload) : at_(payload.data()), end_(at_ + payload.size()) {}
  char tag();
  std::int64_t integer();
  double real();
  std::string text();
  host::Frame frame();
  // Into *f, reusing its arrays' room.
  void frame(host::Frame *f);
  bool ok() const { return ok_; }

 private:
  bool take(void *to, std::size_t n);
  const char *at_;
  const char *end_;
  bool ok_ = true;
};

#if defined(_WIN32)
using Handle = void *;
#else
using Handle = int;
#endif

// The worker's end: blocking writes and reads.
bool write_all(Handle h, const char *data, std::size_t size);
// The payload of the next message; false at the end of the channel or on a broken message.
bool read_message(Handle h, std::string *payload);

}  // namespace vk38if::cli::channel

#endif  // VK38IF_CLI_CHANNEL_H
