// text.h: the command line's numbers and options. Numbers are read in full or refused, and a
// double is written in the shortest decimal that reads back as the same double.
#ifndef VK38IF_CLI_TEXT_H
#define VK38IF_CLI_TEXT_H

#include <cstdint>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vk38if::cli {

// A mistake in the command line: one line of text, exit status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Something the tool could not do (the library did not load, say): exit status 1.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The shortest decimal that reads back as the same double ("0.5", "9999999866.485682",
// "6.4006644905155e-05", "nan", "-inf").
std::string shortest(double x);

// Joins shortest() of each value with sep.
std::string shortest_list(const std::vector<double> &values, const char *sep = " ");

// A decimal (or inf, nan) in full, with an optional leading '+'. what names the option in the
// message of the UsageError thrown for anything else.
double parse_double(std::string_view text, std::string_view what);
std::int64_t parse_int64(std::string_view text, std::string_view what);
// Comma-separated doubles, none empty: "0.1,0.2,0.3,0.4".
std::vector<double> parse_double_list(std::string_view text, std::string_view what);

struct OptionSpec {
  const char *name;  // "--T"
  bool takes_value;
};

// The options of one subcommand: "--name value", "--name=value" or a flag "--name". An
// unknown option, a missing value or an option given twice is a UsageError.
class Options {
 public:
  Options(const std::vector<std::string> &args, std::initializer_list<OptionSpec> known_options,
          size_t max_positional);
  bool has(const std::string &name) const { return values_.count(name) != 0; }
  // The value of an option that takes one, or null when it was not given.
  const std::string *value(const std::string &name) const;
  const std::vector<std::string> &positional() const { return positional_; }

 private:
  std::map<std::string, std::string> values_;
  std::vector<std::string> positional_;
};

// True when args ask for help (--help or -h anywhere).
bool wants_help(const std::vector<std::string> &args);

}  // namespace vk38if::cli

#endif  // VK38IF_CLI_TEXT_H
