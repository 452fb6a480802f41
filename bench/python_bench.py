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


def per_call_figures(library, repetitions):
    """{figure: ns per call} of this process's binding: one state, one state as arrays, 10^3
    states; and the viscosity of 10^6 states per call from 1 and 2 threads at once."""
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
    return lib.binding, figures


def per_call(args):
    """Child processes of each binding in turn, each figure the fastest over the rounds."""
    bindings = ["extension", "ctypes"] if vk38if._extension is not None else ["ctypes"]
    best, ratios = {}, {binding: [] for binding in bindings}
    for _ in range(args.rounds):
        for binding in bindings:
            command = [sys.executable, os.path.abspath(__file__), "--figures",
                       "--repetitions", str(args.repetitions)]
            if args.library:
                command += ["--library", args.library]
            out = subprocess.run(command, env=dict(os.environ, VK38IF_PYTHON_PATH=binding),
                                 capture_output=True, text=True, check=True).stdout
            used, figures = json.loads(out)
            assert used == binding, (used, binding)
            ratios[binding].append(figures.pop("threads: ratio"))
            for name, ns in figures.items():
                best[(binding, name)] = min(ns, best.get((binding, name), ns))
    print(f"ns per call by binding, the fastest of {args.repetitions} repetitions in each of "
          f"{args.rounds} rounds, the bindings in turn")
    print("| call | " + " | ".join(bindings) + " |")
    print("|---|" + "---|" * len(bindings))
    names = [name for (binding, name) in best if binding == bindings[0]]
    for name in names:
        if not name.startswith("threads"):
            print(f"| {name} | " + " | ".join(f"{best[(b, name)]:,.0f}" for b in bindings) + " |")
    for binding in bindings:
        one, two = best[(binding, "threads: 1")], best[(binding, "threads: 2")]
        print(f"viscosity of 10^6 states per call, {binding}: 1 thread {one / 1e6:.1f} ms, 2 "
              f"threads at once {two / 1e6:.1f} ms (the fastest of each): {2 * one / two:.2f}x "
              "the states per second of one; one thread and two in turn, the median of the "
              f"pairs' ratios: {statistics.median(ratios[binding]):.2f}x "
              f"({min(ratios[binding]):.2f}x to {max(ratios[binding]):.2f}x over the rounds)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--library", help="the library file (default: the one the package finds)")
    parser.add_argument("--c-bench", help="the arrays_bench command whose C figures to compare")
    parser.add_argument("--repetitions", type=int, default=7)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--per-call-only", action="store_true",
                        help="only the figures per call, by binding")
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
