// options.h: the command line of one command: its options ("--name value", "--name=value" or a
// flag "--name") and the numbers in them. A number is taken only when the whole field is one,
// with at most one sign; a double is written in the shortest decimal that reads back as the
// same double. An unknown option, a missing value, an option given twice or a field that is
// not a number is a UsageError.
#ifndef VK38IF_CLI_OPTIONS_H
#define VK38IF_CLI_OPTIONS_H

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vk38if::cli {

struct KnownOption {
  const char *name;  // "--T"
  bool takes_value;
};

class Options {
 public:
  Options(const std::vector<std::string> &args, std::initializer_list<KnownOption> known_options,
          size_t max_positional);
  bool has(const std::string &name) const { return values_.count(name) != 0; }
  // The value of an option that takes one, or null when it was not given.
  const std::string *value(const std::string &name) const;
  const std::vector<std::string> &positional() const { return positional_; }

 private:
  std::map<std::string, std::string> values_;
  std::vector<std::string> positional_;
};

// The candidate nearest to a mistyped word (by edit distance, a swap of two neighbours counting
// as one edit), or "" when none is near enough to be meant: at most 2 edits, and fewer than
// half the word's letters.
std::string nearest(const std::string &word, const std::vector<std::string> &candidates);

// True when args ask for help (--help or -h anywhere).
bool wants_help(const std::vector<std::string> &args);

// "0.5", "9999999866.485682", "6.4006644905155e-05", "nan", "-inf".
std::string shortest(double x);
// shortest() of each value, joined by sep.
std::string shortest_list(const std::vector<double> &values, const char *sep = " ");

// A decimal or hexadecimal float ("0x1p9", as check prints inputs), "inf", "infinity" or
// "nan", with one optional sign; nothing before or after. A UsageError naming `what` otherwise.
double parse_double(std::string_view text, std::string_view what);
// A decimal integer with one optional sign.
std::int64_t parse_int64(std::string_view text, std::string_view what);
// Comma-separated doubles, none empty: "0.1,0.2,0.3,0.4".
std::vector<double> parse_double_list(std::string_view text, std::string_view what);

// --z: one to four mole fractions, comma-separated. A fifth is refused rather than passed
// on unread, so that no one believes it was used.
std::vector<double> parse_mole_fractions(const std::string &text);

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_OPTIONS_H
