#!/usr/bin/env python3
"""The vk38if tool under hostile input: every case ends within seconds, in bounded memory, with
its one-line message and its documented exit status.

  hostile_input.py --tool PROGRAM [--emulator WINE_RUN|QEMU_RUN] --vectors DIR --crashing LIB
                   --stack-overflow LIB --only-molar-mass LIB --writes-nothing LIB
                   --status-zero LIB --crash-on-load LIB --exit-on-load LIB --quit-on-load LIB
                   --hanging LIB --ending LIB [--sanitized] [--thread-sanitizer]

Under an emulator (Wine, or qemu-user for ARM64) only the cases that the emulator passes
through unchanged run: the file cases and the faulty libraries; Wine's messages are its own. Expected values are worked results, not output of the
tool. Everything the tool prints must be valid UTF-8. Last, the tool is killed while its
worker is stuck in a call, and the worker must end with it (on Linux and under Wine).
"""
import argparse
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

SECONDS = 10          # an end within a few seconds; a hang is what this catches
EMULATED_SECONDS = 60  # Wine's own start takes 2 s alone, and much more on a loaded machine
PEAK_RSS_MB = 400     # peak resident memory of the tool, unless a case sets its own
ADDRESS_LIMIT_MB = 2048  # address space, so that a blow-up fails fast instead of swapping
VECTOR_FILES = ["molar_mass.txt", "enthalpy.txt", "viscosity.txt", "inverse_loading.txt"]
CAP = 64 << 20        # the largest vector file the tool reads
# The order of the files in check's report: that of the routines' export ordinals.
REPORT_ORDER = ["molar_mass.txt", "enthalpy.txt", "inverse_loading.txt", "viscosity.txt"]


def vectors_with(base, work, name, make):
    """A vector folder holding links to the bundled files, with `name` made by make(path)."""
    d = os.path.join(work, "vectors")
    os.mkdir(d)
    for f in VECTOR_FILES:
        if f != name:
            os.symlink(os.path.join(base, f), os.path.join(d, f))
    make(os.path.join(d, name))
    return d


def spaces(size):
    def make(path):
        with open(path, "wb") as f:
            chunk = b" " * (1 << 20)
            left = size
            while left > 0:
                f.write(chunk[:min(left, len(chunk))])
                left -= len(chunk)
    return make


def sparse(size):
    def make(path):
        with open(path, "wb") as f:
            f.truncate(size)
    return make


def header_then(line):
    def make(path):
        with open(path, "wb") as f:
            f.write(b"# routine VK38IF_PUAVMOLW\n# columns NC z1 z2 z3 z4 z5 z6 M\n" + line + b"\n")
    return make


def write_file(path, data):
    with open(path, "wb") as f:
        f.write(data)
    return path


def at_the_limit(base, name):
    """A valid vector file just under the size limit: the bundled file's data rows repeated."""
    def make(path):
        with open(os.path.join(base, name), "rb") as src:
            lines = src.read().split(b"\n")
        header = [l for l in lines if l.startswith(b"#") and not l.startswith(b"# rows ")]
        data = [l + b"\n" for l in lines if l and not l.startswith(b"#")]
        # The "# rows" line is written last but sized first: it holds at most 8 digits.
        room = CAP - sum(len(l) + 1 for l in header) - len(b"# rows 12345678\n")
        rows, size = [], 0
        while size + len(data[len(rows) % len(data)]) <= room:
            size += len(data[len(rows) % len(data)])
            rows.append(data[len(rows) % len(data)])
        with open(path, "wb") as f:
            f.write(b"\n".join(header) + b"\n" + b"# rows %d\n" % len(rows) + b"".join(rows))
        ROWS_AT_THE_LIMIT[name] = len(rows)
    return make


ROWS_AT_THE_LIMIT = {}  # rows of each file made by at_the_limit, for the expected report


