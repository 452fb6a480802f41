// library.cpp: finding, loading and naming the library.
#include "library.h"

#include <cstdio>

#include "commands.h"
#include "files.h"
#include "options.h"
#include "system_text.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace vk38if::cli {

namespace {

// The executable's directory followed by a relative path written with '/', in the separator of
// the platform.
std::string beside_executable(std::string relative) {
#if defined(_WIN32)
  // The parameter is taken by value, so turning the separators round changes only this copy and
  // not the caller's string.
  for (char &c : relative) {
    if (c == '/') c = '\\';
  }
#endif
  // Nothing is put between the two parts, so the directory has to bring its own trailing
  // separator.
  return host::executable_directory() + relative;
}

}  // namespace

// The order is the order of preference: open_library() takes the first path that is a regular
// file, and quotes both elements when neither is. For a program in /opt/vk38if/bin/ the second is
// /opt/vk38if/bin/../lib/ plus the library's file name.
std::vector<std::string> default_library_paths() {
  return {beside_executable(VK38IF_LIBRARY_FILE),
          beside_executable(std::string("../lib/") + VK38IF_LIBRARY_FILE)};
}

// Gives the export names in the order of wanted, so the first one is what load_library() reports.
// The index k is shared by kRoutines and the worker's resolves table, which must therefore stay in
// the same order. Without a worker process, or for a routine absent from kRoutines, resolves stays
// false and the name counts as missing.
std::vector<const char *> LoadedLibrary::missing(
    const std::vector<host::Routine> &wanted) const {
  std::vector<const char *> names;
  for (host::Routine r : wanted) {
    bool resolves = false;
    for (std::size_t k = 0; k < host::kRoutineCount; ++k) {
      if (host::kRoutines[k] == r && process) resolves = process->load().resolves[k];
    }
    if (!resolves) names.push_back(host::export_name(r));
  }
  return names;
}

// Picks one of three wordings by how far open_library() got: the library ended its worker, a path
// was settled but not loaded, or no path was found at all.
std::string LoadedLibrary::failure() const {
  const bool ended = process && process->load().ending != LoadResult::Ending::kNone;
  // The ending is already a full sentence, so the path follows it, as in "the library crashed
  // while loading (signal 11); library PATH".
  if (ended) return error + "; library " + path;
  // An empty path means the default search found nothing; the error then names both places by
  // itself and takes no "cannot load" in front.
  return path.empty() ? error : "cannot load " + path + ": " + error;
}

namespace {

// How the library ended the worker while it was being loaded, in words.
std::string ending_text(const LoadResult &load) {
  using Ending = LoadResult::Ending;
  // The switch has no default, so that a compiler can warn when a new Ending is not handled. kNone
  // falls through to the empty string, and open_library() asks only when there was an ending.
  switch (load.ending) {
    case Ending::kCrashed: return "the library crashed while loading (" + load.ending_text + ")";
    case Ending::kExited: return "the library called exit() while loading";
    case Ending::kEnded:
      return "the library ended the process while loading (" + load.ending_text + ")";
    case Ending::kTimedOut:
      return "the library did not finish loading within " + load.ending_text;
    case Ending::kNone: break;
  }
  return "";
}

}  // namespace

// Does not return: it throws in both branches, and load_library() relies on that to go on only
// with a loaded library. A crash or a timeout during the load is an ordinary Failure; only kExited
// and kEnded get the separate type, matching exit status 3 in the help. With no process the ending
// is taken as kNone.
void LoadedLibrary::fail() const {
  using Ending = LoadResult::Ending;
  const Ending ending = process ? process->load().ending : Ending::kNone;
  if (ending == Ending::kExited || ending == Ending::kEnded) throw EndedWhileLoading(failure());
  throw Failure(failure());
}

double timeout_of(const Options &options) {
  const std::string *given = options.value("--timeout");
  if (!given) return kDefaultTimeoutSeconds;
  const double seconds = parse_double(*given, "--timeout");
  // Written as !(seconds > 0) so that NaN, for which every comparison is false, is refused along
  // with zero and negatives. The upper bound also stops infinity; 86400 itself, one day, is
  // accepted.
  if (!(seconds > 0) || seconds > 86400) {
    throw UsageError("--timeout: '" + *given + "' must be a number of seconds above 0 (at most 86400)");
  }
  return seconds;
}

