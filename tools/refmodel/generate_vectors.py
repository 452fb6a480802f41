#!/usr/bin/env python3
"""Writes the bulk test vectors of the four vk38if routines from the reference model
(vk38if_model.py), one file per routine, or checks that the files on disk are what it writes.

  python3 tools/refmodel/generate_vectors.py --out tests/vectors     # (re)write the files
  python3 tools/refmodel/generate_vectors.py --check tests/vectors   # exit 1 if any differs

The rows are drawn from a fixed seed, so every run writes the same bytes. Each file starts with
a systematic part (every special temperature at every count, every special value in each input
that a call with four components reads) and is filled up with random rows: mostly ordinary
inputs, some with special values (0, -0, negatives, values above 1, NaN, infinities,
subnormals, huge values). Inputs that a row's count leaves unread hold junk (NaN or 9), so
that reading them shows.

Every viscosity row also carries, for each component that its count evaluates, the exponent
e(i) as the routine forms it, the correctly rounded 10**e(i) and where the exact power lies
between its two neighbouring doubles. A checker can then form the expected viscosity with the
platform's own pow, which may round a power near a midpoint the other way, and tell the
library's faults from the C runtime's.
"""

import argparse
import itertools
import math
import os
import random
import struct
import sys

import vk38if_model as model
from last_bit_rows import ROWS as LAST_BIT_ROWS

COMMAND = "python3 tools/refmodel/generate_vectors.py --out tests/vectors"
SEED = 38
ROWS = 20000
NAN_OUT = 0x7FF8000000000000  # every expected NaN is written so: any NaN matches any NaN


def from_bits(u):
    return struct.unpack("<d", struct.pack("<Q", u))[0]


def field(x):
    """A double as the 16 lowercase hex digits of its bits."""
    return "%016x" % struct.unpack("<Q", struct.pack("<d", x))[0]


def output_field(x):
    return "%016x" % NAN_OUT if math.isnan(x) else field(x)


NANS = [from_bits(u) for u in (0x7FF8000000000000, 0xFFF8000000000000,  # quiet, both signs
                               0x7FF0000000000001,  # signalling
                               0x7FFC0000DEADBEEF)]  # quiet with a payload
INF = float("inf")
JUNK = [NANS[0], 9.0]  # in elements that must not be read

SPECIAL_TEMPERATURES = (
    [0.0, -0.0, -1.0, -1.8, -1.85, -150.0, -273.15, -2500.0, -1e-300, INF, -INF,
     5e-324, 1.0, 1e300, 150.0, 2500.0, 273.15, model.TREF]
    + list(model.VISB) + NANS)

# Mole fractions and loadings: zeros, one, negatives, above one, non-finite, subnormal, huge.
SPECIAL_VALUES = [0.0, -0.0, 1.0, -0.3, -1.0, 1.5, 7.25, 250.0, INF, -INF,
                  5e-324, -5e-324, from_bits(0x000123456789ABCD), from_bits(0x800FEDCBA9876543),
                  2.2250738585072014e-308, 1e300, -1e300, 1.7976931348623157e308] + NANS


class Draw:
    """The random choices of one file, from its own fixed seed."""

    def __init__(self, seed):
        self.rng = random.Random(seed)

    def chance(self, p):
        return self.rng.random() < p

    def pick(self, values):
        return values[self.rng.randrange(len(values))]

    def subnormal(self):
        sign = self.rng.getrandbits(1) << 63
        return from_bits(sign | self.rng.randrange(1, 1 << 52))

    def special(self):
        return self.subnormal() if self.chance(0.15) else self.pick(SPECIAL_VALUES)

    def ordinary_fraction(self):
        x = self.rng.random()
        return round(x, self.pick((2, 3, 4))) if self.chance(0.3) else x

    def fraction(self, special_share):
        return self.special() if self.chance(special_share) else self.ordinary_fraction()

    def temperature(self):
        if self.chance(0.15):
            return self.pick(SPECIAL_TEMPERATURES)
        if self.chance(0.03):
            return self.rng.uniform(-2500.0, -1.0)
        t = self.rng.uniform(150.0, 2500.0)
        return round(t, 2) if self.chance(0.4) else t

    def count(self):
        # Mostly all four components; every count from -2 to 6 often enough.
        return self.rng.choices(range(-2, 7), weights=(4, 4, 4, 10, 10, 10, 40, 9, 9))[0]


def mixture_inputs(draw, nc, t, z):
    """Junk in every input that a count of nc leaves unread: T for nc <= 0, z(i) for i beyond
    min(nc, 4)."""
    read = model.components_read(nc)
    if read == 0:
        t = draw.pick(JUNK)
    z = [z[i] if i < read else draw.pick(JUNK) for i in range(6)]
    return t, z


