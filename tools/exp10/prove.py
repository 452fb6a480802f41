#!/usr/bin/env python3
"""Checks the library's exp10 against a 320-bit oracle (mpmath), not in CI.

  python3 tools/exp10/prove.py --eval build/linux/bin/exp10_eval [--random N]
      [--viscosity N] [--search N] [--jobs J] [--hard-file hard.txt]
  python3 tools/exp10/prove.py --eval ... --ci-sample --hard-from hard.txt \
      > tests/exp10/oracle_cases.txt
  python3 tools/exp10/prove.py --eval ... --subnormal-sample N --hard K \
      >> tests/exp10/oracle_cases.txt

Input sets: random doubles over the whole input range (uniform on [-330, 309], log-uniform
magnitudes from 2^-64 to 2^9 of either sign, and raw bit patterns), exponents of the
viscosity's domain (T from 100 to 3000 K, formed in doubles as the library forms them), the
boundaries (overflow and underflow thresholds, the subnormal range, +-0, tiny |x|, integers,
the reduction's cut points) and the hardest cases found: inputs that the double and the
integer path leave undecided in a search over both ranges, ranked by the oracle's distance to a midpoint.

Every result is compared bit for bit with the oracle's rounding; the oracle's own value is
accepted only when an interval of 2^-300 relative around it rounds to one double (else it is
recomputed at 2000 bits). The first path's value (hi + lo) is also measured against the oracle:
its largest relative error must stay below the 2^-69 that its rounding test assumes.
"""
import argparse
import math
import multiprocessing
import os
import random
import struct
import subprocess
import sys
import time

try:
    import mpmath
    from mpmath import mpf
except ImportError:
    sys.exit("prove.py: needs mpmath (Debian: apt-get install python3-mpmath)")

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "refmodel"))
import vk38if_model  # noqa: E402

FAST_BOUND_LOG2 = -69.0


def bits(d):
    return struct.unpack("<Q", struct.pack("<d", d))[0]


def double(b):
    return struct.unpack("<d", struct.pack("<Q", b))[0]


def round_to_double(man, exp):
    """The double nearest to man * 2^exp (man > 0), ties to even, with subnormals and overflow."""
    e_top = exp + man.bit_length() - 1
    q = max(e_top - 52, -1074)
    if exp >= q:
        m = man << (exp - q)
    else:
        shift = q - exp
        m = man >> shift
        rem = man & ((1 << shift) - 1)
        half = 1 << (shift - 1)
        if rem > half or (rem == half and m & 1):
            m += 1
    if m == 0:
        return 0.0
    try:
        return math.ldexp(m, q)
    except OverflowError:
        return math.inf


def oracle(x):
    """(correctly rounded 10^x, the oracle's value as an mpf or None for special inputs).
    A NaN has no value to round: see quieted()."""
    if math.isnan(x):
        return math.nan, None
    if x > 400:
        return math.inf, None
    if x < -400:
        return 0.0, None
    if x == int(x) and x >= 0:
        n = 10 ** int(x)  # exact, and a midpoint for x = 23: rounded here in integers
        return round_to_double(n, 0), mpf(n)
    for prec in (320, 2000):
        mpmath.mp.prec = prec
        v = mpmath.power(10, mpf(x))
        lo = v * (1 - mpf(2) ** (20 - prec))
        hi = v * (1 + mpf(2) ** (20 - prec))
        a = round_to_double(*lo.man_exp)
        b = round_to_double(*hi.man_exp)
        if bits(a) == bits(b):
            return a, v
    raise RuntimeError(f"oracle undecided at 2000 bits for {x!r}")


QUIET_BIT = 1 << 51


def quieted(b):
    """The bits of 10^x for a NaN x of bits b: b with its quiet bit set, sign and payload kept,
    as every IEEE 754 operation returns a NaN operand (worked on bits: a float may lose a
    signalling NaN's payload on the way)."""
    return b | QUIET_BIT


# Quiet and signalling NaNs of both signs, with payloads.
NAN_BITS = (0x7FF8000000000000, 0xFFF8000000000000, 0x7FF0000000000001, 0xFFF0000000000001,
            0x7FF4000000000000, 0x7FFC0000DEADBEEF, 0xFFF7FFFFFFFFFFFF, 0x7FFFFFFFFFFFFFFF)

