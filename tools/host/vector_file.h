// vector_file.h: reads the bulk test vectors of tests/vectors/ (one text file per routine)
// into rows, or into a compact table of them (VectorTable, for files of hundreds of thousands
// of rows), and turns a row into the host call frame and the YOUT expected after the call.
//
// File format. Lines starting with '#' are the header, blank lines are ignored, every other
// line is a data row of fields separated by single spaces: counts (NC, NOUT, L) in signed
// decimal, every double as exactly 16 lowercase hex digits of its bit pattern.
//   molar_mass.txt       NC z1 z2 z3 z4 z5 z6 M
//   enthalpy.txt         NC T z1 z2 z3 z4 z5 z6 H
//   viscosity.txt        NC T z1 z2 z3 z4 z5 z6 V e1 e2 e3 e4 p1 p2 p3 p4 o1 o2 o3 o4
//   inverse_loading.txt  NOUT L w1 w2 w3 w4 a1 b1 a2 b2 y1 y2 y3 y4
// In inverse_loading.txt an output that the routine does not write (k > min(NOUT, 4), or
// NOUT <= 0) is '-', and every output that it writes is a double.
// In viscosity.txt, for each component i that NC evaluates (i <= min(NC, 4)): e(i) the
// exponent as the routine forms it, p(i) 10^e(i) correctly rounded, o(i) where 10^e(i) lies
// between its two neighbouring doubles, (10^e(i) - p(i)) / gap, in [-0.5, 0.5] (0.5 - |o(i)|
// is its distance from the rounding midpoint, in ulp). For the other components all three are
// '-'. V is formed from the p(i).
// The header must hold "# routine <export name>" and "# columns <names above>"; when it holds
// "# rows <n>", the file must have exactly n data rows (a truncated file is caught).
//
// Header-only, no test framework. What can fail returns "" or what is wrong, as
// "file:line: message", and gives its result through a pointer (the host kit's convention,
// as host_frame.h's first_mismatch).
#ifndef VK38IF_TOOLS_VECTOR_FILE_H
#define VK38IF_TOOLS_VECTOR_FILE_H

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "double_bits.h"
#include "host_frame.h"

namespace vk38if::host {

// One data row. Fields a routine's file does not have stay at their defaults.
struct VectorRow {
  Routine routine = Routine::kMolarMass;
  std::int64_t line = 0;     // line number in its file, from 1
  std::string text;          // the row as written, for messages
  std::int64_t count = 0;    // NC, or NOUT for the inverse loading
  std::int64_t ld = 0;       // L, the leading dimension of P (inverse loading only)
  double t = 0;              // T (enthalpy and viscosity only)
  double amounts[6] = {};    // one per component: mole fractions z1..z6, or loadings w1..w4
  double p[4] = {};          // a1 b1 a2 b2 (inverse loading only)
  int written = 0;           // outputs the routine writes: 1, or min(NOUT, 4) clamped at 0
  double y[4] = {};          // the expected outputs y[0..written-1]
  // Viscosity only, for components 0..evaluated-1 (evaluated = min(NC, 4) clamped at 0):
  int evaluated = 0;
  double exponent[4] = {};   // e(i)
  double power[4] = {};      // 10^e(i) correctly rounded
  double offset[4] = {};     // (10^e(i) - power) / gap between the neighbours, in [-0.5, 0.5]
};

// A routine's vector file: its name inside the vector directory, and its columns as the
// "# columns" line names them (without the "# columns "), one name per field of a data row.
struct VectorFormat {
  const char *file_name;
  const char *columns;
};

inline constexpr VectorFormat vector_format(Routine r) {
  switch (r) {
    case Routine::kMolarMass: return {"molar_mass.txt", "NC z1 z2 z3 z4 z5 z6 M"};
    case Routine::kEnthalpy: return {"enthalpy.txt", "NC T z1 z2 z3 z4 z5 z6 H"};
    case Routine::kViscosity:
      return {"viscosity.txt", "NC T z1 z2 z3 z4 z5 z6 V e1 e2 e3 e4 p1 p2 p3 p4 o1 o2 o3 o4"};
    case Routine::kInverseLoading:
      return {"inverse_loading.txt", "NOUT L w1 w2 w3 w4 a1 b1 a2 b2 y1 y2 y3 y4"};
  }
  return {"?", "?"};
}

inline constexpr const char *vector_file_name(Routine r) { return vector_format(r).file_name; }
inline constexpr const char *vector_columns(Routine r) { return vector_format(r).columns; }

// Fields in a data row of a routine's file: the names of its columns.
inline constexpr size_t vector_fields(Routine r) {
  size_t fields = 1;
  for (const char *c = vector_columns(r); *c != '\0'; ++c) {
    if (*c == ' ') ++fields;
  }
  return fields;
}

// The directory that holds the vector files, with a trailing '/': the environment variable
// VK38IF_VECTOR_DIR if set, else the compile definition VK38IF_VECTOR_DIR, else "".
inline std::string vector_directory() {
  std::string dir;
  if (const char *env = std::getenv("VK38IF_VECTOR_DIR")) {
    dir = env;
  } else {
#ifdef VK38IF_VECTOR_DIR
    dir = VK38IF_VECTOR_DIR;
#endif
  }
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  return dir;
}

inline std::string vector_file_path(Routine r) { return vector_directory() + vector_file_name(r); }

namespace vector_file_detail {

// Splits at single spaces into at most max_fields fields; the last one keeps the rest of the
// line, so a line of a million spaces costs max_fields strings, not a million.
inline std::vector<std::string> split_fields(const std::string &line,
                                             size_t max_fields = SIZE_MAX) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    if (fields.size() + 1 == max_fields) {
      fields.push_back(line.substr(start));
      return fields;
    }
    const size_t space = line.find(' ', start);
    fields.push_back(line.substr(start, space == std::string::npos ? std::string::npos
                                                                   : space - start));
    if (space == std::string::npos) return fields;
    start = space + 1;
  }
}

