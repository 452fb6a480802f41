// options.cpp: the options of one subcommand.
#include "options.h"

#include "errors.h"

namespace vk38if::cli {

Options::Options(const std::vector<std::string> &args,
                 std::initializer_list<OptionSpec> known_options, size_t max_positional) {
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string &arg = args[k];
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      if (arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9')) {
        throw UsageError("unknown option " + arg);
      }
      if (positional_.size() == max_positional) {
        throw UsageError("unexpected argument '" + arg + "'");
      }
      positional_.push_back(arg);
      continue;
    }
    const size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const OptionSpec *known = nullptr;
    for (const OptionSpec &s : known_options) {
      if (name == s.name) known = &s;
    }
    if (!known) throw UsageError("unknown option " + name);
    if (values_.count(name)) throw UsageError(name + " given twice");
    std::string value;
    if (known->takes_value) {
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
      } else if (k + 1 < args.size() && args[k + 1].compare(0, 2, "--") != 0) {
        value = args[++k];
      } else {
        throw UsageError(name + " needs a value");
      }
    } else if (eq != std::string::npos) {
      throw UsageError(name + " takes no value");
    }
    values_[name] = value;
  }
}

const std::string *Options::value(const std::string &name) const {
  const auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}

bool wants_help(const std::vector<std::string> &args) {
  for (const std::string &a : args) {
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

}  // namespace vk38if::cli
