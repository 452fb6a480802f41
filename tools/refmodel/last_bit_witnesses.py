#!/usr/bin/env python3
"""Finds, for each of the 35 constants of the routines, an input whose result changes when the
constant's last bit is flipped, and writes those inputs as last_bit_rows.py, which
generate_vectors.py appends to the vector files. A wrong last bit in any constant then shows
as a wrong result in the vector test, not only in the comparison of the constant tables.

  python3 tools/refmodel/last_bit_witnesses.py --check   # exit 1 if a flip changes no row
  python3 tools/refmodel/last_bit_witnesses.py --write   # search the missing, rewrite the file

The search works on the reference model (vk38if_model.py) alone: each constant is flipped in
the model, and a row is a witness when the model's result with the flip differs from its
result without. Most flips change one of the random rows already; a few show only where the
arithmetic cancels (the Cp polynomial near the zeros of D*T + C and of (D*T + C)*T + B), and
the search walks consecutive temperatures there.
"""

import argparse
import contextlib
import math
import os
import random
import struct
import sys

import vk38if_model as model
import generate_vectors as vectors

HERE = os.path.dirname(os.path.abspath(__file__))
ROWS_MODULE = os.path.join(HERE, "last_bit_rows.py")
VECTOR_DIR = os.path.join(HERE, os.pardir, os.pardir, "tests", "vectors")


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def last_bit_flipped(x):
    return vectors.from_bits(bits(x) ^ 1)


def same(a, b):
    return (math.isnan(a) and math.isnan(b)) or bits(a) == bits(b)


# The 35 constants: (name, model attribute, index or None, the routines they reach).
# kVisBReciprocal is the correctly rounded 1/VISB that the model forms at each call; a flip of
# VISB reaches the results as a change of that reciprocal.
CONSTANTS = (
    [(f"kMolarMass[{i}]", "MW", i, ("molar_mass",)) for i in range(4)]
    + [(f"kCp{c}[{i}]", f"CP{c}", i, ("enthalpy",)) for c in "ABCD" for i in range(4)]
    + [(f"kVisA[{i}]", "VISA", i, ("viscosity",)) for i in range(4)]
    + [(f"kVisB[{i}]", "VISB", i, ("viscosity",)) for i in range(4)]
    + [(f"kVisBReciprocal[{i}]", "1/VISB", i, ("viscosity",)) for i in range(4)]
    + [("kTRef", "TREF", None, ("enthalpy",)), ("kMilli", "FACTOR", None, ("enthalpy", "viscosity")),
       ("kInertSlope", "KINERT", None, ("inverse_loading",))])


@contextlib.contextmanager
def flipped(attribute, index):
    """The model with one constant's last bit flipped, for the time of a with block."""
    if attribute == "1/VISB":
        original = model.viscosity_exponents
        reciprocals = [1.0 / b for b in model.VISB]
        reciprocals[index] = last_bit_flipped(reciprocals[index])

        def exponents(nc, temperature):
            # As the model's viscosity_exponents, with the stored reciprocal in place of 1/VISB.
            n = model.components_read(nc)
            if n == 0:
                return []
            r = model.divide(1.0, temperature)
            return [(r - reciprocals[i]) * model.VISA[i] for i in range(n)]

        model.viscosity_exponents = exponents
        try:
            yield
        finally:
            model.viscosity_exponents = original
        return
    original = getattr(model, attribute)
    if index is None:
        setattr(model, attribute, last_bit_flipped(original))
    else:
        values = list(original)
        values[index] = last_bit_flipped(values[index])
        setattr(model, attribute, tuple(values))
    try:
        yield
    finally:
        setattr(model, attribute, original)


# A row is (routine, inputs); inputs as generate_vectors.py's rows take them.
def evaluate(routine, inputs):
    if routine == "molar_mass":
        nc, z = inputs
        return [model.molar_mass(nc, z)]
    if routine == "enthalpy":
        nc, t, z = inputs
        return [model.enthalpy(nc, t, z)]
    if routine == "viscosity":
        nc, t, z = inputs
        return [model.viscosity(nc, t, z)]
    nout, _, w, p = inputs
    return model.inverse_loading(nout, w, p)


def changes(attribute, index, routine, inputs):
    before = evaluate(routine, inputs)
    with flipped(attribute, index):
        after = evaluate(routine, inputs)
    return any(not same(a, b) for a, b in zip(before, after))


def vector_rows(routine, with_last_bit_rows):
    """The inputs of the committed vector file's rows, with or without the appended rows of
    last_bit_rows.py."""
    path = os.path.join(VECTOR_DIR, routine + ".txt")
    with open(path, encoding="ascii") as f:
        lines = [line for line in f if not line.startswith("#")]
    if not with_last_bit_rows:
        lines = lines[:len(lines) - len(load_rows().get(routine, []))]
    for line in lines:
        fields = line.split()
        if routine == "inverse_loading":
            numbers = [vectors.from_bits(int(x, 16)) for x in fields[2:10]]
            yield (int(fields[0]), int(fields[1]), numbers[:4], numbers[4:])
        elif routine == "molar_mass":
            yield (int(fields[0]), [vectors.from_bits(int(x, 16)) for x in fields[1:7]])
        else:
            numbers = [vectors.from_bits(int(x, 16)) for x in fields[1:8]]
            yield (int(fields[0]), numbers[0], numbers[1:])