// Signed decimal, nothing else (no '+', no spaces, no overflow).
inline bool parse_count(const std::string &s, std::int64_t *out) {
  if (s.empty() || s.size() > 20) return false;
  const size_t first = s[0] == '-' ? 1 : 0;
  if (first == s.size()) return false;
  for (size_t k = first; k < s.size(); ++k) {
    if (s[k] < '0' || s[k] > '9') return false;
  }
  errno = 0;
  char *end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  *out = static_cast<std::int64_t>(v);
  return true;
}

// Exactly 16 lowercase hex digits.
inline bool parse_bits(const std::string &s, double *out) {
  if (s.size() != 16) return false;
  std::uint64_t u = 0;
  for (char c : s) {
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else {
      return false;
    }
    u = (u << 4) | digit;
  }
  *out = from_bits(u);
  return true;
}

// The fields of a data row as text, checked as they are read. With a record, each field read
// is appended to it as a 64-bit word: a count as its two's complement, a double as its bits,
// a '-' as 0.
class TextFields {
 public:
  TextFields(std::vector<std::string> fields, std::vector<std::uint64_t> *record)
      : fields_(std::move(fields)), record_(record) {}
  size_t read() const { return k_; }                        // fields read so far
  const std::string &last() const { return fields_[k_ - 1]; }  // the field read last
  bool count(std::int64_t *out) {
    if (!parse_count(fields_[k_++], out)) return false;
    keep(static_cast<std::uint64_t>(*out));
    return true;
  }
  bool real(double *out) {
    if (!parse_bits(fields_[k_++], out)) return false;
    keep(bits_of(*out));
    return true;
  }
  bool dash() {
    if (fields_[k_++] != "-") return false;
    keep(0);
    return true;
  }

 private:
  void keep(std::uint64_t word) {
    if (record_) record_->push_back(word);
  }
  std::vector<std::string> fields_;
  std::vector<std::uint64_t> *record_;
  size_t k_ = 0;
};

// The fields of a row as TextFields recorded them, from a row that parsed: nothing fails.
class RecordedFields {
 public:
  explicit RecordedFields(const std::uint64_t *words) : words_(words) {}
  size_t read() const { return k_; }
  const std::string &last() const {
    static const std::string none;
    return none;
  }
  bool count(std::int64_t *out) {
    *out = static_cast<std::int64_t>(words_[k_++]);
    return true;
  }
  bool real(double *out) {
    *out = from_bits(words_[k_++]);
    return true;
  }
  bool dash() {
    ++k_;
    return true;
  }

 private:
  const std::uint64_t *words_;
  size_t k_ = 0;
};