// Mistakes in the options are thrown as UsageError, but a library that cannot be found or loaded
// is returned with error filled in, so a caller can still report on it before giving up. The
// timeout is parsed first, so a bad value is refused before any file is looked at. Each early
// return leaves the fields set so far, and failure() reads them to choose its wording.
LoadedLibrary open_library(const Options &options) {
  LoadedLibrary l;
  const double timeout = timeout_of(options);
  if (const std::string *given = options.value("--library")) {
    if (given->empty()) throw UsageError("--library needs a file name");
    // A bare file name means the file in the current directory: made a full path, it cannot
    // send the loader on a search of the program's folder or the system's library path.
    l.path = full_path(*given);
  } else {
    const std::vector<std::string> candidates = default_library_paths();
    for (const std::string &path : candidates) {
      // A directory or other non-file of the right name is passed over, so the second candidate
      // still gets its turn.
      if (is_regular_file(path)) {
        l.path = full_path(path);
        break;
      }
    }
    if (l.path.empty()) {
      l.error = std::string("cannot find ") + VK38IF_LIBRARY_FILE + " at " + candidates[0] +
                " or " + candidates[1] + "; name it with --library PATH";
      return l;
    }
  }
  // Checked for a named library as well as a default one, and before a process is started, so that
  // a missing file or a directory gives a plain reason. On this return process stays null, which
  // missing(), failure() and fail() all allow for.
  if (const std::string why = not_a_regular_file(l.path); !why.empty()) {
    l.error = why;
    return l;
  }
  // Whatever went to stdout before is out before the library runs.
  std::fflush(stdout);
  // The library is loaded in the worker, not here, so a crash or an exit() in its start-up code
  // leaves this process running to report it.
  l.process = std::make_unique<LibraryProcess>(l.path, timeout);
  const LoadResult &load = l.process->load();
  // Tested before loaded, since a worker that died has more to tell than that nothing was loaded:
  // how it ended decides both the message and the type that fail() throws.
  if (load.ending != LoadResult::Ending::kNone) {
    l.error = ending_text(load);
    return l;
  }
  if (!load.loaded) {
    // A stand-by reason, so that the message does not end after "cannot load PATH: " with nothing
    // said.
    l.error = load.error.empty() ? "did not load" : load.error;
    return l;
  }
  l.module_file = load.module_file;
  // The loader may answer with another module than the one asked for. The files are compared
  // rather than the spellings, so a link or a short name for the same file passes.
  if (!same_file(l.module_file, l.path)) {
    l.error = "the system loaded " + l.module_file + " instead";
    return l;
  }
  return l;
}

// The strict form of open_library(): it either returns a library that has every routine in needed
// or throws. Routines outside needed may be absent, which lets eval use a library that exports
// only the one it calls.
LoadedLibrary load_library(const Options &options, const std::vector<host::Routine> &needed) {
  LoadedLibrary l = open_library(options);
  if (!l.loaded()) l.fail();
  const std::vector<const char *> missing = l.missing(needed);
  if (!missing.empty()) throw Failure(l.path + " does not export " + missing[0]);
  return l;
}

