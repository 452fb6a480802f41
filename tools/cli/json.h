// json.h: a small JSON writer for the tool's machine-readable reports. Commas are placed by
// the writer; the caller opens and closes objects and arrays in order.
#ifndef VK38IF_CLI_JSON_H
#define VK38IF_CLI_JSON_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vk38if::cli {

// Builds JSON text in a single string through chained calls. Keys and values first pass through
// value_start, which writes the comma, and first_ holds one flag per open bracket, true until that
// level gets its first item. A key takes one value after it, and each close needs an earlier open;
// the order is not checked.
class Json {
 public:
  Json &open(char bracket) {
    value_start();
    out_ += bracket;
    // Pushed after value_start, which must still see the enclosing level's flag.
    first_.push_back(true);
    return *this;
  }
  Json &close(char bracket) {
    first_.pop_back();
    out_ += bracket;
    return *this;
  }
  Json &key(const std::string &name) {
    value_start();
    quote(name);
    out_ += ": ";
    after_key_ = true;
    return *this;
  }
  Json &str(const std::string &s) {
    value_start();
    quote(s);
    return *this;
  }
  Json &integer(std::int64_t n) {
    value_start();
    out_ += std::to_string(n);
    return *this;
  }
  Json &boolean(bool b) {
    value_start();
    out_ += b ? "true" : "false";
    return *this;
  }
  Json &null() {
    value_start();
    out_ += "null";
    return *this;
  }
  const std::string &text() const { return out_; }

 private:
  void value_start() {
    // A value after its key takes no comma: the key already counted as the item, as in {"a": 1,
    // "b": 2}.
    if (after_key_) {
      after_key_ = false;
      return;
    }
    if (!first_.empty()) {
      if (!first_.back()) out_ += ", ";
      first_.back() = false;
    }
  }
  void quote(const std::string &s) {
    out_ += '"';
    for (const char ch : s) {
      // Where char is signed, UTF-8 bytes from 0x80 up would otherwise compare below 0x20 and be
      // escaped.
      const unsigned char c = static_cast<unsigned char>(ch);
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += ch;
      } else if (c == '\n') {
        out_ += "\\n";
      } else if (c < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        out_ += buf;
      } else {
        out_ += ch;
      }
    }
    out_ += '"';
  }

  std::string out_;
  std::vector<bool> first_;
  bool after_key_ = false;
};

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_JSON_H