// Reads one data row's fields in their order into *row; returns "" or what is wrong with it.
template <class Fields>
std::string read_fields(Fields &f, Routine r, VectorRow *row) {
  const bool loading = r == Routine::kInverseLoading;
  auto count = [&](std::int64_t *out, const char *what) -> std::string {
    return f.count(out) ? "" : std::string(what) + " '" + f.last() + "' is not a signed decimal";
  };
  auto real = [&](double *out) -> std::string {
    return f.real(out) ? ""
                       : "field " + std::to_string(f.read()) + " '" + f.last() +
                             "' is not 16 lowercase hex digits";
  };
  std::string e;
  if (!loading) {
    if (!(e = count(&row->count, "NC")).empty()) return e;
    if (r != Routine::kMolarMass && !(e = real(&row->t)).empty()) return e;
    for (double &z : row->amounts) {
      if (!(e = real(&z)).empty()) return e;
    }
    row->written = 1;
    if (!(e = real(&row->y[0])).empty() || r != Routine::kViscosity) return e;
    row->evaluated = static_cast<int>(std::clamp<std::int64_t>(row->count, 0, 4));
    for (double *column : {row->exponent, row->power, row->offset}) {
      for (int i = 0; i < 4; ++i) {
        if (i < row->evaluated) {
          if (!(e = real(&column[i])).empty()) return e;
        } else if (!f.dash()) {
          return "field " + std::to_string(f.read()) + " must be '-': NC " +
                 std::to_string(row->count) + " leaves component " + std::to_string(i + 1) +
                 " unevaluated";
        }
      }
    }
    return "";
  }
  if (!(e = count(&row->count, "NOUT")).empty()) return e;
  if (!(e = count(&row->ld, "L")).empty()) return e;
  for (int j = 0; j < 4; ++j) {
    if (!(e = real(&row->amounts[j])).empty()) return e;
  }
  for (double &p : row->p) {
    if (!(e = real(&p)).empty()) return e;
  }
  // The frame holds L rows per column, so an absurd L would only exhaust memory.
  if (row->ld < 2 || row->ld > 1000) {
    return "L is " + std::to_string(row->ld) + ", outside 2 to 1000";
  }
  row->written = static_cast<int>(std::clamp<std::int64_t>(row->count, 0, 4));
  for (int j = 0; j < 4; ++j) {
    if (j < row->written) {
      if (!(e = real(&row->y[j])).empty()) return e;
    } else if (!f.dash()) {
      return "y" + std::to_string(j + 1) + " must be '-': NOUT " + std::to_string(row->count) +
             " leaves it unwritten";
    }
  }
  return "";
}

// Parses one data row; returns "" or what is wrong with it. With a record, the row's fields
// are appended to it as 64-bit words (TextFields).
inline std::string parse_row(const std::string &line, Routine r, VectorRow *row,
                             std::vector<std::uint64_t> *record = nullptr) {
  const size_t want = vector_fields(r);
  // One field more than a row has shows that it has too many.
  std::vector<std::string> f = split_fields(line, want + 1);
  if (f.size() != want) {
    return "expected " + std::to_string(want) + " fields separated by single spaces, found " +
           (f.size() > want ? std::string("more") : std::to_string(f.size()));
  }
  TextFields fields(std::move(f), record);
  return read_fields(fields, r, row);
}

}  // namespace vector_file_detail

// Longer than any row can be; a longer line is refused before it is split.
inline constexpr size_t kMaxVectorLine = 4096;

// Goes through the text of a vector file line by line, checks the header, and hands each data
// row to on_row(line number, line), which returns "" or what is wrong with the row. name is
// used in messages. Returns "" or "name:line: message".
template <class OnRow>
std::string for_each_vector_row(const std::string &text, Routine r, const std::string &name,
                                OnRow on_row) {
  namespace d = vector_file_detail;
  bool routine_seen = false;
  bool columns_seen = false;
  std::int64_t declared_rows = -1;
  std::int64_t rows = 0;
  std::int64_t line_number = 0;
  auto fail = [&](std::int64_t at, const std::string &message) {
    return name + ":" + std::to_string(at) + ": " + message;
  };
  auto too_long = [&] {
    return fail(line_number,
                "the line is longer than " + std::to_string(kMaxVectorLine) + " characters");
  };
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ++line_number;
    // Measured before it is copied; one more for a '\r'.
    if (end - start > kMaxVectorLine + 1) {
      return too_long();
    }
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxVectorLine) {
      return too_long();
    }
    if (line.empty()) continue;
    if (line[0] == '#') {
      const std::string routine_key = "# routine ";
      const std::string columns_key = "# columns ";
      const std::string rows_key = "# rows ";
      if (line.compare(0, routine_key.size(), routine_key) == 0) {
        const std::string named = line.substr(routine_key.size());
        if (named != export_name(r)) {
          return fail(line_number, "the file holds vectors of " + named + ", not of " +
                                       export_name(r));
        }
        routine_seen = true;
      } else if (line.compare(0, columns_key.size(), columns_key) == 0) {
        if (line.substr(columns_key.size()) != vector_columns(r)) {
          return fail(line_number, std::string("the columns must be: ") + vector_columns(r));
        }
        columns_seen = true;
      } else if (line.compare(0, rows_key.size(), rows_key) == 0) {
        if (!d::parse_count(line.substr(rows_key.size()), &declared_rows) || declared_rows < 0) {
          return fail(line_number, "the row count is not a decimal number");
        }
      }
      continue;
    }
    const std::string wrong = on_row(line_number, line);
    if (!wrong.empty()) return fail(line_number, wrong);
    ++rows;
  }
  if (!routine_seen) return fail(line_number, "no '# routine' line in the header");
  if (!columns_seen) return fail(line_number, "no '# columns' line in the header");
  if (declared_rows >= 0 && rows != declared_rows) {
    return fail(line_number, "the header declares " + std::to_string(declared_rows) +
                                 " rows, the file holds " + std::to_string(rows));
  }
  return "";
}