# The integer path's subnormal branch (results below 2^-1022, x below about -307.65), with the
# stretch just under the least normal, where the most fraction bits are kept, searched apart.
SUBNORMAL_RANGES = ((-307.75, -307.65), (-323.7, -307.65))


def midpoint_distance(v):
    """Distance of v to the nearest rounding midpoint, in units of the result's last place."""
    man, exp = v.man_exp
    e_top = exp + man.bit_length() - 1
    q = max(e_top - 52, -1074)
    scaled = v * mpf(2) ** (-q)
    frac = scaled - mpmath.floor(scaled)
    return abs(frac - mpf(0.5))


def check_rows(rows):
    """Worker: rows of driver output; returns (checked, misrounded rows, paths, max fast error)."""
    mpmath.mp.prec = 320
    bad = []
    paths = {}
    worst = -math.inf
    worst_x = None
    for line in rows:
        xb, rb, hb, lb, e, path = line.split()
        x = double(int(xb, 16))
        got = double(int(rb, 16))
        want, v = oracle(x)
        same = (math.isnan(got) and math.isnan(want)) or bits(got) == bits(want)
        if not same:
            bad.append(f"x={x!r} ({xb}) got {got!r} ({rb}) want {want!r} ({bits(want):016x})")
        paths[path] = paths.get(path, 0) + 1
        if path != "s" and v is not None and v != 0:
            mpmath.mp.prec = 320
            approx = (mpf(double(int(hb, 16))) + mpf(double(int(lb, 16)))) * mpf(2) ** int(e)
            err = abs(approx - v) / v
            if err > 0:
                le = math.log2(float(err))
                if le > worst:
                    worst, worst_x = le, x
    return len(rows), bad, paths, worst, worst_x


def run_driver(driver, xs):
    text = "".join(f"{bits(x):016x}\n" for x in xs)
    out = subprocess.run([driver], input=text, capture_output=True, text=True, check=True)
    return out.stdout.splitlines()


def random_inputs(n, rng):
    xs = []
    for i in range(n):
        kind = i % 10
        if kind < 5:
            xs.append(rng.uniform(-330.0, 309.0))
        elif kind < 9:
            mag = 2.0 ** rng.uniform(-64.0, 9.0)
            xs.append(mag if rng.random() < 0.5 else -mag)
        else:
            xs.append(double(rng.getrandbits(64)))
    return xs


def viscosity_inputs(n, rng):
    """n exponents: e = VISA * (1/T - 1/VISB), each step one double operation, as the library."""
    recip = [1.0 / b for b in vk38if_model.VISB]
    xs = []
    while len(xs) < n:
        t = rng.uniform(100.0, 3000.0)
        r = 1.0 / t
        for i in range(4):
            d = r - recip[i]
            xs.append(d * vk38if_model.VISA[i])
    return xs[:n]


def neighbours(x, count):
    """count doubles either side of x, and x."""
    b = bits(x)
    out = []
    for k in range(-count, count + 1):
        nb = b + k if x >= 0 else b - k
        out.append(double(nb))
    return out


def boundary_inputs():
    mpmath.mp.prec = 200
    xs = [0.0, -0.0, math.inf, -math.inf, math.nan, 5e-324, -5e-324, 2.0 ** -1022, 1e-300,
          2.0 ** -60, -(2.0 ** -60), 329.99, -329.99, 309.0, -330.0, 330.0]
    xs += [float(n) for n in range(-400, 401)]
    thresholds = [
        mpmath.log10(mpmath.mpf(2) ** 1024 * (1 - mpf(2) ** -54)),  # overflow
        mpmath.log10(mpmath.mpf(2) ** -1022),                        # least normal
        mpmath.log10(mpmath.mpf(2) ** -1074),                        # least subnormal
        mpmath.log10(mpmath.mpf(2) ** -1075),                        # half of it: to +0
        mpmath.log10(1 + mpf(2) ** -53),                             # 1 or next above
        mpmath.log10(1 - mpf(2) ** -54),                             # 1 or next below
        -mpmath.log10(1 + mpf(2) ** -53),
    ]
    for t in thresholds:
        xs += neighbours(float(t), 40)
    # Cut points of the reduction: 128 x log2(10) half an integer, and 2^-1022 scale edges.
    for k in list(range(-137600, 131200, 997)) + [-130944, -130816, 130944, 131071]:
        xs += neighbours(float((k + mpf(0.5)) / 128 / mpmath.log(10, 2)), 2)
    for j in range(-1080, -1015):
        xs += neighbours(float(j / mpmath.log(10, 2)), 3)
    # The double path's: 256 x log2(10) half an integer, and its range's ends |x| = 307, 2^-60.
    for k in list(range(-261000, 261000, 1009)) + [-255, -1, 0, 255]:
        xs += neighbours(float((k + mpf(0.5)) / 256 / mpmath.log(10, 2)), 2)
    for t in (307.0, -307.0, 2.0 ** -60, -(2.0 ** -60)):
        xs += neighbours(t, 5)
    return xs


