// random_stream.h: xorshift64* (shifts 12, 25, 27; multiplier 0x2545F4914F6CDD1D), a fixed,
// portable stream of 64-bit draws and of doubles in [0, 1) with 53 random bits. The same seed
// gives the same draws on every compiler; tools/exp10/frames_digest.py draws this stream too.
#ifndef VK38IF_TOOLS_RANDOM_STREAM_H
#define VK38IF_TOOLS_RANDOM_STREAM_H

#include <cstdint>

namespace vk38if::host {

class RandomStream {
 public:
  // A zero seed gives only zeros.
  explicit RandomStream(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1DULL;
  }

  // The top 53 bits of a draw as a double in [0, 1): an exact conversion and scaling.
  double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }

 private:
  std::uint64_t state_;
};

}  // namespace vk38if::host

#endif  // VK38IF_TOOLS_RANDOM_STREAM_H