// Parses the text of a vector file into *rows; name is used in messages. Returns "" or
// "name:line: message", and then no rows.
inline std::string parse_vector_text(const std::string &text, Routine r, const std::string &name,
                                     std::vector<VectorRow> *rows) {
  rows->clear();
  const std::string error = for_each_vector_row(
      text, r, name, [&](std::int64_t line_number, const std::string &line) {
        VectorRow row;
        row.routine = r;
        row.line = line_number;
        row.text = line;
        std::string wrong = vector_file_detail::parse_row(line, r, &row);
        if (wrong.empty()) rows->push_back(std::move(row));
        return wrong;
      });
  if (!error.empty()) rows->clear();
  return error;
}

// The rows of a vector file held compactly, for a file of hundreds of thousands of rows: each
// row as its line number and the 64-bit words of its fields (TextFields), 8 bytes a field,
// where a VectorRow takes about 300 bytes and its text as much again. row(k) gives the
// VectorRow back, without its text.
class VectorTable {
 public:
  explicit VectorTable(Routine r = Routine::kMolarMass)
      : routine_(r), stride_(1 + vector_fields(r)) {}
  Routine routine() const { return routine_; }
  size_t size() const { return words_.size() / stride_; }
  VectorRow row(size_t k) const {
    const std::uint64_t *w = &words_[k * stride_];
    VectorRow row;
    row.routine = routine_;
    row.line = static_cast<std::int64_t>(w[0]);
    vector_file_detail::RecordedFields fields(w + 1);
    vector_file_detail::read_fields(fields, routine_, &row);
    return row;
  }

 private:
  friend std::string parse_vector_table(const std::string &, Routine, const std::string &,
                                        VectorTable *);
  Routine routine_;
  size_t stride_;
  std::vector<std::uint64_t> words_;
};

// Parses the text of a vector file into *table; as parse_vector_text otherwise.
inline std::string parse_vector_table(const std::string &text, Routine r,
                                      const std::string &name, VectorTable *table) {
  *table = VectorTable(r);
  std::vector<std::uint64_t> &words = table->words_;
  // Room for one row a line, so that the words are never copied to grow.
  words.reserve(table->stride_ *
                static_cast<size_t>(std::count(text.begin(), text.end(), '\n') + 1));
  const std::string error = for_each_vector_row(
      text, r, name, [&](std::int64_t line_number, const std::string &line) {
        const size_t at = words.size();
        words.push_back(static_cast<std::uint64_t>(line_number));
        VectorRow row;
        std::string wrong = vector_file_detail::parse_row(line, r, &row, &words);
        if (!wrong.empty()) words.resize(at);
        return wrong;
      });
  if (!error.empty()) *table = VectorTable(r);
  return error;
}

// Reads and parses a vector file into *rows; as parse_vector_text otherwise.
inline std::string read_vector_file(const std::string &path, Routine r,
                                    std::vector<VectorRow> *rows) {
  rows->clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": cannot open the file";
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return path + ": read error";
  return parse_vector_text(text, r, path, rows);
}

// The frame that a host passes for a row (layouts in host_frame.h). NaN stands wherever an
// element must not be read, including rows 3..L of the parameter columns.
inline Frame frame_of(const VectorRow &row) {
  if (row.routine != Routine::kInverseLoading) {
    return mixture_frame(row.routine, row.t, row.count, row.amounts);
  }
  std::vector<double> columns;
  for (size_t c = 0; c < 2; ++c) {
    columns.push_back(row.p[2 * c]);
    columns.push_back(row.p[2 * c + 1]);
    columns.insert(columns.end(), static_cast<size_t>(row.ld) - 2, kNaN);
  }
  return loading_frame(row.count, row.ld, row.amounts, columns.data());
}

// YOUT as it must be after the call on frame_of(row): the outputs written, markers elsewhere.
inline std::vector<double> expected_yout(const VectorRow &row) {
  return expected_outputs(row.routine == Routine::kInverseLoading ? 6 : 2, row.y, row.written);
}

}  // namespace vk38if::host

#endif  // VK38IF_TOOLS_VECTOR_FILE_H
