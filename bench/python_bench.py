#!/usr/bin/env python3
"""What one state costs from Python: each method of the binding over 100,000 states, as the
per-element time of the fastest of several repetitions, beside one call per state made with a
scalar in a Python loop.

  python3 bench/python_bench.py --library build/linux/bin/libvk38if.so.1 [--states N]

Run it with python/ on PYTHONPATH (or with the wheel installed and no --library). The inputs
are prepared before timing: T from 250 K to 900 K, a flue gas (CO2 0.12, H2O 0.10, N2 0.75,
O2 0.03), rows of compositions that vary; numpy arrays when numpy is installed, lists
otherwise. Not a test: it compares nothing with a target, it reports.
"""

import argparse
import platform
import sys
import time

import vk38if

try:
    import numpy
except ImportError:
    numpy = None

FLUE_GAS = [0.12, 0.10, 0.75, 0.03]


def fastest(call, repetitions):
    best = float("inf")
    for _ in range(repetitions):
        start = time.perf_counter()
        call()
        best = min(best, time.perf_counter() - start)
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--library", help="the library file (default: the one the package finds)")
    parser.add_argument("--states", type=int, default=100_000)
    parser.add_argument("--repetitions", type=int, default=7)
    args = parser.parse_args()

    lib = vk38if.load(args.library)
    n = args.states
    temperatures = [250.0 + 650.0 * k / (n - 1) for k in range(n)]
    rows = [[0.12 + 1e-7 * (k % 1000), 0.10, 0.75, 0.03] for k in range(n)]
    loadings = [[1.0 + k / 4096.0, 1.0, 1.0, 0.0] for k in range(n)]
    if numpy is not None:
        temperatures, rows, loadings = (numpy.array(a) for a in (temperatures, rows, loadings))
    cases = [
        ("viscosity(T array, one z)", lambda: lib.viscosity(temperatures, FLUE_GAS)),
        ("enthalpy(T array, one z)", lambda: lib.enthalpy(temperatures, FLUE_GAS)),
        ("viscosity(T array, z rows)", lambda: lib.viscosity(temperatures, rows)),
        ("molar_mass(z rows)", lambda: lib.molar_mass(rows)),
        ("inverse_loading(w rows), 4 outputs", lambda: lib.inverse_loading(loadings, [3, 1, 4, 2])),
    ]
    scalars = [float(t) for t in temperatures[:n // 10]]
    loop = ("viscosity(T, z), one call per state", len(scalars),
            lambda: [lib.viscosity(t, FLUE_GAS) for t in scalars])

    print(f"vk38if {vk38if.__version__} from Python {platform.python_version()} "
          f"({platform.machine()}), numpy {numpy.__version__ if numpy is not None else 'absent'}")
    print(f"library {lib.path}")
    print(f"{n} states; fastest of {args.repetitions} repetitions, per state")
    for name, call in cases:
        print(f"  {name:38} {fastest(call, args.repetitions) / n * 1e6:6.3f} us")
    name, count, call = loop
    print(f"  {name:38} {fastest(call, args.repetitions) / count * 1e6:6.3f} us "
          f"({count} states)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