def all_at_the_limit(base, work):
    d = os.path.join(work, "vectors")
    os.mkdir(d)
    for name in VECTOR_FILES:
        at_the_limit(base, name)(os.path.join(d, name))
    return ["--vectors", d]


def truncated(base, lines):
    def make(path):
        with open(os.path.join(base, os.path.basename(path)), "rb") as src:
            kept = src.read().split(b"\n")[:lines]
        with open(path, "wb") as f:
            f.write(b"\n".join(kept) + b"\n")
    return make


NOT_READ = r"\n +{file}: NOT READ: {reason}\n"
# A fault while the library is being loaded: on Linux the signal, on Windows the exception.
LOAD_CRASH = r"the library crashed while loading \({what}\); library [^\n]*vk38if_crash_on_load[^\n]*\n$"
LOAD_EXIT = r"the library called exit\(\) while loading; library [^\n]*vk38if_exit_on_load[^\n]*\n$"
LOAD_QUIT = (r"the library ended the process while loading \(exit status 0\); "
             r"library [^\n]*vk38if_quit_on_load[^\n]*\n$")
EXIT_WHILE_LOADING = 3  # the exit status of the tool when the library ends the process


def silent_library_cases(a):
    """eval and sweep against libraries whose routines report nothing true: no value printed,
    one line naming the routine and what it did, status 1."""
    calls = [("molar_mass", "VK38IF_PUAVMOLW", ["eval", "molar-mass", "--z", "0.25,0.25,0.25,0.25"]),
             ("enthalpy", "VK38IF_PUGENTHM", ["eval", "enthalpy", "--T", "500", "--z", "0.25,0.25,0.25,0.25"]),
             ("viscosity", "VK38IF_PUGVISC", ["eval", "viscosity", "--T", "500", "--z", "0.25,0.25,0.25,0.25"]),
             ("inverse_loading", "VK38IF_PUGISOW", ["eval", "inverse-loading", "--w", "1,1,1,0", "--params", "3,1,4,2"])]
    rows = []
    for lib, path, did, outputs in (("writes_nothing", a.writes_nothing, "it left {yout} and ISTAT unwritten", "YOUT(1)"),
                                    ("status_zero", a.status_zero, "it stored 0 in ISTAT, not 1", None)):
        library = lambda base, work, path=path: ["--library", path]
        for routine, name, args in calls:
            yout = "YOUT(1) to YOUT(4)" if routine == "inverse_loading" else "YOUT(1)"
            what = re.escape(did.format(yout=yout))
            rows.append((f"eval_{routine}_{lib}", True, library, args, 1, "^$",
                         rf"^vk38if eval: {name} failed: {what}\n$"))
        what = re.escape(did.format(yout="YOUT(1)"))
        rows.append((f"eval_json_{lib}", True, library, calls[2][2] + ["--json"], 1,
                     r'^\{"routine":"VK38IF_PUGVISC",.*"outputs":null,.*"istat":' + ("null" if outputs else "0")
                     + r',"failure":"' + what + r'"\}\n$', rf"^vk38if eval: VK38IF_PUGVISC failed: {what}\n$"))
        rows.append((f"sweep_{lib}", True, library, ["sweep", "--T", "300:400:50", "--z", "1"], 1, "^$",
                     rf"^vk38if sweep: VK38IF_PUAVMOLW failed at T = 300 K: {what}\n$"))
    return rows


