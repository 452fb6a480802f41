"""The proof tool's evaluator (tools/exp10/exp10_eval) on the oracle cases: each line it prints
must carry the oracle's result, and the first path's value y 2^e as the proof reads it: y =
hi + lo with hi the leading part, in [1, 2) but for the double path's row j = 0 with a
negative remainder r, where y = 10^r lies just below 1 (down to 2^(-1/512), about 0.99865,
and hi a little under y: above 0.998 then); and y 2^e within
one ulp of the result (the path's value is within 2^-69 of 10^x). The cases must reach the
double, the integer and the accurate path.

  python3 eval_check.py EXP10_EVAL ORACLE_CASES
"""
import math
import struct
import subprocess
import sys
from fractions import Fraction


def double(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def ulp(r):
    """The gap from |r| to the next double away from zero (2^-1074 among subnormals)."""
    return Fraction(math.ulp(r)) if r != 0.0 else Fraction(2) ** -1074


def main(driver, cases):
    rows = []
    with open(cases, encoding="ascii") as f:
        for line in f:
            if not line.startswith("#") and line.strip():
                xb, rb = line.split()[:2]
                rows.append((xb, rb))
    out = subprocess.run([driver], input="".join(x + "\n" for x, _ in rows), text=True,
                         stdout=subprocess.PIPE, check=True).stdout.splitlines()
    if len(out) != len(rows):
        sys.exit(f"{driver}: {len(out)} lines for {len(rows)} inputs")
    wrong = []
    paths = set()
    for (xb, want), line in zip(rows, out):
        x_bits, r_bits, hi_bits, lo_bits, e, path = line.split()
        if int(x_bits, 16) != int(xb, 16) or int(r_bits, 16) != int(want, 16):
            wrong.append(f"{line}: the oracle has {want} for {xb}")
            continue
        if path == "s":
            continue
        paths.add(path[0])
        hi, lo, r = double(int(hi_bits, 16)), double(int(lo_bits, 16)), double(int(r_bits, 16))
        if not (1.0 <= hi < 2.0 or (path == "d" and 0.998 < hi < 1.0)):
            wrong.append(f"{line}: hi = {hi!r} is not in [1, 2)")
        elif math.isfinite(r):
            value = (Fraction(hi) + Fraction(lo)) * Fraction(2) ** int(e)
            if abs(value - Fraction(r)) > ulp(r):
                wrong.append(f"{line}: (hi + lo) 2^e = {float(value)!r} is not within an ulp "
                             f"of the result {r!r}")
    for p in "dfa":
        if p not in paths:
            wrong.append(f"no case reaches path {p}")
    for w in wrong[:20]:
        print(w)
    print(f"{len(rows)} cases through {driver}: {len(wrong)} wrong")
    return 1 if wrong else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