def first_witness_in_vectors(attribute, index, routines, with_last_bit_rows):
    for routine in routines:
        for inputs in vector_rows(routine, with_last_bit_rows):
            if changes(attribute, index, routine, inputs):
                return routine, inputs
    return None


def unit(i):
    z = [0.0] * 4 + [9.0, 9.0]  # z(5), z(6) unread: junk
    z[i] = 1.0
    return z


def cancellation_temperatures(i):
    """Temperatures in the routine's range where a partial sum of component i's Cp cancels."""
    d, c, b = model.CPD[i], model.CPC[i], model.CPB[i]
    points = [-c / d]
    # (D*T + C)*T + B = 0
    disc = c * c - 4.0 * d * b
    if disc >= 0.0:
        points += [(-c + s * math.sqrt(disc)) / (2.0 * d) for s in (1.0, -1.0)]
    return [t for t in points if 1.0 < t < 1e5]


def search(attribute, index, routines):
    """An input of one of routines whose result the flip changes, or None."""
    rng = random.Random(38)
    components = range(4) if index is None else (index,)
    for routine in routines:
        if routine in ("enthalpy", "viscosity"):
            for i in components:
                for t0 in cancellation_temperatures(i) if routine == "enthalpy" else []:
                    t = t0
                    for _ in range(200000):
                        if changes(attribute, index, routine, (4, t, unit(i))):
                            return routine, (4, t, unit(i))
                        t = math.nextafter(t, math.inf)
                for _ in range(20000):
                    t = rng.uniform(150.0, 2500.0)
                    if changes(attribute, index, routine, (4, t, unit(i))):
                        return routine, (4, t, unit(i))
        elif routine == "molar_mass":
            for _ in range(20000):
                z = [rng.random() for _ in range(4)] + [9.0, 9.0]
                if changes(attribute, index, routine, (4, z)):
                    return routine, (4, z)
        else:
            for _ in range(20000):
                w = [1.0, 1.0, rng.uniform(0.0, 3.0), rng.uniform(0.0, 3.0)]
                inputs = (4, 2, w, [3.0, 1.0, 4.0, 2.0])
                if changes(attribute, index, routine, inputs):
                    return routine, inputs
    return None


def load_rows():
    namespace = {}
    if os.path.exists(ROWS_MODULE):
        with open(ROWS_MODULE, encoding="ascii") as f:
            exec(compile(f.read(), ROWS_MODULE, "exec"), namespace)
    return namespace.get("ROWS", {})


def write_rows(found):
    lines = ['"""Inputs whose results show a wrong last bit in one constant of the routines, found',
             "by tools/refmodel/last_bit_witnesses.py --write (do not edit by hand);",
             'generate_vectors.py appends them to the vector files."""', "",
             "ROWS = {"]
    for routine in ("molar_mass", "enthalpy", "viscosity", "inverse_loading"):
        lines.append(f"    {routine!r}: [")
        for name, inputs in found:
            if inputs[0] != routine:
                continue
            args = inputs[1]
            if routine == "inverse_loading":
                nout, ld, w, p = args
                text = f"({nout}, {ld}, {[x.hex() for x in w]}, {[x.hex() for x in p]})"
            elif routine == "molar_mass":
                nc, z = args
                text = f"({nc}, {[x.hex() for x in z]})"
            else:
                nc, t, z = args
                text = f"({nc}, {t.hex()!r}, {[x.hex() for x in z]})"
            lines.append(f"        # {name}")
            lines.append(f"        {text},")
        lines.append("    ],")
    lines.append("}")
    with open(ROWS_MODULE, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    action = parser.add_mutually_exclusive_group(required=True)
    action.add_argument("--check", action="store_true",
                        help="exit 1 if some flip changes no row of the committed vector files")
    action.add_argument("--write", action="store_true",
                        help="search a row for each flip that no generated vector row shows; "
                             "rewrite last_bit_rows.py with them")
    args = parser.parse_args(argv)
    missing = []
    found = []
    for name, attribute, index, routines in CONSTANTS:
        if attribute == "VISB" and 1.0 / last_bit_flipped(model.VISB[index]) == 1.0 / model.VISB[index]:
            # The routine reads VISB only through its stored reciprocal, which a static_assert
            # ties to it; this flip leaves the reciprocal, and so every result, as it is.
            print(f"{name}: cannot change any result (1/VISB rounds to the same reciprocal)")
            continue
        witness = first_witness_in_vectors(attribute, index, routines, args.check)
        if witness:
            print(f"{name}: shown by a {witness[0]} vector row")
            continue
        if args.check:
            print(f"{name}: no vector row shows its last bit", file=sys.stderr)
            missing.append(name)
            continue
        witness = search(attribute, index, routines)
        if witness is None:
            print(f"{name}: no witness found", file=sys.stderr)
            missing.append(name)
            continue
        print(f"{name}: {witness[0]} row {witness[1]}")
        found.append((name, witness))
    if args.write:
        write_rows(found)
        print(f"wrote {ROWS_MODULE}: regenerate the vectors with {vectors.COMMAND}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
