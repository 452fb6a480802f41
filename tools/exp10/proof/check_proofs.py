#!/usr/bin/env python3
"""Proves the error bounds of exp10's double and integer paths (see docs/exp10.md, "What is
proven"): Sollya checks every table entry's rounding and bounds each polynomial's approximation
error; Gappa proves each path's steps, in the code's order, up to the bound its rounding test
needs; coqc checks Gappa's certificates. Every constant is read from the sources.

  python3 tools/exp10/proof/check_proofs.py [--source-dir DIR] [--work-dir DIR] [--jobs N]
      [--no-coq] [--report]

Exit status 0 when everything is proven, 1 when a check fails, 2 when a tool is missing.
"""
import argparse
import concurrent.futures
import decimal
import math
import os
import re
import shutil
import subprocess
import sys
import time
from decimal import Decimal as D
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import model  # noqa: E402
import sources  # noqa: E402

PACKAGES = "gappa sollya coq libcoq-gappa libcoq-flocq"

decimal.getcontext().prec = 200


class CheckFailed(Exception):
    pass


def log2(v):
    return math.log2(float(v)) if v > 0 else float("-inf")


def binary(v):
    """An exact Gappa literal for the rational v."""
    v = Fraction(v)
    if v.denominator == 1:
        return str(v.numerator)
    d = v.denominator
    e = d.bit_length() - 1
    if d != 1 << e:
        raise ValueError("not dyadic")
    return f"{v.numerator}b-{e}"


def enclose(value, bits=200):
    """Dyadic bounds lo < value < hi, 2^-bits apart."""
    scaled = value * (D(2) ** bits)
    lo = int(scaled.to_integral_value(decimal.ROUND_FLOOR))
    return binary(Fraction(lo, 1 << bits)), binary(Fraction(lo + 1, 1 << bits))


def decimal_below(v, digits=5):
    """The largest decimal of `digits` significant digits at most v (a float > 0)."""
    exponent = math.floor(math.log10(v)) - digits + 1
    mantissa = math.floor(v / 10.0 ** exponent)
    while Fraction(mantissa) * Fraction(10) ** exponent > Fraction(v):
        mantissa -= 1
    return f"{mantissa}e{exponent}"


def hexd(v):
    return float.hex(float(v))


def find_sources(source_dir):
    """The exp10 sources: src/exp10/ if it exists, else src/props/."""
    for sub in ("src/exp10", "src/props"):
        folder = os.path.join(source_dir, sub)
        if os.path.exists(os.path.join(folder, "exp10.cpp")):
            return folder
    raise CheckFailed(f"no exp10.cpp under {source_dir}/src")


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def bits_to_double(b):
    import struct
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def exact(v):
    """v (a double or an integer) as an exact Sollya or Gappa expression."""
    if isinstance(v, int):
        return str(v)
    return float.hex(v)


def ceil_dyadic(v, bits):
    return Fraction(int((v * D(2) ** bits).to_integral_value(decimal.ROUND_CEILING)), 1 << bits)


class Sources:
    """What the proofs read from the tree."""

    def __init__(self, source_dir):
        folder = find_sources(source_dir)
        self.folder = folder
        self.cpp = read(os.path.join(folder, "exp10.cpp"))
        self.tables = sources.constants(read(os.path.join(folder, "exp10_tables.h")))
        self.consts = {}
        for name in sorted(os.listdir(folder)):
            if name.endswith((".h", ".cpp")) and name.startswith("exp10"):
                for key, value in sources.constants(read(os.path.join(folder, name))).items():
                    self.consts.setdefault(key, value)

    def statements(self, signature):
        return sources.function_statements(self.cpp, signature)


# ---- Sollya: the tables' roundings and the polynomials' errors ----