def mixture_cases(draw, with_temperature):
    """Systematic cases first, then random ones, without end: (nc, T, z(1..6))."""
    ordinary = [0.12, 0.10, 0.75, 0.03]
    if with_temperature:
        for t in SPECIAL_TEMPERATURES:
            for nc in range(-2, 7):
                yield (nc,) + mixture_inputs(draw, nc, t, ordinary + [0.0, 0.0])
    for position in range(4):
        for value in SPECIAL_VALUES:
            z = list(ordinary)
            z[position] = value
            for nc in (position + 1, 4, 6):
                yield (nc,) + mixture_inputs(draw, nc, 500.0 if with_temperature else 0.0, z)
    while True:
        share = 0.0 if draw.chance(0.7) else 0.3
        nc = draw.count()
        t = draw.temperature() if with_temperature else 0.0
        z = [draw.fraction(share) for _ in range(6)]
        yield (nc,) + mixture_inputs(draw, nc, t, z)


def loading_value(draw, scale):
    if draw.chance(0.1):
        return draw.special()
    return draw.rng.uniform(0.0, scale)


def loading_cases(draw):
    """Systematic cases first, then random ones, without end: (nout, L, w(1..4),
    p = (a1, b1, a2, b2))."""
    ordinary_w = [1.0, 1.0, 1.0, 0.0025]
    ordinary_p = [3.0, 1.0, 4.0, 2.0]
    for nout in range(-2, 7):
        for ld in (2, 3, 4):
            yield loading_inputs(draw, nout, ld, list(ordinary_w), list(ordinary_p))
    for position in range(8):
        for value in SPECIAL_VALUES:
            w, p = list(ordinary_w), list(ordinary_p)
            (w if position < 4 else p)[position % 4] = value
            yield loading_inputs(draw, 4, 2, w, p)
    quarters = [k / 4 for k in range(0, 17)]
    while True:
        nout = draw.count()
        ld = draw.pick((2, 3, 4))
        if draw.chance(0.15):
            # Small dyadic values: exact zeros of D and E (saturation) turn up among them.
            w = [draw.pick(quarters) for _ in range(4)]
            p = [draw.pick(quarters) for _ in range(4)]
        else:
            # w(3), w(4) mostly ordinary, some that give ordinary outputs, some beyond about
            # 1.8e298 where the output overflows.
            inert_scales = (3.0, 3.0, 1e-9, 2e298)
            w = [loading_value(draw, 3.0), loading_value(draw, 3.0),
                 loading_value(draw, draw.pick(inert_scales)),
                 loading_value(draw, draw.pick(inert_scales))]
            p = [loading_value(draw, 10.0), loading_value(draw, 5.0),
                 loading_value(draw, 10.0), loading_value(draw, 5.0)]
        yield loading_inputs(draw, nout, ld, w, p)


def loading_inputs(draw, nout, ld, w, p):
    """Junk where nothing is read: every input for NOUT <= 0, w(3) for fewer than three
    outputs, w(4) for fewer than four."""
    if nout <= 0:
        w = [draw.pick(JUNK) for _ in w]
        p = [draw.pick(JUNK) for _ in p]
    for k in (2, 3):
        if nout < k + 1:
            w[k] = draw.pick(JUNK)
    return nout, ld, w, p


def header(routine, columns, rows, extra=()):
    lines = [f"# routine {routine}",
             "# generator tools/refmodel/generate_vectors.py with the reference model"
             f" tools/refmodel/vk38if_model.py (Python standard library only), seed {SEED}",
             f"# command {COMMAND}",
             f"# rows {rows}"]
    lines += [f"# {line}" for line in extra]
    lines += ["# doubles are the 16 hex digits of their bits; an expected NaN matches any NaN",
              f"# columns {columns}"]
    return lines


LAST_BIT_NOTE = ("the final {} row(s) show a wrong last bit in one constant each"
                 " (tools/refmodel/last_bit_rows.py, found by last_bit_witnesses.py)")


def last_bit_cases(name):
    """The rows of last_bit_rows.py for one routine, as the generator's cases."""
    h = float.fromhex
    for row in LAST_BIT_ROWS[name]:
        if name == "inverse_loading":
            nout, ld, w, p = row
            yield nout, ld, [h(x) for x in w], [h(x) for x in p]
        elif name == "molar_mass":
            nc, z = row
            yield nc, 0.0, [h(x) for x in z]
        else:
            nc, t, z = row
            yield nc, h(t), [h(x) for x in z]


def mixture_file(routine, name, columns, seed, evaluate, with_temperature=True, notes=(),
                 more_fields=None):
    """The lines of a single-output routine's file; evaluate(nc, T, z) gives the result, and
    more_fields(nc, T), if given, the fields that follow it."""
    draw = Draw(seed)
    rows = []
    cases = itertools.chain(itertools.islice(mixture_cases(draw, with_temperature), ROWS),
                            last_bit_cases(name))
    for nc, t, z in cases:
        inputs = ([field(t)] if with_temperature else []) + [field(x) for x in z]
        fields = [str(nc)] + inputs + [output_field(evaluate(nc, t, z))]
        if more_fields:
            fields += more_fields(nc, t)
        rows.append(" ".join(fields))
    if LAST_BIT_ROWS[name]:
        notes = list(notes) + [LAST_BIT_NOTE.format(len(LAST_BIT_ROWS[name]))]
    return header(routine, columns, len(rows), notes) + rows