// Returns the version, or "" with the reason in *why; on success *why is left as it was. Windows
// reads the version resource inside the file, other systems the part of the file name after
// ".so.".
std::string library_version(const std::string &module_file, std::string *why) {
#if defined(_WIN32)
  // version.dll is loaded only here, so the tool imports nothing beyond KERNEL32 and msvcrt.
  const host::Library version("version.dll", host::Library::Search::kSystemDirectory);
  if (!version.loaded()) {
    *why = "version.dll does not load: " + version.error();
    return "";
  }
  using SizeFn = DWORD(WINAPI *)(LPCWSTR, LPDWORD);
  using InfoFn = BOOL(WINAPI *)(LPCWSTR, DWORD, DWORD, LPVOID);
  using QueryFn = BOOL(WINAPI *)(LPCVOID, LPCWSTR, LPVOID *, PUINT);
  const auto size_of = reinterpret_cast<SizeFn>(version.symbol("GetFileVersionInfoSizeW"));
  const auto info_of = reinterpret_cast<InfoFn>(version.symbol("GetFileVersionInfoW"));
  const auto query = reinterpret_cast<QueryFn>(version.symbol("VerQueryValueW"));
  std::string result;
  const std::wstring file = host::widen(module_file);
  DWORD ignored = 0;
  // Size 0 stands both for a function that did not resolve and for a file without version data.
  // The test on size below then stops first, so a null info_of or query is not called.
  const DWORD size = size_of && info_of && query ? size_of(file.c_str(), &ignored) : 0;
  std::vector<unsigned char> data(size);
  VS_FIXEDFILEINFO *fixed = nullptr;
  UINT fixed_size = 0;
  if (size > 0 && info_of(file.c_str(), 0, size, data.data()) &&
      query(data.data(), L"\\", reinterpret_cast<void **>(&fixed), &fixed_size) && fixed &&
      fixed_size >= sizeof *fixed) {
    result = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
             std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
             std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
             std::to_string(LOWORD(fixed->dwFileVersionLS));
  } else {
    *why = "no version resource";
  }
  return result;
#else
  // Links are resolved first because the link's name may carry only part of the version:
  // libvk38if.so.1 pointing to libvk38if.so.1.2.3 gives "1.2.3" and not "1".
  const std::string real = full_path(module_file);
  // Without a '/' find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is the
  // name.
  const std::string name = real.substr(real.find_last_of('/') + 1);
  const size_t so = name.find(".so.");
  if (real.empty() || so == std::string::npos) {
    *why = "no version in the file name " + (real.empty() ? module_file : name);
    return "";
  }
  // Skips the four characters of ".so.".
  return name.substr(so + 4);
#endif
}

// k counts from 0, while the labels built from it count from 1. Past the fourth component the
// answer is "?" and not a read beyond the table.
const char *component_name(size_t k) {
  static const char *const names[] = {"CO2", "H2O", "N2", "O2"};
  return k < 4 ? names[k] : "?";
}

// Values and labels are added in step, so that label k always describes element k of XIN. IPXIN
// holds positions counted from 1: with T = 500 and two fractions, XIN is (500, 0, z1, z2), IPXIN
// is (1, 2, 3) and NC is 2. For the molar mass XIN is z alone and IPXIN is (1).
LabelledFrame mixture_call(host::Routine r, double t, const std::vector<double> &z) {
  LabelledFrame c;
  host::Frame &f = c.frame;
  if (r == host::Routine::kMolarMass) {
    f.ipxin = {1};
  } else {
    f.xin = {t, 0.0};
    c.xin_labels = {"real input 1: T, K", "real input 2: never read"};
    f.ipxin = {1, 2, 3};
  }
  // The number of the real input that carries z, for the labels: first for the molar mass, third
  // after T and the unread input.
  const int first_z = r == host::Routine::kMolarMass ? 1 : 3;
  for (size_t k = 0; k < z.size(); ++k) {
    f.xin.push_back(z[k]);
    c.xin_labels.push_back("real input " + std::to_string(first_z == 1 ? 1 : 3) + ": z(" +
                           std::to_string(k + 1) + ") " + component_name(k));
  }
  f.iin = {static_cast<std::int64_t>(z.size())};
  c.iin_labels = {"NC, the number of mole fractions"};
  f.nout = 1;
  c.nout_label = "not read by this routine";
  // The output and ISTAT start with marks that unreported() looks for after the call; without them
  // a routine that wrote nothing could pass for one that did.
  f.yout = {kUnwritten};
  f.istat = host::kStatusPreset;
  c.outputs = 1;
  return c;
}