def sollya_tables_script(tb):
    """A Sollya script that prints MISMATCH for every table entry that is not the rounding its
    comment in the tables header states, then DONE."""
    lines = [
        "prec = 3000!;",
        "procedure check(name, computed, stated) {",
        "  if (computed != stated) then print(\"MISMATCH\", name);",
        "};",
    ]
    add = lines.append
    hi, lo = tb["kLog2Of10Fixed"]
    add(f'check("kLog2Of10Fixed", nearestint(log2(10) * 2^126), {hi} * 2^64 + {lo});')
    add(f'check("kA1", nearestint(log(2) / 128 * 2^71), {tb["kA1"]});')
    for n in range(2, len(tb["kA"])):
        add(f'check("kA[{n}]", nearestint((log(2) / 128)^{n} / {math.factorial(n)} * 2^80), {tb["kA"][n]});')
    for n in range(2):
        add(f'check("kA[{n}]", 0, {tb["kA"][n]});')
    rows = len(tb["kExp2Fixed"])
    for j, (h, l) in enumerate(tb["kExp2Fixed"]):
        add(f'check("kExp2Fixed[{j}]", nearestint(2^({j} / {rows}) * 2^127), {h} * 2^64 + {l});')
    add(f'check("kScaledLog2Of10", round(256 * log2(10), D, RN), {exact(tb["kScaledLog2Of10"])});')
    add(f'check("kShifter", 3 * 2^51, {exact(tb["kShifter"])});')
    s1, s2, s3 = (exact(tb[n]) for n in ("kStep1", "kStep2", "kStep3"))
    add("step = log10(2) / 256;")
    add(f'check("kStep1", round(step, 34, RN), {s1});')
    add(f'check("kStep2", round(step - {s1}, 34, RN), {s2});')
    add(f'check("kStep3", round(step - {s1} - {s2}, D, RN), {s3});')
    for n, c in enumerate(tb["kC"]):
        stated = "0" if n < 2 else f"round(log(10)^{n} / {math.factorial(n)}, D, RN)"
        add(f'check("kC[{n}]", {stated}, {exact(c)});')
    count = len(tb["kExp2Ln10"])
    for j, (t_hi, t_lo, a_hi, a_lo) in enumerate(tb["kExp2Ln10"]):
        t = f"2^({j} / {count})"
        add(f'check("kExp2Ln10[{j}][0]", round({t}, D, RN), {exact(t_hi)});')
        add(f'check("kExp2Ln10[{j}][1]", round({t} - {exact(t_hi)}, D, RN), {exact(t_lo)});')
        add(f'check("kExp2Ln10[{j}][2]", round({t} * log(10), 26, RN), {exact(a_hi)});')
        add(f'check("kExp2Ln10[{j}][3]", round({t} * log(10) - {exact(a_hi)}, D, RN), {exact(a_lo)});')
    limbs = tb["kConstLimbs"]
    for name, value, integer in (("kLog2Of10Fraction", "log2(10)", tb["kLog2Of10Integer"]),
                                 ("kLn2Fraction", "log(2)", 0)):
        whole = 0
        for limb in tb[name]:
            whole = (whole << 64) | limb
        add(f'check("{name}", floor(({value} - {integer}) * 2^{64 * limbs}), {whole});')
    add(f'check("kLog2Of10Integer", floor(log2(10)), {tb["kLog2Of10Integer"]});')
    for n, p in enumerate(tb["kPowersOfTen"]):
        add(f'check("kPowersOfTen[{n}]", round(10^{n}, D, RN), {exact(p)});')
    add('print("DONE");')
    return "\n".join(lines) + "\n"


def sollya_supnorm_script(tb, r_max):
    """Sup norms of each polynomial's approximation error, as dyadic upper bounds."""
    c = tb["kC"]
    double_poly = " + ".join(f"{exact(c[n])} * x^{n}" for n in range(2, len(c)))
    a = tb["kA"]
    integer_poly = f"{tb['kA1']} * 2^-71 * x + " + " + ".join(
        f"{a[n]} * 2^-80 * x^{n}" for n in range(2, len(a)))
    return "\n".join([
        "prec = 300!;",
        "display = dyadic!;",
        f"d = supnorm({double_poly}, 10^x - 1 - x * log(10), [-{r_max}; {r_max}], absolute, 2^-20);",
        'print("double", sup(d));',
        f"i = supnorm({integer_poly}, 2^(x / 128) - 1, [-2^-60; 1 + 2^-60], absolute, 2^-20);",
        'print("integer", sup(i));',
        'print("DONE");',
    ]) + "\n"


def run_sollya(script, work, name):
    path = os.path.join(work, name + ".sollya")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script)
    proc = subprocess.run(["sollya", path], capture_output=True, text=True, stdin=subprocess.DEVNULL)
    out = proc.stdout
    if "DONE" not in out.split():
        raise CheckFailed(f"sollya {path} did not finish:\n{out}{proc.stderr}")
    return out


def parse_dyadic(text):
    m = re.fullmatch(r"(-?\d+)(?:b(-?\d+))?", text.strip())
    if not m:
        raise CheckFailed(f"not a dyadic number: {text!r}")
    e = int(m.group(2) or 0)
    return Fraction(int(m.group(1))) * (Fraction(2) ** e)


def poly_difference(names, a="u", b="Ut"):
    """(P(a) - P(b)) / (a - b) for P = sum names[n-1] x^n, as a Gappa expression."""
    terms = []
    for n, name in enumerate(names, 1):
        parts = []
        for i in range(n):
            factors = [a] * i + [b] * (n - 1 - i)
            parts.append(" * ".join(factors) if factors else "1")
        terms.append(f"{name} * ({' + '.join(parts)})")
    return " + ".join(terms)


def mulhi(a, b):
    return (a * b) >> 64


def integer_path_y(tb, j, u):
    """The integer path's y (units of 2^-126) for row j and fraction u, in the code's integer
    steps: every step is non-decreasing in u and in the row, so row 127 at u = 2^64 - 1 gives
    the largest y."""
    a = tb["kA"]
    u2 = mulhi(u, u)
    b0 = a[2] + mulhi(a[3], u)
    b1 = a[4] + mulhi(a[5], u)
    b2 = a[6] + mulhi(a[7], u)
    b12 = b1 + mulhi(u2, b2)
    q = b0 + mulhi(u2, b12)
    s = tb["kA1"] + (mulhi(q, u) >> 9)
    p = mulhi(s, u)
    t_high, t_low = tb["kExp2Fixed"][j]
    tp = t_high * p + mulhi(t_low, p)
    t126 = (t_high << 63) | (t_low >> 1)
    return t126 + (tp >> 8)