def load_fault_cases(a):
    """A library that crashes, or calls exit(), while it is being loaded: every command says so."""
    crash = "access violation" if a.wine else "signal 11"
    commands = [("check", ["check"], "vk38if check"),
                ("eval", ["eval", "molar-mass", "--z", "1"], "vk38if eval"),
                ("sweep", ["sweep", "--T", "300", "--z", "1"], "vk38if sweep"),
                ("version", ["--version"], "vk38if")]
    rows = []
    for command, args, who in commands:
        # --version prints its own version before it loads the library.
        out = r"^vk38if \d+\.\d+\.\d+[^\n]*\n$" if command == "version" else "^$"
        rows.append((f"{command}_library_crashing_while_loading", True,
                     lambda base, work: ["--library", a.crash_on_load], args, 1, out,
                     "^" + who + ": " + LOAD_CRASH.format(what=crash)))
        rows.append((f"{command}_library_calling_exit_while_loading", True,
                     lambda base, work: ["--library", a.exit_on_load], args, EXIT_WHILE_LOADING, out,
                     "^" + who + ": " + LOAD_EXIT))
        # _exit(0) / ExitProcess(0) runs nothing of the tool's: the worker's end says it.
        rows.append((f"{command}_library_ending_the_process_while_loading", True,
                     lambda base, work: ["--library", a.quit_on_load], args, EXIT_WHILE_LOADING, out,
                     "^" + who + ": " + LOAD_QUIT))
    return rows


ROUTINES = ["VK38IF_PUAVMOLW", "VK38IF_PUGENTHM", "VK38IF_PUGISOW", "VK38IF_PUGVISC"]


def every_routine_but(name, fault, case, library):
    """check reports every routine although one of them did not return: each routine's line
    (the one that did not, with the cases before it), the fault, the verdict; and the one line
    on stderr."""
    f = re.escape(fault)
    lines = [rf"\n  {n} +[0-9]+ cases +0 mismatches +worst 0 ulp; then {f} in case {case}\n" if n == name
             else rf"\n  {n} +[1-9][0-9]* cases +0 mismatches +worst 0 ulp\n" for n in ROUTINES]
    out = ("(?=.*" + ")(?=.*".join(lines) + rf")^.*\nFAULT {name} {f} in case {case}; [^\n]*\n"
           rf".*check: FAILED: {name} {f} in case {case}\n$")
    err = rf"^vk38if check: {name} {f} in case {case}; library [^\n]*{library}[^\n]*\n$"
    return out, err


