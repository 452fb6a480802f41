#!/usr/bin/env python3
"""What one state costs from Python: each routine over 10^3, 10^5 and 10^6 states in one call
of the binding, as ns per state (the fastest of several repetitions), beside what the C array
library and one C call through the exported symbol cost per state (from arrays_bench), as
ratios; the molar mass in plain numpy, in the library's sum order, as a peer; and the viscosity
of 10^6 states from 1, 2 and 4 Python threads at once; and the per-state path (arrays=False).
Then what one call costs by binding, the extension module and ctypes, in child processes that
take turns (VK38IF_PYTHON_PATH): each routine on one state, on one state as arrays and on 10^3
states, in ns per call; and the viscosity of 10^6 states per call from 1 and 2 threads.

  python3 bench/python_bench.py --library build/linux/bin/libvk38if.so.1 \\
      --c-bench build/linux/bin/arrays_bench
  taskset -c 0,1 venv/bin/python bench/python_bench.py --per-call-only --rounds 5
      (the installed wheel, in a virtual environment made with --system-site-packages for numpy)

Run it with python/ on PYTHONPATH (or with the wheel installed and no --library). --c-bench
takes a command, so the Windows build's C figures come from `--c-bench "cmake/wine-run
build/windows/bin/arrays_bench.exe"`. The inputs are prepared before timing: T from 250 K to
900 K with one flue gas (CO2 0.12, H2O 0.10, N2 0.75, O2 0.03), rows of compositions that
vary, rows of loadings that vary; numpy arrays. Not a test: it compares nothing with a target,
it reports.
"""

import argparse
import hashlib
import json
import os
import platform
import shlex
import statistics
import struct
import subprocess
import sys
import threading
import time
import timeit

import numpy

import vk38if

FLUE_GAS = [0.12, 0.10, 0.75, 0.03]
P = [3.0, 1.0, 4.0, 2.0]
MW = (44.01, 18.015, 28.013, 31.999)  # the library's molar masses, g/mol: the numpy peer's
COUNTS = (1_000, 100_000, 1_000_000)


def fastest(call, repetitions):
    best = float("inf")
    for _ in range(repetitions):
        start = time.perf_counter()
        call()
        best = min(best, time.perf_counter() - start)
    return best


def states(n):
    temperatures = numpy.linspace(250.0, 900.0, n)
    k = numpy.arange(n)
    rows = numpy.tile(FLUE_GAS, (n, 1))
    rows[:, 0] += 1e-7 * (k % 1000)
    loadings = numpy.tile([1.0, 1.0, 1.0, 0.0], (n, 1))
    loadings[:, 0] += k / 4096.0
    return temperatures, rows, loadings


def numpy_molar_mass(z):
    """The molar mass in numpy: (t1 + t3) + (t2 + t4), the library's order."""
    return (z[:, 0] * MW[0] + z[:, 2] * MW[2]) + (z[:, 1] * MW[1] + z[:, 3] * MW[3])


def c_figures(command):
    """{(routine, states): (one call, array call)} in ns per state, from arrays_bench."""
    out = subprocess.run(shlex.split(command), capture_output=True, text=True, check=True).stdout
    figures = {}
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 7 and fields[0] == "arrays_bench:":
            figures[(fields[1], int(fields[2]))] = (float(fields[4]), float(fields[6]))
    return figures