def search_inputs(driver, n, jobs, ranges=((-330.0, 309.0), (-4.0, 4.0), (-1.0, 5.0), (-3.0, 1.5))):
    """Inputs that the double and the integer path leave undecided, from n random doubles over each range."""
    procs = []
    per = max(1, n // (len(ranges) * jobs))
    for ri, (lo, hi) in enumerate(ranges):
        for j in range(jobs):
            procs.append(subprocess.Popen(
                [driver, "--search", repr(lo), repr(hi), str(per), str(2 * (1000 * ri + j) + 1)],
                stdout=subprocess.PIPE, text=True))
    xs = []
    for p in procs:
        out, _ = p.communicate()
        xs += [double(int(line.split()[0], 16)) for line in out.splitlines()]
    return sorted(set(xs))


def vector_exponents(path):
    """(0.5 - |o|, e) for every exponent that the viscosity vectors list (columns e1..e4, o1..o4):
    the near-midpoint ones among them are hard cases too. Their own expected powers p(i) are not
    used: the oracle here decides."""
    rows = []
    if not os.path.exists(path):
        return rows
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.split()
            for i in range(4):
                e, o = fields[9 + i], fields[17 + i]
                if e != "-":
                    rows.append((0.5 - abs(double(int(o, 16))), double(int(e, 16))))
    return sorted(set(rows))


VECTORS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                       "vectors", "viscosity.txt")


def hardest(xs, count, jobs):
    """The count inputs whose 10^x lies closest to a midpoint, by the oracle."""
    with multiprocessing.Pool(jobs) as pool:
        dists = pool.map(_distance, xs, chunksize=256)
    ranked = sorted(zip(dists, xs))
    return [(d, x) for d, x in ranked[:count]]


def _distance(x):
    _, v = oracle(x)
    if v is None or v == 0:
        return 1.0
    mpmath.mp.prec = 2000
    v = mpmath.power(10, mpf(x))
    return float(midpoint_distance(v))


def check(driver, name, xs, jobs):
    start = time.time()
    rows = run_driver(driver, xs)
    chunks = [rows[i:i + 5000] for i in range(0, len(rows), 5000)]
    total, bad, paths, worst, worst_x = 0, [], {}, -math.inf, None
    with multiprocessing.Pool(jobs) as pool:
        for n, b, p, w, wx in pool.imap_unordered(check_rows, chunks):
            total += n
            bad += b
            for k, v in p.items():
                paths[k] = paths.get(k, 0) + v
            if w > worst:
                worst, worst_x = w, wx
    took = time.time() - start
    print(f"{name}: {total} inputs, {len(bad)} misrounded, paths {paths}, largest fast-path "
          f"error 2^{worst:.2f} (at x={worst_x!r}), {took:.0f} s", flush=True)
    for line in bad[:20]:
        print("  MISROUNDED " + line)
    if worst > FAST_BOUND_LOG2:
        print(f"  FAST-PATH BOUND EXCEEDED: 2^{worst:.2f} > 2^{FAST_BOUND_LOG2}")
        bad.append("bound")
    return len(bad)


def ci_sample(driver, jobs, hard):
    rng = random.Random(20261222)
    xs = random_inputs(2000, rng) + viscosity_inputs(1000, rng)
    xs += [x for _, x in hard]
    xs += [e for _, e in vector_exponents(VECTORS)[:100]]
    b = boundary_inputs()
    xs += b[:900] + b[900::7]
    print("# exp10 cases: x bits, correctly rounded 10^x bits (a 320-bit mpmath oracle).")
    print("# Generated by: python3 tools/exp10/prove.py --eval "
          "build/linux/bin/exp10_eval --ci-sample --hard-from hard.txt > "
          "tests/exp10/oracle_cases.txt")
    print("# where hard.txt is the --hard-file of a proof run (see docs/exp10.md).")
    print("# Random doubles, viscosity exponents, boundaries, the hardest cases found and the 100")
    print("# exponents of tests/vectors/viscosity.txt nearest a midpoint.")
    for x in xs:
        want, _ = oracle(x)
        print(f"{bits(x):016x} {bits(want):016x}")