def call_fault_cases(a):
    """Libraries whose routine crashes or never returns, in check, eval and sweep."""
    crash_out, crash_err = every_routine_but("VK38IF_PUGENTHM", "crashed (access violation)", "mixture_400", "vk38if_crashing")
    overflow_out, overflow_err = every_routine_but("VK38IF_PUGENTHM", "crashed (stack overflow)", "mixture_400", "vk38if_stack_overflow")
    hang_out, hang_err = every_routine_but("VK38IF_PUAVMOLW", "did not return within 1 s", "tenths", "vk38if_hanging")
    default_out, default_err = every_routine_but("VK38IF_PUAVMOLW", "did not return within 10 s", "tenths", "vk38if_hanging")
    # _exit(0) / ExitProcess(0) in a call: the batch's worker ends without a word, and the
    # calls made again one at a time name the case.
    end_out, end_err = every_routine_but("VK38IF_PUAVMOLW", "ended the process (exit status 0)", "tenths", "vk38if_ending")
    crashing = lambda base, work: ["--library", a.crashing]
    hanging = lambda base, work: ["--library", a.hanging]
    tenths = ["--z", "0.1,0.2,0.3,0.4"]
    return [
        ("crash_in_the_library", True, crashing, ["check"], 1, crash_out, crash_err),
        ("stack_overflow_in_the_library", True, lambda base, work: ["--library", a.stack_overflow], ["check"], 1,
         overflow_out, overflow_err),
        ("hang_in_the_library", True, hanging, ["check", "--timeout", "1"], 1, hang_out, hang_err),
        # The default deadline reports a hang well within a minute: the batch, then the call alone.
        ("hang_in_the_library_default_deadline", True, hanging, ["check"], 1, default_out, default_err,
         {"seconds": 60}),
        ("process_ended_in_the_library", True, lambda base, work: ["--library", a.ending], ["check"], 1,
         end_out, end_err),
        ("eval_process_ended_in_the_library", True, lambda base, work: ["--library", a.ending],
         ["eval", "molar-mass"] + tenths, 1, "^$",
         r"^vk38if eval: VK38IF_PUAVMOLW ended the process \(exit status 0\) in the call NC = 4, z = 0\.1 0\.2 0\.3 0\.4; "
         r"library [^\n]*vk38if_ending[^\n]*\n$"),
        ("eval_hang_in_the_library", True, hanging, ["eval", "molar-mass"] + tenths + ["--timeout", "0.5"], 1, "^$",
         r"^vk38if eval: VK38IF_PUAVMOLW did not return within 0\.5 s in the call NC = 4, z = 0\.1 0\.2 0\.3 0\.4; "
         r"library [^\n]*vk38if_hanging[^\n]*\n$"),
        ("sweep_hang_in_the_library", True, hanging, ["sweep", "--T", "300:400:50"] + tenths + ["--timeout", "1"], 1, "^$",
         r"^vk38if sweep: VK38IF_PUAVMOLW did not return within 1 s at T = 300 K; library [^\n]*vk38if_hanging[^\n]*\n$"),
        ("eval_crash_in_the_library", True, crashing, ["eval", "enthalpy", "--T", "400", "--z", "1"], 1, "^$",
         r"^vk38if eval: VK38IF_PUGENTHM crashed \(access violation\) in the call T = 400, NC = 1, z = 1; "
         r"library [^\n]*vk38if_crashing[^\n]*\n$"),
        ("sweep_crash_in_the_library", True, crashing, ["sweep", "--T", "300:500:100", "--z", "1"], 1, "^$",
         r"^vk38if sweep: VK38IF_PUGENTHM crashed \(access violation\) at T = 400 K; library [^\n]*vk38if_crashing[^\n]*\n$"),
        ("timeout_that_is_not_a_number", False, None, ["check", "--timeout", "soon"], 2, "^$",
         r"^vk38if check: --timeout: 'soon' is not a number\n$"),
        ("timeout_of_zero", False, None, ["eval", "molar-mass", "--z", "1", "--timeout", "0"], 2, "^$",
         r"^vk38if eval: --timeout: '0' must be a number of seconds above 0 \(at most 86400\)\n$"),
    ]

VERDICT = r"\ncheck: FAILED: the vectors of {routine} were not read"

