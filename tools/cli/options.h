// options.h: the options of one subcommand: "--name value", "--name=value" or a flag "--name".
// An unknown option, a missing value or an option given twice is a UsageError.
#ifndef VK38IF_CLI_OPTIONS_H
#define VK38IF_CLI_OPTIONS_H

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace vk38if::cli {

struct OptionSpec {
  const char *name;  // "--T"
  bool takes_value;
};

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

#endif  // VK38IF_CLI_OPTIONS_H
