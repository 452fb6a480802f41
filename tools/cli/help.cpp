// help.cpp: the help text of the tool and of each command. Every word that a report uses is
// explained here, and the exit statuses are the ones main() and the commands return. The
// texts are raw strings ending at )help", since they quote messages that end in )".
#include "commands.h"

namespace vk38if::cli {

// Holds the four usage texts, one for the whole tool and one each for check, eval and sweep, as
// constant arrays with no code that runs. The texts quote messages that library.cpp builds:
// "cannot load PATH: CAUSE" comes from LoadedLibrary::failure(), the "while loading" sentences
// from ending_text(), and the ISTAT and YOUT sentences from unreported(). A change of wording
// there needs the same change here. Being const at namespace scope, an array is private to this
// source unless an earlier declaration makes it extern. In the text on numbers, 500, 5e2 and
// 0x1.f4p8 are one value, since 1.953125 * 256 = 500.
const char kHelp[] = R"help(Usage: vk38if COMMAND [OPTIONS]

Checks and evaluates the vk38if gas-mixture property library (CO2, H2O, N2, O2) through
its four exported routines, loaded at run time as a process-modelling host loads them.

Commands:
  vk38if check [--library PATH] [--vectors DIR] [--strict] [--verbose] [--json]
               [--timeout SECONDS]
      confirm that the library loads and gives the right bits on this machine
  vk38if eval ROUTINE [--T KELVIN] [--z A[,B[,C[,D]]]] [--w W1,W2[,W3[,W4]]]
              [--params A1,B1,A2,B2] [--nout N] [--frame | --json] [--library PATH]
              [--timeout SECONDS]
      call one routine (molar-mass, enthalpy, viscosity, inverse-loading) for given
      conditions and print its results
  vk38if sweep --T START:STOP:STEP --z A[,B[,C[,D]]] [--csv] [--library PATH]
               [--timeout SECONDS]
      tabulate molar mass, enthalpy and viscosity over a temperature range
  vk38if --version [--library PATH]
      the version of this tool, the 10^x it was built with (the library's own correctly
      rounded one, the same bits on every OS, or the C runtime's pow), and the library's
  vk38if --help, vk38if COMMAND --help
      this help, or a command's own

Every command takes --library PATH to name the library; by default it is the one beside
this program, else the one in ../lib/ from it. The path is made a full path before it
is loaded, and reports name the file the system actually loaded.

Numbers: decimal or hexadecimal floats as C's strtod reads them (500, 5e2, 0x1.f4p8,
inf, nan), with at most one sign; the whole argument must be the number.

Errors: anything the tool could not do is one line on stderr, as in
  vk38if check: cannot load /opt/vk38if/lib/libvk38if.so.1: does not exist

The library runs in a process of its own that this program starts, so that a library
that crashes, hangs or ends its process is reported: one line on stderr naming the
routine and the case, such as
  vk38if check: VK38IF_PUGENTHM crashed (access violation) in case mixture_400; library PATH
  vk38if sweep: VK38IF_PUGVISC did not return within 10 s at T = 300 K; library PATH
or, while the library is being loaded, "the library crashed while loading (signal 11)",
"the library ended the process while loading (exit status 0)". A call (and the load)
may take --timeout SECONDS, 10 by default. `vk38if check --help` tells the rest.

Exit status:
  0  success
  1  a check that failed, a library that does not load or lacks a routine, a routine
     that crashed, hung or did not report its result, a library that crashed while
     loading, a file or folder that could not be read, or output that could not be
     written
  2  a mistake in the command line (an unknown option, a missing value, a field that is
     not a number)
  3  the library ended the process while it was being loaded (exit(), _exit(),
     ExitProcess())
)help";

// The longest text, as it defines each word of the report, so a renamed report line has to be
// renamed here too. Its numbers hang together: 64 MiB is 67108864 bytes, so a vector file of
// 67108865 is refused; a hang costs about two deadlines, 20 s at the default 10, because the batch
// is sent again call by call to find the culprit. Distances in ulp turn into strings above 2^53 =
// 9007199254740992, past which a double no longer holds every integer. Status 3 is kept apart from
// 1 for a library that ends the process during the load, the split LoadedLibrary::fail() makes.
const char kCheckHelp[] = R"help(Usage: vk38if check [--library PATH] [--vectors DIR] [--strict] [--verbose] [--json]
                    [--timeout SECONDS]

Confirms that the library loads and that its four routines resolve by name (on Windows
also by ordinals 1 to 4), then calls each routine on the built-in worked results and on
the bundled vector files, in frames with junk around the inputs and markers in YOUT, and
compares every output bit for bit. On Windows it runs everything a second time with the
x87 control word at 0x27F, the 64-bit Windows default.