# (name, file case, setup(base, work) -> extra args, args, status, stdout regex, stderr regex)
def cases(a):
    check_with = lambda name, make: (lambda base, work: ["--vectors", vectors_with(base, work, name, make)])
    mm_fail = VERDICT.format(routine="VK38IF_PUAVMOLW")
    return [
        ("folder_named_as_vector_file", True, check_with("molar_mass.txt", os.mkdir), ["check"], 1,
         NOT_READ.format(file=r"molar_mass\.txt", reason=r"not a regular file \(a directory\)") + ".*" + mm_fail, ""),
        # Wine does not show Linux devices to Windows programs: there the file is not found.
        ("symlink_to_dev_zero", True,
         check_with("molar_mass.txt", lambda p: os.symlink("/dev/zero", p)), ["check"], 1,
         NOT_READ.format(file=r"molar_mass\.txt",
                         reason=r"cannot open the file: [^\n]+" if a.wine
                         else r"not a regular file \(a character device\)") + ".*" + mm_fail, ""),
        ("line_of_200_MB_of_spaces", True, check_with("molar_mass.txt", spaces(200 << 20)), ["check"], 1,
         NOT_READ.format(file=r"molar_mass\.txt", reason=f"{200 << 20} bytes, more than the limit of {CAP}") + ".*" + mm_fail, ""),
        ("line_longer_than_a_row", True, check_with("molar_mass.txt", header_then(b" " * 100000)), ["check"], 1,
         NOT_READ.format(file=r"molar_mass\.txt", reason=r"line 3: the line is longer than 4096 characters"), ""),
        ("row_of_4000_fields", True, check_with("molar_mass.txt", header_then(b" " * 4000)), ["check"], 1,
         NOT_READ.format(file=r"molar_mass\.txt", reason=r"line 3: expected 8 fields separated by single spaces, found more"), ""),
        ("fifo_as_vector_file", False, check_with("molar_mass.txt", os.mkfifo), ["check"], 1,
         NOT_READ.format(file=r"molar_mass\.txt", reason=r"not a regular file \(a FIFO\)"), ""),
        # 2^31 blank lines and a bad line make a file of 2 GiB; it is refused by its size
        # before a line is read, and line numbers are 64-bit besides.
        ("file_of_2_GiB", True, check_with("molar_mass.txt", sparse((1 << 31) + 16)), ["check"], 1,
         NOT_READ.format(file=r"molar_mass\.txt", reason=f"{(1 << 31) + 16} bytes, more than the limit of {CAP}"), ""),
        ("truncated_enthalpy_file", True, lambda base, work: ["--vectors", vectors_with(base, work, "enthalpy.txt", truncated(base, 1000))],
         ["check"], 1,
         r"\n +molar_mass\.txt: 20000 rows\n +enthalpy\.txt: NOT READ: line \d+: the header declares 20001 rows, the file holds \d+\n"
         r" +inverse_loading\.txt: 20000 rows\n +viscosity\.txt: 20000 rows\n.*"
         + VERDICT.format(routine="VK38IF_PUGENTHM")
         + r"[^\n]*; checked on worked results and vectors: VK38IF_PUAVMOLW VK38IF_PUGISOW VK38IF_PUGVISC\n$", ""),
        # Bounded memory with valid files too, which are held for the whole check: one file
        # just under the limit, then all four.
        ("valid_molar_mass_file_at_the_limit", True,
         lambda base, work: ["--vectors", vectors_with(base, work, "molar_mass.txt", at_the_limit(base, "molar_mass.txt"))],
         ["check"], 0, lambda: r"\n +molar_mass\.txt: %d rows\n.*\ncheck: passed: " % ROWS_AT_THE_LIMIT["molar_mass.txt"], "^$",
         {"peak_mb": 250, "seconds": 60}),
        ("four_valid_files_at_the_limit", True, all_at_the_limit, ["check"], 0,
         lambda: "".join(r"\n +%s: %d rows" % (re.escape(n), ROWS_AT_THE_LIMIT[n]) for n in REPORT_ORDER)
         + r"\n.*\ncheck: passed: ", "^$", {"peak_mb": 400, "seconds": 180}),
        ("check_to_full_disk", False, None, ["check", ">/dev/full"], 1, "",
         r"^vk38if check: cannot write to standard output: No space left on device\n$"),
        ("check_json_to_full_disk", False, None, ["check", "--json", ">/dev/full"], 1, "",
         r"^vk38if check: cannot write to standard output: No space left on device\n$"),
        ("eval_to_full_disk", False, None, ["eval", "molar-mass", "--z", "1", ">/dev/full"], 1, "",
         r"^vk38if eval: cannot write to standard output: No space left on device\n$"),
        ("sweep_csv_to_full_disk", False, None, ["sweep", "--T", "300:400:50", "--z", "1", "--csv", ">/dev/full"], 1, "",
         r"^vk38if sweep: cannot write to standard output: No space left on device\n$"),
        ("help_to_full_disk", False, None, ["--help", ">/dev/full"], 1, "",
         r"^vk38if: cannot write to standard output: No space left on device\n$"),
        ("temperature_with_two_signs", False, None, ["eval", "enthalpy", "--T", "+-5", "--z", "1"], 2, "^$",
         r"^vk38if eval: --T: '\+-5' is not a number\n$"),
        ("nout_with_two_signs", False, None, ["eval", "inverse-loading", "--w", "1,1", "--params", "3,1,4,2", "--nout", "+-3"], 2, "^$",
         r"^vk38if eval: --nout: '\+-3' is not a whole number\n$"),
        # mixture_500: T = 500 = 0x1.f4p8.
        ("hex_float_temperature", False, None, ["eval", "enthalpy", "--T", "0x1.f4p8", "--z", "0.12,0.10,0.75,0.03"], 0,
         r"^enthalpy 7\.2676133935374985 kJ/mol", "^$"),
        # Bytes that are not UTF-8 are shown as U+FFFD, as in the JSON reports.
        ("argument_not_utf8", False, None, ["eval", "enthalpy", "--T", os.fsdecode(b"3\xff0"), "--z", "1"], 2, "^$",
         "^vk38if eval: --T: '3\ufffd0' is not a number\n$"),
        ("five_mole_fractions", False, None, ["eval", "molar-mass", "--z", "0.2,0.2,0.2,0.2,0.2"], 2, "^$",
         r"^vk38if eval: --z holds at most 4 mole fractions \(CO2, H2O, N2, O2\), not 5\n$"),
        # tenths: 29.2075 g/mol.
        ("eval_library_with_only_that_routine", True, lambda base, work: ["--library", a.only_molar_mass],
         ["eval", "molar-mass", "--z", "0.1,0.2,0.3,0.4"], 0, r"^molar mass 29\.2075 g/mol\n$", "^$"),
        # Every failure is one line on stderr naming the full path tried and the cause.
        ("version_of_a_library_that_does_not_exist", False, None, ["--version", "--library", "/nonexistent.so"], 1,
         r"^vk38if \d+\.\d+\.\d+, 10\^x: [^\n]+\n$", r"^vk38if: cannot load /nonexistent\.so: does not exist\n$"),
        # The loader's own message, and on Windows the system's message and code.
        ("file_that_is_not_a_library", True,
         lambda base, work: ["--library", write_file(os.path.join(work, "not-a-library.dll"), b"garbage\n")],
         ["check"], 1, "^$",
         r"^vk38if check: cannot load [^\n]*vk38if-hostile-[^\n]*[/\\]not-a-library\.dll: "
         + (r"Bad EXE format for the file \(error 193\)" if a.wine else r"[^\n]*file too short") + r"\n$"),
        ("library_that_does_not_exist", False, None, ["eval", "molar-mass", "--z", "1", "--library", "/nonexistent.so"], 1, "^$",
         r"^vk38if eval: cannot load /nonexistent\.so: does not exist\n$"),
        # A bare name is the file in the working directory, and the message names it in full.
        ("library_by_a_bare_name_that_is_not_there", True, None, ["check", "--library", "libm.so.6"], 1, "^$",
         r"^vk38if check: cannot load [^\n]*vk38if-hostile-[^\n]*[/\\]libm\.so\.6: does not exist\n$"),
        ("library_that_is_a_folder", True, lambda base, work: ["--library", "."], ["check"], 1, "^$",
         r"^vk38if check: cannot load [^\n]*vk38if-hostile-[^\n/\\]*: is not a regular file \(a directory\)\n$"),
        ("vectors_that_do_not_exist", True, lambda base, work: ["--vectors", "missing"], ["check"], 1, "^$",
         r"^vk38if check: --vectors [^\n]*vk38if-hostile-[^\n]*[/\\]missing: does not exist\n$"),
        ("vectors_that_are_a_file", True,
         lambda base, work: ["--vectors", os.path.basename(write_file(os.path.join(work, "README.md"), b"# notes\n"))],
         ["check"], 1, "^$",
         r"^vk38if check: --vectors [^\n]*vk38if-hostile-[^\n]*[/\\]README\.md: is not a directory\n$"),
        ("vectors_folder_without_vector_files", True, lambda base, work: ["--vectors", "."], ["check"], 1, "^$",
         r"^vk38if check: --vectors [^\n]*vk38if-hostile-[^\n/\\]*: no vector files there \(molar_mass\.txt, [^\n]*\)\n$"),
    ] + silent_library_cases(a) + load_fault_cases(a) + call_fault_cases(a)


