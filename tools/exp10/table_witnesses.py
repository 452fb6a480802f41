#!/usr/bin/env python3
"""Finds, for each entry of exp10's tables (src/exp10/exp10_tables.h), an input whose 10^x
changes when the entry's last bit is flipped, and checks that the oracle cases
(tests/exp10/oracle_cases.txt) hold one: a wrong last bit in any entry then shows as a wrong
result in the exp10 test, not only in the comparison with the generated tables.

  python3 tools/exp10/table_witnesses.py [--only REGEX] [--jobs J]           # check
  python3 tools/exp10/table_witnesses.py --write                            # append the missing

Each entry is flipped in turn in a scratch copy of exp10.cpp and its headers, compiled with
tools/exp10/exp10_eval.cpp, and run on the candidates: the oracle cases first, then random
inputs over the integer path's own ranges (|x| >= 307), the double path's range and small |x|.
An entry is shown when an oracle case changes; --write appends, for each entry that only a
random candidate shows, that candidate with the oracle's 10^x (prove.py's 320-bit oracle, never
the library's result, though the two must agree). An entry that changes no candidate is
reported: most such flips lie below the error bound of the path that reads them (the low limb
of a 128-bit entry, the low part of a double-double, the limbs beyond the accurate path's
precision), so that path's rounding test absorbs them and no input can show them.
"""
import argparse
import importlib.machinery
import importlib.util
import multiprocessing
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SOURCES = os.path.join(ROOT, "src")
EXP10 = os.path.join(SOURCES, "exp10")
CASES = os.path.join(ROOT, "tests", "exp10", "oracle_cases.txt")
MARKER = "# Inputs that show a wrong last bit in one table entry each"
COMPILE = ["c++", "-O2", "-std=c++17", "-ffp-contract=off", "-fno-fast-math"]


def load_plant_tool():
    path = os.path.join(ROOT, "tools", "plant-last-bits")
    loader = importlib.machinery.SourceFileLoader("plant_last_bits", path)
    module_spec = importlib.util.spec_from_loader("plant_last_bits", loader)
    module = importlib.util.module_from_spec(module_spec)
    loader.exec_module(module)
    return module


plant = load_plant_tool()


def bits(d):
    return struct.unpack("<Q", struct.pack("<d", d))[0]


def oracle_rows():
    """The x bits of every oracle case, and whether the file has the appended section yet."""
    with open(CASES, encoding="ascii") as f:
        lines = f.read().split("\n")
    xs = [line.split()[0] for line in lines if line and not line.startswith("#")]
    return xs, any(line.startswith(MARKER) for line in lines)


RANGES = {
    "integer": lambda rng: (rng.uniform(307.0, 308.2547), rng.uniform(-329.99, -307.0)),
    "double": lambda rng: (rng.uniform(-307.0, 307.0),),
    "small": lambda rng: (rng.choice((-1.0, 1.0)) * 2.0 ** rng.uniform(-60.0, 0.0),),
}


def random_candidates(n, ranges):
    """n random inputs from each range named (integer: both of the integer path's own ranges)."""
    rng = random.Random(20261222)
    out = []
    for _ in range(n):
        for name in ranges:
            out += RANGES[name](rng)
    return ["%016x" % bits(x) for x in out]


def build(directory, header_text):
    """exp10_eval from a copy of the library's exp10 sources with header_text as its tables
    (src/exp10/ and the headers of src/props/ that it includes, in the same layout)."""
    for part in ("exp10", "props"):
        os.mkdir(os.path.join(directory, part))
        for name in os.listdir(os.path.join(SOURCES, part)):
            if name.endswith(".h") or name == "exp10.cpp":
                shutil.copy(os.path.join(SOURCES, part, name), os.path.join(directory, part))
    copy = os.path.join(directory, "exp10")
    with open(os.path.join(copy, "exp10_tables.h"), "w", encoding="ascii") as f:
        f.write(header_text)
    program = os.path.join(directory, "exp10_eval")
    subprocess.run(COMPILE + ["-I", copy, "-o", program, os.path.join(copy, "exp10.cpp"),
                              os.path.join(HERE, "exp10_eval.cpp")], check=True)
    return program


def results(program, inputs):
    out = subprocess.run([program], input="\n".join(inputs) + "\n", text=True,
                         stdout=subprocess.PIPE, check=True).stdout.split("\n")
    return [line.split()[1] for line in out if line]


def first_change(job):
    """(name, index of the first candidate whose result the flip changes, or -1)."""
    name, text, inputs, baseline = job
    with tempfile.TemporaryDirectory(prefix="exp10-flip-") as directory:
        changed = results(build(directory, text), inputs)
    for i, (a, b) in enumerate(zip(baseline, changed)):
        if a != b:
            return name, i
    return name, -1


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--only", help="regular expression: the entries, as NAME#k (k counts "
                                       "the literals of array NAME from 0)")
    parser.add_argument("--candidates", type=int, default=250000,
                        help="random inputs drawn from each range")
    parser.add_argument("--ranges", default="integer,double,small",
                        help="the random candidates' ranges, of " + ", ".join(RANGES))
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--write", action="store_true",
                        help="append a row for each entry that no oracle case shows")
    args = parser.parse_args(argv)

    with open(os.path.join(EXP10, "exp10_tables.h"), encoding="ascii") as f:
        original = f.read()
    entries = plant.constants(original, args.only)
    oracle_xs, has_section = oracle_rows()
    inputs = oracle_xs + random_candidates(args.candidates, args.ranges.split(","))
    with tempfile.TemporaryDirectory(prefix="exp10-plain-") as directory:
        baseline = results(build(directory, original), inputs)
    jobs = [(name, original[:offset] + plant.flipped(lit) + original[offset + len(lit):],
             inputs, baseline) for offset, lit, name in entries]
    missing, unseen = [], []
    with multiprocessing.Pool(args.jobs) as pool:
        for name, index in pool.imap(first_change, jobs):
            if index < 0:
                unseen.append(name)
                print(f"{name}: changes none of {len(inputs)} inputs", flush=True)
            elif index < len(oracle_xs):
                print(f"{name}: shown by the oracle case {inputs[index]}", flush=True)
            else:
                print(f"{name}: shown by {inputs[index]}, which no oracle case holds", flush=True)
                missing.append((name, inputs[index], baseline[index]))
    print(f"{len(entries)} entries: {len(entries) - len(missing) - len(unseen)} shown by an "
          f"oracle case, {len(missing)} only by a random input, {len(unseen)} by none")
    if not args.write:
        return 1 if missing else 0
    if not missing:
        return 0
    sys.path.insert(0, HERE)
    import prove  # the 320-bit oracle; needs mpmath
    rows = []
    for name, xb, got in missing:
        want, _ = prove.oracle(struct.unpack("<d", struct.pack("<Q", int(xb, 16)))[0])
        if "%016x" % bits(want) != got:
            sys.exit(f"table_witnesses: the library gives {got} for {xb}, the oracle "
                     f"{bits(want):016x}")
        rows.append(f"{xb} {bits(want):016x}")
    with open(CASES, "a", encoding="ascii") as f:
        if not has_section:
            f.write(MARKER + " (python3 tools/exp10/table_witnesses.py --write; the oracle's"
                    " 10^x).\n")
        f.write("\n".join(rows) + "\n")
    print(f"appended {len(rows)} rows to {CASES}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