def run_threads(lib, temperatures, count):
    """count threads at once, each the viscosity of temperatures with one z."""
    threads = [threading.Thread(target=lib.viscosity, args=(temperatures, FLUE_GAS))
               for _ in range(count)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()


def thread_scaling(lib, repetitions):
    """Seconds for 1, 2 and 4 threads at once, each the viscosity of its own 10^6 states."""
    temperatures = states(1_000_000)[0]
    return {count: fastest(lambda: run_threads(lib, temperatures, count), repetitions)
            for count in (1, 2, 4)}


def bits_sample(seed=7, n=100_000):
    """Random states for the bits comparison: T 200 to 2000 K, mole fractions, loadings."""
    rng = numpy.random.default_rng(seed)
    temperatures = rng.uniform(200.0, 2000.0, n)
    rows = rng.dirichlet([1.0] * 4, n)
    loadings = rng.uniform(-2.0, 5.0, (n, 4))
    return temperatures, rows, loadings


def digests(lib):
    """{routine: SHA-256 of its results}: one state through the scalar call, then 10^5 random
    states in one array call, so that the columns of the per-call table can be compared bit for
    bit."""
    temperatures, rows, loadings = bits_sample()
    calls = {
        "molar_mass": (lambda: [lib.molar_mass(list(rows[0]))], lambda: lib.molar_mass(rows)),
        "enthalpy": (lambda: [lib.enthalpy(float(temperatures[0]), FLUE_GAS)],
                     lambda: lib.enthalpy(temperatures, rows)),
        "viscosity": (lambda: [lib.viscosity(float(temperatures[0]), FLUE_GAS)],
                      lambda: lib.viscosity(temperatures, rows)),
        "inverse_loading": (lambda: list(lib.inverse_loading(list(loadings[0]), P)),
                            lambda: lib.inverse_loading(loadings, P)),
    }
    out = {}
    for name, (one, many) in calls.items():
        digest = hashlib.sha256(struct.pack(f"<{len(one())}d", *one()))
        digest.update(numpy.ascontiguousarray(many(), dtype="<f8").tobytes())
        out[name] = digest.hexdigest()
    return out


def per_call_figures(library, repetitions):
    """{figure: ns per call} of this process's binding: one state, one state as arrays, 10^3
    states; and the viscosity of 10^6 states per call from 1 and 2 threads at once. Also runs
    in 1.0.0's package, which has no .binding."""
    lib = vk38if.load(library)
    mixture = [0.1, 0.2, 0.3, 0.4]
    one_t, one_z, one_w = numpy.array([300.0]), numpy.array([FLUE_GAS]), \
        numpy.array([[1.0, 1.0, 1.0, 0.0]])
    temperatures, rows, loadings = states(1_000)
    calls = {
        "one state: molar_mass": lambda: lib.molar_mass(mixture),
        "one state: enthalpy": lambda: lib.enthalpy(500.0, FLUE_GAS),
        "one state: viscosity": lambda: lib.viscosity(300.0, FLUE_GAS),
        "one state: inverse_loading": lambda: lib.inverse_loading([1.0, 1.0, 1.0, 0.0], P),
        "array of 1: molar_mass": lambda: lib.molar_mass(one_z),
        "array of 1: enthalpy": lambda: lib.enthalpy(one_t, FLUE_GAS),
        "array of 1: viscosity": lambda: lib.viscosity(one_t, FLUE_GAS),
        "array of 1: inverse_loading": lambda: lib.inverse_loading(one_w, P),
        "10^3 states: molar_mass": lambda: lib.molar_mass(rows),
        "10^3 states: enthalpy": lambda: lib.enthalpy(temperatures, FLUE_GAS),
        "10^3 states: viscosity": lambda: lib.viscosity(temperatures, FLUE_GAS),
        "10^3 states: inverse_loading": lambda: lib.inverse_loading(loadings, P),
    }
    figures = {}
    for name, call in calls.items():
        number = 200 if name.startswith("10^3") else 20_000
        best = min(timeit.Timer(call).repeat(repeat=repetitions, number=number))
        figures[name] = best / number * 1e9
    # One thread, then two at once, in pairs, so that the two of a pair see the same load.
    temperatures = states(1_000_000)[0]
    pairs = []
    for _ in range(3 * repetitions):
        one, two = (fastest(lambda: run_threads(lib, temperatures, count), 1) for count in (1, 2))
        pairs.append((one, two))
    figures["threads: 1"] = min(one for one, _ in pairs) * 1e9
    figures["threads: 2"] = min(two for _, two in pairs) * 1e9
    figures["threads: ratio"] = statistics.median(2 * one / two for one, two in pairs)
    facts = {"binding": getattr(lib, "binding", "ctypes"), "version": vk38if.__version__,
             "library": lib.path, "array_path": lib.array_path, "digests": digests(lib)}
    return facts, figures


def columns(args):
    """(label, interpreter, environment, library) of each column of the per-call table."""
    extension = vk38if._extension is not None
    here = []
    if extension:
        here.append(("extension", sys.executable, {"VK38IF_PYTHON_PATH": "extension"},
                     args.library))
    here.append(("ctypes", sys.executable, {"VK38IF_PYTHON_PATH": "ctypes"}, args.library))
    if not args.baseline_python:
        return here
    # 1.0.0 as installed in an environment of its own: its package (ctypes) and its library;
    # and the same library file through this package's extension.
    baseline_library = subprocess.run(
        [args.baseline_python, "-c", "import vk38if; print(vk38if.load().path)"],
        capture_output=True, text=True, check=True).stdout.strip()
    if extension:
        here.append(("extension, 1.0.0 library", sys.executable,
                     {"VK38IF_PYTHON_PATH": "extension"}, baseline_library))
    here.append(("1.0.0 package and library", args.baseline_python, {}, None))
    return here


def per_call(args):
    """Child processes of each column in turn, each figure the fastest over the rounds."""
    runs = columns(args)
    labels = [label for label, *_ in runs]
    best, ratios, facts = {}, {label: [] for label in labels}, {}
    for _ in range(args.rounds):
        for label, interpreter, environment, library in runs:
            command = [interpreter, os.path.abspath(__file__), "--figures",
                       "--repetitions", str(args.repetitions)]
            if library:
                command += ["--library", library]
            env = {k: v for k, v in os.environ.items() if k != "VK38IF_PYTHON_PATH"}
            env.update(environment)
            out = subprocess.run(command, env=env, capture_output=True, text=True,
                                 check=True).stdout
            used, figures = json.loads(out)
            facts[label] = used
            ratios[label].append(figures.pop("threads: ratio"))
            for name, ns in figures.items():
                best[(label, name)] = min(ns, best.get((label, name), ns))
    for label in labels:
        used = facts[label]
        print(f"{label}: vk38if {used['version']}, binding {used['binding']}, array path "
              f"{used['array_path']}, {used['library']}")
    print(f"\nµs per call, the fastest of {args.repetitions} repetitions in each of "
          f"{args.rounds} rounds, the columns in turn")
    print("| call | " + " | ".join(labels) + " |")
    print("|---|" + "---:|" * len(labels))
    names = [name for (label, name) in best if label == labels[0]]
    for name in names:
        if not name.startswith("threads"):
            print(f"| {name} | " + " | ".join(f"{best[(b, name)] / 1e3:,.2f}" for b in labels)
                  + " |")
    print("| bits: one state and 10^5 random states per routine | " + " | ".join(
        "same" if facts[b]["digests"] == facts[labels[0]]["digests"] else "DIFFER: " + ", ".join(
            r for r in facts[b]["digests"] if facts[b]["digests"][r] !=
            facts[labels[0]]["digests"][r]) for b in labels) + " |")
    print()
    for label in labels:
        one, two = best[(label, "threads: 1")], best[(label, "threads: 2")]
        print(f"viscosity of 10^6 states per call, {label}: 1 thread {one / 1e6:.1f} ms, 2 "
              f"threads at once {two / 1e6:.1f} ms (the fastest of each): {2 * one / two:.2f}x "
              "the states per second of one; one thread and two in turn, the median of the "
              f"pairs' ratios: {statistics.median(ratios[label]):.2f}x "
              f"({min(ratios[label]):.2f}x to {max(ratios[label]):.2f}x over the rounds)")
    if labels[0] == "extension":
        one_state = max(best[("extension", n)] for n in names if n.startswith("one state"))
        array_of_1 = max(best[("extension", n)] for n in names if n.startswith("array of 1"))
        one, two = best[("extension", "threads: 1")], best[("extension", "threads: 2")]
        print(f"\nthe extension's goals: one state at most {one_state / 1e3:.2f} µs (goal "
              f"0.5); an array call of one state, its fixed cost, at most {array_of_1 / 1e3:.2f}"
              f" µs (goal 2); 2 threads {2 * one / two:.2f}x one (goal 1.8, on 2 CPUs)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--library", help="the library file (default: the one the package finds)")
    parser.add_argument("--c-bench", help="the arrays_bench command whose C figures to compare")
    parser.add_argument("--repetitions", type=int, default=7)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--per-call-only", action="store_true",
                        help="only the figures per call, by binding")
    parser.add_argument("--baseline-python",
                        help="the python of an environment with the 1.0.0 wheel installed: its "
                             "package and library, and the library through the extension, as "
                             "more columns of the per-call table")
    parser.add_argument("--figures", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.figures:  # a child of per_call
        print(json.dumps(per_call_figures(args.library, args.repetitions)))
        return 0
    if args.per_call_only:
        print(f"vk38if {vk38if.__version__} from Python {platform.python_version()}, numpy "
              f"{numpy.__version__}, {vk38if.__file__}; "
              f"{len(os.sched_getaffinity(0)) if hasattr(os, 'sched_getaffinity') else '?'} "
              f"CPUs usable, load average {os.getloadavg()[0]:.1f}")
        per_call(args)
        return 0

    lib = vk38if.load(args.library)
    print(f"vk38if {vk38if.__version__} from Python {platform.python_version()} "
          f"({platform.machine()}), numpy {numpy.__version__}; {os.cpu_count()} CPUs, "
          f"{len(os.sched_getaffinity(0)) if hasattr(os, 'sched_getaffinity') else '?'} usable")
    print(f"library {lib.path}; array path {lib.array_path} ({lib.arrays_library})")
    # Rounds of C and Python figures in turn, each figure the fastest over the rounds, so that
    # a busy spell of the machine does not fall on one side only.
    c, python, peer, same = {}, {}, {}, {}
    for _ in range(args.rounds):
        for key, (one, many) in (c_figures(args.c_bench) if args.c_bench else {}).items():
            old = c.get(key, (one, many))
            c[key] = (min(one, old[0]), min(many, old[1]))
        for n in COUNTS:
            temperatures, rows, loadings = states(n)
            cases = [
                ("molar_mass", lambda: lib.molar_mass(rows)),
                ("enthalpy", lambda: lib.enthalpy(temperatures, FLUE_GAS)),
                ("viscosity", lambda: lib.viscosity(temperatures, FLUE_GAS)),
                ("inverse_loading", lambda: lib.inverse_loading(loadings, P)),
            ]
            repetitions = args.repetitions if n >= 1_000_000 else 3 * args.repetitions
            for name, call in cases:
                ns = fastest(call, repetitions) / n * 1e9
                python[(name, n)] = min(ns, python.get((name, n), ns))
            ns = fastest(lambda: numpy_molar_mass(rows), repetitions) / n * 1e9
            peer[n] = min(ns, peer.get(n, ns))
            same[n] = [struct.pack("<d", x) for x in numpy_molar_mass(rows).tolist()] == \
                [struct.pack("<d", x) for x in lib.molar_mass(rows).tolist()]
    print(f"ns per state, fastest of {args.repetitions} repetitions (3 times as many below "
          f"10^6) in each of {args.rounds} rounds"
          + (f"; C figures from `{args.c_bench}`" if c else ""))
    print("| routine | states | Python | C array call | C one call | Python / C one call |")
    print("|---|---|---|---|---|---|")
    forms = {"molar_mass": "z rows", "enthalpy": "T array, one z",
             "viscosity": "T array, one z", "inverse_loading": "w rows, 4 outputs"}
    for n in COUNTS:
        for name, form in forms.items():
            ns = python[(name, n)]
            one, many = c.get((name, n), (None, None))
            c_cells = f"{many:.2f} | {one:.2f} | {ns / one:.2f}" if one else "- | - | -"
            print(f"| {name} ({form}) | {n:,} | {ns:.2f} | {c_cells} |")
        print(f"| numpy molar mass, (t1+t3)+(t2+t4) | {n:,} | {peer[n]:.2f} | - | "
              f"{c[('molar_mass', n)][0]:.2f} | {peer[n] / c[('molar_mass', n)][0]:.2f} |"
              if c else f"| numpy molar mass, (t1+t3)+(t2+t4) | {n:,} | {peer[n]:.2f} | - | - | - |")
    print("numpy molar mass: bits "
          + ("identical to the library's" if all(same.values()) else "DIFFER from the library's"))
    per_state = vk38if.load(lib.path, arrays=False)
    temperatures = states(100_000)[0]
    ns = fastest(lambda: per_state.viscosity(temperatures, FLUE_GAS), 3) / 100_000 * 1e9
    print(f"the per-state path (arrays=False): viscosity (T array, one z), 100,000 states: "
          f"{ns:.0f} ns per state")
    timings = thread_scaling(lib, args.repetitions)
    print("viscosity of 10^6 states per thread, threads at once: "
          + ", ".join(f"{k}: {timings[k] * 1e3:.1f} ms ({k * timings[1] / timings[k]:.2f}x the "
                      "states per second of one)" for k in timings))
    per_call(args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