def molar_mass_file():
    return mixture_file("VK38IF_PUAVMOLW", "molar_mass", "NC z1 z2 z3 z4 z5 z6 M", SEED * 10 + 1,
                        lambda nc, t, z: model.molar_mass(nc, z), with_temperature=False)


def enthalpy_file():
    return mixture_file("VK38IF_PUGENTHM", "enthalpy", "NC T z1 z2 z3 z4 z5 z6 H", SEED * 10 + 2,
                        lambda nc, t, z: model.enthalpy(nc, t, z))


VISCOSITY_NOTES = [
    "e(i) is the exponent of component i as the routine forms it, with no pow: 1/T, minus the"
    " correctly rounded 1/VISB(i), times VISA(i)",
    "p(i) is 10^e(i) correctly rounded (the power worked out in decimal at 80 digits or more,"
    " until the rounding is decided); V is formed from these",
    "o(i) is (10^e(i) - p(i)) / u, u the gap between the two doubles around 10^e(i), so"
    " -0.5 <= o(i) <= 0.5: 0.5 - |o(i)| is the distance of 10^e(i) from the rounding midpoint"
    " in units of u, and the other neighbour of p(i) lies on the side of o(i)'s sign; 0 where"
    " the rounding is not in question (NaN, far beyond DBL_MAX, far below the least subnormal)",
    "e(i), p(i) and o(i) are '-' for a component that NC leaves unevaluated (i > NC, or NC <= 0)",
]


def viscosity_powers(nc, t):
    """The fields e1..e4 p1..p4 o1..o4 of a row."""
    exponents = model.viscosity_exponents(nc, t)
    powers = [model.power_of_ten(e) for e in exponents]
    blank = ["-"] * (model.COMPONENTS - len(exponents))
    return ([field(e) for e in exponents] + blank
            + [output_field(p) for p, _ in powers] + blank
            + [field(o) for _, o in powers] + blank)


def viscosity_file():
    return mixture_file("VK38IF_PUGVISC", "viscosity",
                        "NC T z1 z2 z3 z4 z5 z6 V e1 e2 e3 e4 p1 p2 p3 p4 o1 o2 o3 o4",
                        SEED * 10 + 3, model.viscosity, notes=VISCOSITY_NOTES,
                        more_fields=viscosity_powers)


def inverse_loading_file():
    draw = Draw(SEED * 10 + 4)
    rows = []
    cases = itertools.chain(itertools.islice(loading_cases(draw), ROWS),
                            last_bit_cases("inverse_loading"))
    for nout, ld, w, p in cases:
        y = model.inverse_loading(nout, w, p)
        outputs = [output_field(y[k]) if k < len(y) else "-" for k in range(4)]
        rows.append(" ".join([str(nout), str(ld)] + [field(x) for x in w + p] + outputs))
    columns = "NOUT L w1 w2 w3 w4 a1 b1 a2 b2 y1 y2 y3 y4"
    notes = ["y is '-' where the routine writes no output"]
    if LAST_BIT_ROWS["inverse_loading"]:
        notes.append(LAST_BIT_NOTE.format(len(LAST_BIT_ROWS["inverse_loading"])))
    return header("VK38IF_PUGISOW", columns, len(rows), notes) + rows


FILES = {
    "molar_mass.txt": molar_mass_file,
    "enthalpy.txt": enthalpy_file,
    "viscosity.txt": viscosity_file,
    "inverse_loading.txt": inverse_loading_file,
}


def first_difference(expected, path):
    """'' if the file at path holds exactly the expected text, else where it differs."""
    try:
        with open(path, encoding="ascii", newline="") as f:
            actual = f.read()
    except (OSError, UnicodeDecodeError) as e:
        return f"{path}: cannot read: {e}"
    if actual == expected:
        return ""
    want, have = expected.split("\n"), actual.split("\n")
    for number, (a, b) in enumerate(zip(want, have), start=1):
        if a != b:
            return (f"{path}:{number}: differs from the regenerated line\n"
                    f"  expected {a}\n  found    {b}")
    return f"{path}: {len(have) - 1} lines, the regenerated file has {len(want) - 1}"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    action = parser.add_mutually_exclusive_group(required=True)
    action.add_argument("--out", metavar="DIR", help="write the vector files into DIR")
    action.add_argument("--check", metavar="DIR",
                        help="regenerate and compare with the files in DIR; exit 1 on a difference")
    args = parser.parse_args(argv)
    directory = args.out or args.check
    if not os.path.isdir(directory):
        parser.error(f"{directory}: no such directory")
    failures = 0
    for name, make in FILES.items():
        text = "\n".join(make()) + "\n"
        path = os.path.join(directory, name)
        if args.out:
            with open(path, "w", encoding="ascii", newline="") as f:
                f.write(text)
            print(f"wrote {path}")
        else:
            difference = first_difference(text, path)
            if difference:
                print(f"generate_vectors: {difference}", file=sys.stderr)
                failures += 1
            else:
                print(f"{path}: unchanged")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