def subnormal_and_nan_sample(driver, n, count, jobs):
    """Rows appended to the oracle cases: the NaNs of NAN_BITS, and the count inputs of the
    subnormal branch nearest to a midpoint among those that the integer path leaves undecided
    in n random doubles over each of SUBNORMAL_RANGES."""
    found = search_inputs(driver, n, jobs, SUBNORMAL_RANGES)
    hard = hardest(found, count, jobs)
    print(f"# Appended by: python3 tools/exp10/prove.py --eval build/linux/bin/exp10_eval "
          f"--subnormal-sample {n} --hard {count} >> tests/exp10/oracle_cases.txt")
    print("# NaNs, quiet and signalling, of both signs: the input with its quiet bit set.")
    for b in NAN_BITS:
        print(f"{b:016x} {quieted(b):016x}")
    print(f"# The {len(hard)} inputs of the subnormal branch nearest a midpoint, of the "
          f"{len(found)} that the integer path left undecided in {n} random doubles over each of "
          + ", ".join(f"[{lo}, {hi})" for lo, hi in SUBNORMAL_RANGES) + ".")
    for _, x in hard:
        want, _ = oracle(x)
        print(f"{bits(x):016x} {bits(want):016x}")


def main():
    parser = argparse.ArgumentParser(description="Proof run of exp10 against a 320-bit oracle")
    parser.add_argument("--eval", required=True, help="the exp10_eval driver")
    parser.add_argument("--random", type=int, default=10_000_000)
    parser.add_argument("--viscosity", type=int, default=1_000_000)
    parser.add_argument("--search", type=int, default=400_000_000,
                        help="random doubles searched for fast-path-undecided inputs")
    parser.add_argument("--hard", type=int, default=300, help="hardest cases kept")
    parser.add_argument("--jobs", type=int, default=max(1, min(10, (os.cpu_count() or 2) - 2)))
    parser.add_argument("--ci-sample", action="store_true")
    parser.add_argument("--hard-file", help="write the hardest cases found to this file")
    parser.add_argument("--hard-from", help="--ci-sample: take the hardest cases from this file "
                                            "(a --hard-file of an earlier run) and search none")
    parser.add_argument("--subnormal-sample", type=int, metavar="N",
                        help="print the NaN rows and the --hard inputs of the subnormal branch "
                             "nearest a midpoint, from N random doubles over each of its ranges")
    args = parser.parse_args()

    if args.subnormal_sample:
        subnormal_and_nan_sample(args.eval, args.subnormal_sample, args.hard, args.jobs)
        return 0

    if args.ci_sample and args.hard_from:
        with open(args.hard_from, encoding="utf-8") as f:
            hard = [(float(line.split()[2]), double(int(line.split()[0], 16))) for line in f]
        ci_sample(args.eval, args.jobs, hard[:150])
        return 0
    start = time.time()
    found = search_inputs(args.eval, args.search, args.jobs)
    hard = hardest(found, args.hard, args.jobs)
    if args.hard_file:
        with open(args.hard_file, "w", encoding="utf-8") as f:
            for d, x in hard:
                f.write(f"{bits(x):016x} {x!r} {d:.3e}\n")
    if args.ci_sample:
        ci_sample(args.eval, args.jobs, hard[:150])
        return 0
    print(f"search: {args.search} random doubles, {len(found)} left undecided by the double or the integer path; "
          f"closest to a midpoint: {hard[0][0]:.3e} ulp (x={hard[0][1]!r}), "
          f"{time.time() - start:.0f} s", flush=True)

    rng = random.Random(1)
    failures = 0
    failures += check(args.eval, "hardest", [x for _, x in hard] + found, args.jobs)
    failures += check(args.eval, "vector exponents",
                      [e for _, e in vector_exponents(VECTORS)], args.jobs)
    failures += check(args.eval, "boundaries", boundary_inputs(), args.jobs)
    failures += check(args.eval, "viscosity", viscosity_inputs(args.viscosity, rng), args.jobs)
    failures += check(args.eval, "random", random_inputs(args.random, rng), args.jobs)
    print(f"total {time.time() - start:.0f} s: "
          + ("zero misroundings" if failures == 0 else f"{failures} FAILURES"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
