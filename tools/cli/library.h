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
#include "options.h"

namespace vk38if::cli {

// The four routines, as a list to pass on.
inline std::vector<host::Routine> all_routines() {
  return {std::begin(host::kRoutines), std::end(host::kRoutines)};
}

// Where the library is looked for without --library: beside the executable, then in
// <executable directory>/../lib/ (the install tree's bin/ and lib/).
std::vector<std::string> default_library_paths();

struct LoadedLibrary {
  std::string path;         // the full path tried; "" when no default path holds a file
  std::string module_file;  // the file the system says it loaded ("" when not loaded)
  std::string error;        // why it did not load: the cause alone when path is set
  std::unique_ptr<host::Library> library;
  host::Routines routines;  // null where a name does not resolve
  bool loaded() const { return library && library->loaded(); }
  // The names among `wanted` that do not resolve.
  std::vector<const char *> missing(const std::vector<host::Routine> &wanted) const;
  // The one line that says why it did not load: "cannot load PATH: CAUSE", where the cause is
  // "does not exist", "is not a regular file (a directory)" or the loader's own message.
  std::string failure() const;
};

// Loads the file named by --library (a bare name is a file in the current directory), or the
// first default path that holds a file, made a full path first. Never throws for a library
// that does not load.
LoadedLibrary open_library(const Options &options);

// open_library, and the routines named (only those) must resolve: a Failure with the one line
// of LoadedLibrary::failure(), or "PATH does not export NAME" otherwise.
LoadedLibrary load_library(const Options &options, const std::vector<host::Routine> &needed);

// The library's version: its file version resource on Windows ("1.0.0.0"), the version in the
// name of the real file behind the symbolic links on Linux ("1.0.0" for libvk38if.so.1.0.0).
// "" with *why set when there is none.
std::string library_version(const LoadedLibrary &library, std::string *why);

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

// Calls the routine on the frame; returns the outputs it wrote.
std::vector<double> run(const host::Routines &routines, host::Routine r, LabelledFrame &call);

// What the routine failed to report in a call: "" when every output was written and ISTAT is
// 1 (which every routine of this library stores), else "it left YOUT(1) and ISTAT unwritten",
// "it stored 0 in ISTAT, not 1", ...
std::string unreported(const LabelledFrame &after);


}  // namespace vk38if::cli

#endif  // VK38IF_CLI_LIBRARY_H