def run(a, name, extra, args, work, seconds):
    stdout_path = None
    if args and args[-1] == ">/dev/full":
        args, stdout_path = args[:-1], "/dev/full"
    command = a.emulator + [a.tool] + args + extra
    limit = not a.sanitized and not a.emulator

    def limits():
        if limit:
            resource.setrlimit(resource.RLIMIT_AS, (ADDRESS_LIMIT_MB << 20, ADDRESS_LIMIT_MB << 20))

    out = open(stdout_path, "wb") if stdout_path else subprocess.PIPE
    start = time.monotonic()
    # A session of its own, so that a hang is ended with everything it started (Wine too).
    p = subprocess.Popen(command, stdout=out, stderr=subprocess.PIPE, preexec_fn=limits, cwd=work,
                         start_new_session=True)
    streams = {}

    def drain(key, stream):
        streams[key] = stream.read() if stream else b""

    readers = [threading.Thread(target=drain, args=("out", p.stdout)),
               threading.Thread(target=drain, args=("err", p.stderr))]
    for t in readers:
        t.start()
    timer = threading.Timer(seconds, lambda: os.killpg(p.pid, signal.SIGKILL))
    timer.start()
    # wait4 reaps this child alone and gives its own peak resident size (kB), which under
    # wine-run is the largest of the shell, Wine and the tool.
    _, wait_status, usage = os.wait4(p.pid, 0)
    p.returncode = os.waitstatus_to_exitcode(wait_status)
    timed_out = not timer.is_alive()
    timer.cancel()
    for t in readers:
        t.join()
    elapsed = time.monotonic() - start
    if stdout_path:
        out.close()
    rc = None if timed_out else p.returncode
    return rc, streams["out"], streams["err"], elapsed, usage.ru_maxrss / 1024


