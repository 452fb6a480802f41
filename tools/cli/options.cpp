// options.cpp: the options of one command, and reading and writing its numbers.
#include "options.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "commands.h"

namespace vk38if::cli {

// One pass from left to right sorts each argument into values_ or positional_ and throws at the
// first one that does not fit, so a constructed object holds only known options, each given once.
// Names must match in full and in case; known_options is read only during construction.
Options::Options(const std::vector<std::string> &args,
                 std::initializer_list<KnownOption> known_options, size_t max_positional) {
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string &arg = args[k];
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      // A lone "-" and anything with a digit after the dash, such as "-5", count as positional;
      // "-x", "-.5" and a bare "--" are refused here.
      if (arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9')) {
        throw UsageError("unknown option " + arg);
      }
      if (positional_.size() == max_positional) {
        throw UsageError("unexpected argument '" + arg + "'");
      }
      positional_.push_back(arg);
      continue;
    }
    // Only the first '=' separates, so "--name=a=b" has the value "a=b". With no '=', eq is npos
    // and substr keeps the whole argument.
    const size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const KnownOption *known = nullptr;
    for (const KnownOption &s : known_options) {
      if (name == s.name) known = &s;
    }
    if (!known) {
      std::vector<std::string> names;
      for (const KnownOption &option : known_options) names.push_back(option.name);
      const std::string suggestion = nearest(name, names);
      throw UsageError("unknown option " + name +
                       (suggestion.empty() ? "" : "; did you mean " + suggestion + "?"));
    }
    if (values_.count(name)) throw UsageError(name + " given twice");
    std::string value;
    if (known->takes_value) {
      if (eq != std::string::npos) {
        // The next argument is the value unless it starts with "--", so "--T -5" reads -5. The ++k
        // below consumes it, or the loop would handle it again as a positional.
        value = arg.substr(eq + 1);
      } else if (k + 1 < args.size() && args[k + 1].compare(0, 2, "--") != 0) {
        value = args[++k];
      } else {
        throw UsageError(name + " needs a value");
      }
    } else if (eq != std::string::npos) {
      throw UsageError(name + " takes no value");
    }
    // A flag is stored with an empty value, which is what lets has() find it.
    values_[name] = value;
  }
}

// The pointer leads into values_, so it must not outlive this object.
const std::string *Options::value(const std::string &name) const {
  const auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}

std::string nearest(const std::string &word, const std::vector<std::string> &candidates) {
  // Optimal string alignment distance, case ignored.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  auto distance = [&lower](const std::string &a, const std::string &b) {
    // d[i][j] is the number of edits between the first i characters of a and the first j of b; row
    // 0 and column 0 are pure insertions or deletions.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
      for (size_t j = 1; j <= b.size(); ++j) {
        const size_t change = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
        d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
        // Two swapped neighbours cost one edit: "--cvs" against "--csv" gives d[3][3] + 1 = 1,
        // where two changes would give 2.
        if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
            lower(a[i - 2]) == lower(b[j - 1])) {
          d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
      }
    }
    return d[a.size()][b.size()];
  };
  std::string best;
  // Starting at 3 with a strict comparison admits at most 2 edits, and the earliest candidate wins
  // a tie.
  size_t best_distance = 3;
  for (const std::string &c : candidates) {
    const size_t n = distance(word, c);
    // The word's length includes its dashes: "--Q" is 3 long, so one edit passes (2 < 3), while
    // two edits in a word of 4 do not (4 < 4).
    if (n < best_distance && 2 * n < word.size()) {
      best = c;
      best_distance = n;
    }
  }
  return best;
}

