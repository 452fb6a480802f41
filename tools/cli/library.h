// library.h: the library as loaded: which file the tool loads, loading it as a host does (by
// file name at run time through host::Library, each routine resolved by name), and calls of
// one routine laid out as a host lays them out. The file is made a full path before it is
// loaded, and the module actually loaded is named from the system's own record of it.
#ifndef VK38IF_CLI_LIBRARY_H
#define VK38IF_CLI_LIBRARY_H

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "host_frame.h"
#include "library_loader.h"
#include "library_process.h"
#include "options.h"

namespace vk38if::cli {

// The four routines, as a list to pass on.
inline std::vector<host::Routine> all_routines() {
  return {std::begin(host::kRoutines), std::end(host::kRoutines)};
}

// Where the library is looked for without --library: beside the executable, then in
// <executable directory>/../lib/ (the install tree's bin/ and lib/).
std::vector<std::string> default_library_paths();

// The library as loaded in its worker process (library_process.h): the tool itself never
// loads it.
struct LoadedLibrary {
  std::string path;         // the full path tried; "" when no default path holds a file
  std::string module_file;  // the file the system says it loaded ("" when not loaded)
  // Why it did not load: the cause alone when path is set ("does not exist", the loader's
  // message), or how it ended the worker ("the library crashed while loading (signal 11)").
  std::string error;
  std::unique_ptr<LibraryProcess> process;
  bool loaded() const { return process != nullptr && error.empty(); }
  // The names among `wanted` that do not resolve.
  std::vector<const char *> missing(const std::vector<host::Routine> &wanted) const;
  // The one line that says why it did not load: "cannot load PATH: CAUSE", where the cause is
  // "does not exist", "is not a regular file (a directory)" or the loader's own message; or
  // how the library ended its process while loading, "the library crashed while loading
  // (signal 11); library PATH".
  std::string failure() const;
  // Throws failure(): an EndedWhileLoading when the library ended the process while loading
  // in any other way than a fault (status 3), else a Failure.
  [[noreturn]] void fail() const;
};

// --timeout SECONDS, the deadline of each call and of the load: kDefaultTimeoutSeconds when
// not given; a UsageError unless it is a number above 0.
double timeout_of(const Options &options);

// Loads the file named by --library (a bare name is a file in the current directory), or the
// first default path that holds a file, made a full path first, in a worker process. Never
// throws for a library that does not load.
LoadedLibrary open_library(const Options &options);

// open_library, and the routines named (only those) must resolve: fail() when it did not
// load, a Failure with "PATH does not export NAME" when a name does not resolve.
LoadedLibrary load_library(const Options &options, const std::vector<host::Routine> &needed);

// The version of the library file the system loaded: its file version resource on Windows
// ("MAJOR.MINOR.PATCH.0"), the version in the name of the real file behind the symbolic links
// on Linux ("MAJOR.MINOR.PATCH" for libvk38if.so.MAJOR.MINOR.PATCH). Run in the worker, where
// the library is loaded. "" with *why set when there is none.
std::string library_version(const std::string &module_file, std::string *why);

// "CO2", "H2O", "N2", "O2" for k = 0..3: the order of z and w.
const char *component_name(size_t k);

// A call of one routine as a host lays it out: the frame of positions and values, and a label
// for every element (what a host integrator needs to learn the frame).
struct LabelledFrame {
  host::Frame frame;
  std::vector<std::string> xin_labels;  // one per element of XIN
  std::vector<std::string> iin_labels;  // one per element of IIN
  std::string nout_label;
  int outputs = 0;  // elements the routine writes from YOUT(IPYOUT(1))
};

// Molar mass (t unused), enthalpy or viscosity: XIN = (z) or (T, 0, z), NC = size of z.
LabelledFrame mixture_call(host::Routine r, double t, const std::vector<double> &z);

// Inverse loading: XIN = (w, a1, b1, a2, b2); real inputs 1, 2 and 5 carry nothing and point
// at XIN(1). params = (a1, b1, a2, b2).
LabelledFrame loading_call(const std::vector<double> &w, const double (&params)[4],
                           std::int64_t nout);

// YOUT starts as this signalling NaN, which no arithmetic gives (an operation on a NaN gives
// a quiet one), and ISTAT as host::kStatusPreset: what is still there after the call, the
// routine did not write.
inline const double kUnwritten = host::from_bits(0x7FF4DEADBEEF0042u);

// Calls the routine on the frame in the worker; returns the outputs it wrote. A call that
// does not return is a Failure: "VK38IF_PUGVISC crashed (access violation) in the call
// T = 300, NC = 1, z = 1; library PATH" (the call named by `call_name`).
std::vector<double> run(LoadedLibrary &library, host::Routine r, LabelledFrame &call,
                        const std::string &call_name);

// The one line for a call that did not return: "VK38IF_PUGENTHM crashed (access violation)
// in case mixture_400; library PATH".
std::string call_failure(const LoadedLibrary &library, host::Routine r, const CallOutcome &o,
                         const std::string &where);

// What the routine failed to report in a call: "" when every output was written and ISTAT is
// 1 (which every routine of this library stores), else "it left YOUT(1) and ISTAT unwritten",
// "it stored 0 in ISTAT, not 1", ...
std::string unreported(const LabelledFrame &after);


}  // namespace vk38if::cli

#endif  // VK38IF_CLI_LIBRARY_H