def session_processes(sid):
    """{pid: (state, command line)} of the live processes of session sid (zombies count as
    gone: they have ended, and only wait for their reaper)."""
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                cmdline = f.read().replace(b"\0", b" ").decode("utf-8", "replace")
            with open(f"/proc/{entry}/comm") as f:
                comm = f.read().strip()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        if int(fields[3]) == sid and fields[0] not in "ZX":
            found[int(entry)] = (comm, cmdline)
    return found


def worker_ends_with_the_tool(a):
    """The tool killed (SIGKILL) while its worker is stuck in a routine that never returns:
    the worker must not outlive it (PR_SET_PDEATHSIG on Linux, the job object on Windows).
    Returns the problems found."""
    command = a.emulator + [a.tool, "check", "--library", a.hanging, "--timeout", "120"]
    p = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                         start_new_session=True)
    problems = []
    try:
        def worker_and_tool():
            procs = session_processes(p.pid)
            if a.wine:
                workers = [k for k, (_, cmd) in procs.items() if "vk38if.exe __worker" in cmd]
                tools = [k for k, (_, cmd) in procs.items()
                         if "vk38if.exe" in cmd and "__worker" not in cmd and "wine-run" not in cmd]
            else:
                workers = [k for k, (comm, _) in procs.items() if comm == "vk38if-worker"]
                tools = [p.pid]
            return workers, tools

        # The check's first batch of the molar mass holds the hanging case; the worker is then
        # in it until the deadline, far away.
        deadline = time.monotonic() + (EMULATED_SECONDS if a.emulator else SECONDS)
        workers, tools = [], []
        while time.monotonic() < deadline and not (workers and len(tools) == 1):
            time.sleep(0.2)
            workers, tools = worker_and_tool()
        if not workers or len(tools) != 1:
            return [f"no worker and tool found (workers {workers}, tools {tools})"]
        time.sleep(1)
        os.kill(tools[0], signal.SIGKILL)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and any(w in session_processes(p.pid) for w in workers):
            time.sleep(0.1)
        left = [w for w in workers if w in session_processes(p.pid)]
        if left:
            problems.append(f"the worker {left} outlived the tool by 10 s")
    finally:
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        p.wait()
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--vectors", required=True)
    parser.add_argument("--crashing", required=True)
    parser.add_argument("--stack-overflow", required=True)
    parser.add_argument("--only-molar-mass", required=True)
    parser.add_argument("--writes-nothing", required=True)
    parser.add_argument("--status-zero", required=True)
    parser.add_argument("--crash-on-load", required=True)
    parser.add_argument("--exit-on-load", required=True)
    parser.add_argument("--quit-on-load", required=True)
    parser.add_argument("--hanging", required=True)
    parser.add_argument("--ending", required=True)
    parser.add_argument("--sanitized", action="store_true")
    # ThreadSanitizer's runtime takes over a fault on an overflowed stack and dies of it.
    parser.add_argument("--thread-sanitizer", action="store_true")
    a = parser.parse_args()
    a.emulator = [a.emulator] if a.emulator else []
    a.wine = bool(a.emulator) and "wine" in os.path.basename(a.emulator[0])
    failed = 0
    ran = 0
    for name, file_case, setup, args, status, out_re, err_re, *limits in cases(a):
        if a.emulator and not file_case:
            continue
        if a.thread_sanitizer and name == "stack_overflow_in_the_library":
            continue
        # qemu-user runs the tool's stack-overflow handler on the overflowed stack itself.
        if a.emulator and not a.wine and name == "stack_overflow_in_the_library":
            print(f"skip {name}: a stack overflow under qemu-user is not the system's")
            continue
        limits = limits[0] if limits else {}
        peak_limit = limits.get("peak_mb", PEAK_RSS_MB) * (4 if a.sanitized else 1)
        seconds = max(limits.get("seconds", 0), EMULATED_SECONDS if a.emulator else SECONDS)
        work = tempfile.mkdtemp(prefix="vk38if-hostile-")
        try:
            extra = setup(a.vectors, work) if setup else []
            rc, out, err, elapsed, rss = run(a, name, extra, args, work, seconds)
        finally:
            shutil.rmtree(work, ignore_errors=True)
        problems = []

        def text(data, stream):
            try:
                return data.decode("utf-8").replace("\r", "")
            except UnicodeDecodeError as e:
                problems.append(f"{stream} is not UTF-8 ({e})")
                return data.decode("utf-8", "replace").replace("\r", "")

        out, err = text(out, "stdout"), text(err, "stderr")
        out_re = out_re() if callable(out_re) else out_re
        if rc is None:
            problems.append(f"did not end within {seconds} s")
        elif rc != status:
            problems.append(f"exit status {rc}, expected {status}")
        if out_re and not re.search(out_re, out, re.S):
            problems.append(f"stdout does not match {out_re!r}")
        if err_re and not re.search(err_re, err, re.S):
            problems.append(f"stderr does not match {err_re!r}")
        if rss > peak_limit:
            problems.append(f"peak resident memory {rss:.0f} MB, more than {peak_limit} MB")
        ran += 1
        if problems:
            failed += 1
            print(f"FAIL {name}: " + "; ".join(problems) + f"\n--- stdout:\n{out[-2000:]}\n--- stderr:\n{err[-2000:]}")
        else:
            print(f"ok   {name}: exit {rc} in {elapsed:.2f} s, peak {rss:.0f} MB")
    start = time.monotonic()
    problems = worker_ends_with_the_tool(a)
    ran += 1
    if problems:
        failed += 1
        print("FAIL worker_ends_with_the_tool: " + "; ".join(problems))
    else:
        print(f"ok   worker_ends_with_the_tool: in {time.monotonic() - start:.2f} s")
    print(f"hostile_input: {ran - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