// run_sweep asks this before it builds its Options, whose list there has no --help and would
// refuse it.
bool wants_help(const std::vector<std::string> &args) {
  for (const std::string &a : args) {
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

std::string shortest(double x) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  // to_chars writes no terminating null, so the string's end comes from r.ptr.
  return std::string(buf, r.ptr);
}

std::string shortest_list(const std::vector<double> &values, const char *sep) {
  std::string s;
  for (size_t k = 0; k < values.size(); ++k) {
    if (k > 0) s += sep;
    s += shortest(values[k]);
  }
  return s;
}

namespace {

std::string quoted(std::string_view what, std::string_view text) {
  return std::string(what) + ": '" + std::string(text) + "'";
}

bool is_sign(char c) { return c == '+' || c == '-'; }

// Drops one leading sign and reports whether it was '-'; false when a second sign follows,
// which from_chars would otherwise take.
bool take_sign(std::string_view &digits, bool *negative) {
  *negative = !digits.empty() && digits.front() == '-';
  if (!digits.empty() && is_sign(digits.front())) digits.remove_prefix(1);
  // An empty rest passes here, so both callers test digits.empty() themselves to refuse a lone "+"
  // or "-".
  return digits.empty() || !is_sign(digits.front());
}

}  // namespace

double parse_double(std::string_view text, std::string_view what) {
  std::string_view digits = text;
  bool negative = false;
  const bool one_sign = take_sign(digits, &negative);
  std::chars_format format = std::chars_format::general;
  // from_chars in hex format does not take the "0x" itself, so it is removed: "-0x1p9" is read as
  // "1p9", 512, and negated at the end. A bare "0x" stays in the general format, stops at the 'x'
  // and is refused.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits.remove_prefix(2);
    format = std::chars_format::hex;
  }
  double x = 0;
  const char *end = digits.data() + digits.size();
  const auto r = std::from_chars(digits.data(), end, x, format);
  // from_chars takes a '-' of its own, which would be a second sign here.
  if (!one_sign || digits.empty() || is_sign(digits.front()) ||
      r.ec == std::errc::invalid_argument || r.ptr != end) {
    throw UsageError(quoted(what, text) + " is not a number");
  }
  // Tested after the check for leftover text, so "1e999" is reported as out of range but "1e999x"
  // as not a number.
  if (r.ec == std::errc::result_out_of_range) {
    throw UsageError(quoted(what, text) + " is out of the range of a double");
  }
  // Negating the result, rather than subtracting it from zero, keeps the sign of "-0".
  return negative ? -x : x;
}

std::int64_t parse_int64(std::string_view text, std::string_view what) {
  std::string_view digits = text;
  bool negative = false;
  const bool one_sign = take_sign(digits, &negative);
  // Read with the sign in place, so that the most negative value is in range.
  const std::string signed_digits = (negative ? "-" : "") + std::string(digits);
  std::int64_t n = 0;
  const char *begin = signed_digits.data();
  const char *end = begin + signed_digits.size();
  const auto r = std::from_chars(begin, end, n);
  // one_sign catches "+-5", whose remaining "-5" from_chars would accept; the test on r.ptr
  // catches "5.0", where reading stops at the point.
  if (!one_sign || digits.empty() || r.ec == std::errc::invalid_argument || r.ptr != end) {
    throw UsageError(quoted(what, text) + " is not a whole number");
  }
  if (r.ec == std::errc::result_out_of_range) {
    throw UsageError(quoted(what, text) + " is out of the range of a 64-bit integer");
  }
  return n;
}

std::vector<double> parse_double_list(std::string_view text, std::string_view what) {
  std::vector<double> values;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    // After the last comma, comma is npos and the oversized count is cut to the end of the text.
    // For "0.1," start equals the text's length, which substr allows, and the empty item is then
    // refused.
    const std::string_view item = text.substr(start, comma - start);
    if (item.empty()) {
      throw UsageError(quoted(what, text) + " has an empty item; give numbers such as 0.1,0.9");
    }
    values.push_back(parse_double(item, what));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return values;
}

std::vector<double> parse_mole_fractions(const std::string &text) {
  std::vector<double> z = parse_double_list(text, "--z");
  // Only the upper limit needs a test, as parse_double_list returns at least one value or throws.
  if (z.size() > 4) {
    throw UsageError("--z holds at most 4 mole fractions (CO2, H2O, N2, O2), not " +
                     std::to_string(z.size()));
  }
  return z;
}

}  // namespace vk38if::cli