The viscosity's last bit follows the C runtime's pow (msvcrt.dll's on Windows, the C
library's on Linux), which may round a power that lies near a midpoint either way. So
each viscosity case is expected to give the value formed with that same pow, and pow
itself is reported apart: how many exponents of the vectors it rounds correctly, and
which it does not. A library built with its own correctly rounded 10^x
(VK38IF_POW10=exact) is recognised where pow rounds otherwise: it gives the viscosity of
the correctly rounded powers there, and is then checked against those everywhere.

Vector files are looked for in DIR, else in <program directory>/../share/vk38if/vectors/
(the install tree and the build tree both have them there). If none is found, check
says so and runs the built-in worked results alone; it then passes when those pass.
Each file found is reported as read (with its rows) or NOT READ with the reason (not a
regular file, larger than 64 MiB, a line longer than 4096 characters, a malformed or
missing row); check then fails and says which routines were checked on their vectors
and which on the worked results only.

The report:
  library        the full path of the file the system loaded, and its version
  ordinals       (Windows) export ordinals 1 to 4 must be the four names in the order
                 VK38IF_PUAVMOLW, VK38IF_PUGENTHM, VK38IF_PUGISOW, VK38IF_PUGVISC
  NOT READ       a vector file that was not read, with the reason; its routine is then
                 checked on the worked results alone, and check fails
  case runs      calls made: every case once per pass (twice on Windows)
  mismatches     case runs whose outputs, ISTAT or inputs differ from what is expected,
                 then said by kind:
  worst N ulp    the largest distance over the results compared; ulp is the unit in
                 the last place, the distance between two doubles counted in doubles,
                 so 1 ulp is a wrong last bit and 0 ulp means identical
  differs in sign or is NaN/inf
                 an output of the other sign, or NaN or infinite where a number is
                 expected (or the reverse): no count of ulp measures that
  output left unwritten, ISTAT not 1, wrote outside its outputs, wrote an input
                 mismatches that are not in the outputs' values, "in all" or "in N"
  FAULT          a routine that crashed, did not return within the deadline, or ended
                 the process, with the case; its later cases are not called, and the
                 other routines are checked in a new process
  FAIL           the first few failing cases: their inputs, the element that differs,
                 and the expected and actual values as %a (hex float), decimal and bits
  pow            the C runtime's pow: exponents of the vectors for which it returns the
                 correctly rounded power, and how near a rounding midpoint (halfway
                 between two doubles) the exact power of the others lies (--verbose
                 lists the first ten); and in how many cases the viscosity formed with
                 it is the correctly rounded reference, and in how many pow's own
                 rounding, which the library must then give
  10^x           the library's own correctly rounded 10^x, recognised in the cases
                 where pow's viscosity differs from that of the correctly rounded powers

With --json the same report is one JSON object. A double is {"bits": "<16 hex digits>",
"value": <number>} (value "nan", "inf" or "-inf" as a string), inputs are named fields
(T, NC, z; NOUT, L, w, P), counts are integers, and a distance in ulp is a number up to
2^53 and a decimal string above it. Text that is not UTF-8 is written with U+FFFD.

A library that does not load, or does not export all four routines, ends check with one
line on stderr ("vk38if check: cannot load PATH: CAUSE", "vk38if check: PATH does not
export NAME") and status 1; with --json the report is printed first, with "loaded",
"load_error" and "missing_names" filled in and null for every field of what did not run.
A --vectors DIR that does not exist, is not a directory or holds no vector file ends check
the same way before anything runs, without a report.

The library is loaded and called in a process of its own. If a routine crashes, does not
return within the deadline (--timeout, 10 s by default) or ends the process, check prints
on stderr which routine, which case and which library, as "vk38if check: VK38IF_PUGENTHM
crashed (access violation) in case mixture_400; library PATH" ("stack overflow", "illegal
instruction", ... for the other faults; "did not return within 10 s"; "ended the process
(exit status 0)"), checks the other routines in a new process, reports them all with a
FAULT line, and exits 1. A hang is reported after about twice the deadline: the calls
are sent in batches, and the batch that hung is made again one call at a time to name
the call. A library that crashes while it is being loaded gives "vk38if check: the
library crashed while loading (signal 11); library PATH" and status 1; one that ends the
process then gives "vk38if check: the library called exit() while loading; library
PATH" or "... the library ended the process while loading (exit status 0); library PATH"
and status 3; one that does not finish loading within the deadline, status 1.

Options:
  --library PATH  the library to check (default: beside this program, then ../lib/)
  --vectors DIR   the directory of the vector files
  --strict        fail also when pow does not round every power correctly (unless the
                  library's 10^x is its own)
  --verbose       list the exponents where pow is not correctly rounded
  --json          print the report as JSON instead of text
  --timeout SECONDS  the time a call, and the load, may take (default 10)
  -h, --help      this help

Exit status: 0 when everything matches, 1 when anything does not (or the library does
not load, a name does not resolve, a vector file cannot be read, a routine crashes or
hangs, the report cannot be written, or with --strict pow is not correctly rounded), 2
for a mistake in the command line, 3 when the library ends the process while it is
being loaded.
)help";

// The failure lines quoted here are put together by unreported() and call_failure(), and the rule
// for --nout is the clamp in loading_call(): -1 gives no output, 2 gives two, 7 gives four. The
// crash message is wrapped over two lines for width only. In the closing example the four
// fractions make NC = 4, and mixture_call() lays them out as XIN = (500, 0, 0.12, 0.10, 0.75,
// 0.03) with IPXIN = (1, 2, 3). The raw string keeps line breaks and leading spaces as typed, so
// the option columns have to be aligned by hand.
const char kEvalHelp[] = R"help(Usage: vk38if eval ROUTINE [OPTIONS]

Calls one routine of the library once, as a host does, and prints each result in the
shortest decimal that reads back as the same double, with its unit. Only the routine
called needs to be exported.

Only what the routine reported is printed. YOUT starts as a signalling NaN that no
arithmetic gives, and ISTAT as -7; every routine of this library writes its outputs and
stores 1 in ISTAT. An output still holding the pattern, or ISTAT other than 1, prints
no value but one line on stderr, as
  vk38if eval: VK38IF_PUGVISC failed: it left YOUT(1) and ISTAT unwritten
  vk38if eval: VK38IF_PUGVISC failed: it stored 0 in ISTAT, not 1
and exit status 1; with --json the object has "outputs": null, "istat" as stored (null
when unwritten) and "failure" with the same words.

ROUTINE (the export names are accepted too, and any name in any case):
  molar-mass       VK38IF_PUAVMOLW  mean molar mass, g/mol          needs --z
  enthalpy         VK38IF_PUGENTHM  molar enthalpy, kJ/mol          needs --T, --z
  viscosity        VK38IF_PUGVISC   viscosity, Pa s                 needs --T, --z
  inverse-loading  VK38IF_PUGISOW   gas-side values p(1..4)         needs --w, --params

Options:
  --T KELVIN          temperature in K
  --z A[,B[,C[,D]]]   one to four mole fractions in the order CO2, H2O, N2, O2
                      (the count NC is their number)
  --w W1,W2[,W3[,W4]] adsorbed loadings of CO2, H2O, N2, O2
  --params A1,B1,A2,B2  Langmuir constants of CO2 (a1, b1) and H2O (a2, b2)
  --nout N            outputs wanted from inverse-loading (default: the number of
                      loadings given; at most four are written, none for N <= 0)
  --frame             also print the XIN/IIN/NOUT/IPXIN/IPYOUT layout passed
  --json              print the call as JSON: routine, library, inputs by name, outputs
                      and ISTAT, each double as {"bits": ..., "value": ...} as in check
  --library PATH      the library to load (default: beside this program, then ../lib/)
  --timeout SECONDS   the time the call, and the load, may take (default 10)
  -h, --help          this help

The call is made in a process of its own: a routine that crashes, does not return
within the deadline or ends the process gives one line on stderr, as
  vk38if eval: VK38IF_PUGVISC crashed (access violation) in the call T = 300, NC = 1,
  z = 1; library PATH

Exit status: 0 when the routine reported its results, 1 when it did not (or crashed or
hung, or the library does not load or lacks the routine), 2 for a mistake in the command
line, 3 when the library ends the process while it is being loaded.

Example:
  vk38if eval enthalpy --T 500 --z 0.12,0.10,0.75,0.03
)help";

// Each temperature is START + k * STEP and not the previous one plus STEP, so rounding errors do
// not pile up along the grid. The closing example, 200:1000:50, runs from k = 0 to k = 16 and
// gives 17 rows, the last at STOP itself because 200 + 16 * 50 = 1000. The CSV header stands on a
// line of its own and ends in a full stop that belongs to the sentence, not to the header. Here
// --timeout covers a batch of calls, where in eval it covers the single call.
const char kSweepHelp[] = R"help(Usage: vk38if sweep --T START:STOP:STEP --z A[,B[,C[,D]]] [--csv] [--library PATH]
                    [--timeout SECONDS]

Prints the molar mass, the enthalpy and the viscosity of one mixture at the temperatures
START + k * STEP (each formed in double arithmetic from k), k = 0, 1, ..., up to STOP
(included when it falls on the grid), as aligned columns, or with --csv as comma-separated
values under the header
T_K,molar_mass_g_per_mol,enthalpy_kJ_per_mol,viscosity_Pa_s.
Numbers are the shortest decimals that read back as the same doubles. A call that does
not report its result (its output left unwritten, or ISTAT not 1, as in eval) ends the
sweep with one line on stderr naming the routine and the temperature, such as
  vk38if sweep: VK38IF_PUAVMOLW failed at T = 300 K: it stored 0 in ISTAT, not 1
no table, and exit status 1; so does a call that crashes, does not return within the
deadline or ends the process ("vk38if sweep: VK38IF_PUGENTHM crashed (access violation)
at T = 400 K; library PATH").

Options:
  --T START:STOP:STEP  temperatures in K (STEP > 0), or a single temperature
  --z A[,B[,C[,D]]]    one to four mole fractions in the order CO2, H2O, N2, O2 (the
                       count NC is their number), as in eval
  --csv                comma-separated values instead of aligned columns
  --library PATH       the library to load (default: beside this program, then ../lib/)
  --timeout SECONDS    the time a batch of calls, and the load, may take (default 10)
  -h, --help           this help

Example:
  vk38if sweep --T 200:1000:50 --z 0.12,0.10,0.75,0.03 --csv
)help";

}  // namespace vk38if::cli