LabelledFrame loading_call(const std::vector<double> &w, const double (&params)[4],
                           std::int64_t nout) {
  LabelledFrame c;
  host::Frame &f = c.frame;
  for (size_t k = 0; k < w.size(); ++k) {
    f.xin.push_back(w[k]);
    c.xin_labels.push_back("real input 3: w(" + std::to_string(k + 1) + ") " + component_name(k));
  }
  // P is laid out by columns, as Fortran does, with two rows: a1, b1, then a2, b2. That is why
  // params can be copied straight through and L is 2.
  const char *const param_labels[] = {"P(1,1) = a1", "P(2,1) = b1", "P(1,2) = a2",
                                      "P(2,2) = b2"};
  for (int k = 0; k < 4; ++k) {
    f.xin.push_back(params[k]);
    c.xin_labels.push_back(std::string("real input 4: ") + param_labels[k]);
  }
  // Counted from 1, just after the loadings: with two of them w takes XIN(1) and XIN(2), and P
  // starts at XIN(3), so IPXIN is (1, 1, 1, 3, 1).
  const std::int64_t p_start = static_cast<std::int64_t>(w.size()) + 1;
  f.ipxin = {1, 1, 1, p_start, 1};
  f.iin = {0, 2};
  c.iin_labels = {"not read by this routine", "L, the leading dimension of P"};
  f.nout = nout;
  c.nout_label = "outputs wanted; at most four are written";
  // The range is tested in 64 bits before the cast, so a huge nout becomes 4 and is not cut down
  // to some other int. NOUT itself is passed on as given.
  c.outputs = nout <= 0 ? 0 : nout < 4 ? static_cast<int>(nout) : 4;
  // At least one element is kept even when no output is wanted, so YOUT still has storage to point
  // at.
  f.yout.assign(static_cast<size_t>(c.outputs > 0 ? c.outputs : 1), kUnwritten);
  f.istat = host::kStatusPreset;
  return c;
}

std::string call_failure(const LoadedLibrary &library, host::Routine r, const CallOutcome &o,
                         const std::string &where) {
  return std::string(host::export_name(r)) + " " + o.what + " " + where + "; library " +
         library.path;
}

// The worker gets a copy of the frame, and call.frame is replaced only when the call came back, so
// after a Failure it still holds what was sent. A return says nothing about success: the caller
// has to ask unreported() before using the values. library.process must not be null.
std::vector<double> run(LoadedLibrary &library, host::Routine r, LabelledFrame &call,
                        const std::string &call_name) {
  std::vector<ChildCall> calls{{r, call.frame}};
  const CallOutcome o = library.process->call(calls, -1);
  if (o.kind != CallOutcome::Kind::kReturned) {
    throw Failure(call_failure(library, r, o, "in the call " + call_name));
  }
  call.frame = std::move(calls[0].frame);
  // Takes only the elements the routine was to write; with outputs = 0 the result is empty
  // although YOUT has one element.
  return std::vector<double>(call.frame.yout.begin(), call.frame.yout.begin() + call.outputs);
}

// Says in words what the routine failed to report, or returns "" when every output was written and
// ISTAT is 1.
std::string unreported(const LabelledFrame &after) {
  const host::Frame &f = after.frame;
  std::vector<std::string> left;
  for (int k = 0; k < after.outputs; ++k) {
    // Compared by bits because the mark is a NaN, which == would find unequal even to itself.
    if (host::same_bits(f.yout[static_cast<size_t>(k)], kUnwritten)) {
      left.push_back("YOUT(" + std::to_string(k + 1) + ")");
    }
  }
  std::string outputs;
  // All of several outputs are shortened to a range, "YOUT(1) to YOUT(4)"; a partial set is
  // listed, "YOUT(2), YOUT(4)", and a single one stands alone.
  if (left.size() > 1 && static_cast<int>(left.size()) == after.outputs) {
    outputs = left.front() + " to " + left.back();
  } else {
    for (const std::string &name : left) outputs += (outputs.empty() ? "" : ", ") + name;
  }
  // Handled first, so that the preset is described as unwritten and not as a value the routine
  // stored.
  if (f.istat == host::kStatusPreset) {
    return "it left " + (outputs.empty() ? "" : outputs + " and ") + "ISTAT unwritten";
  }
  std::string what;
  if (!outputs.empty()) what = "it left " + outputs + " unwritten";
  // Both faults share one sentence: "it left YOUT(1) unwritten and stored 0 in ISTAT, not 1".
  if (f.istat != 1) {
    what += (what.empty() ? "it stored " : " and stored ") + std::to_string(f.istat) +
            " in ISTAT, not 1";
  }
  return what;
}

}  // namespace vk38if::cli
