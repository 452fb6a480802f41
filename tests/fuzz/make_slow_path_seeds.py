#!/usr/bin/env python3
"""Writes seed inputs for the fuzzer of the exact build (tests/fuzz/slow_path_seeds/): viscosity
calls at temperatures where one of the four exponents is a hard case of the library's 10^x, one
that neither the double path nor the integer path decides, so that the call reaches the
accurate path. Random mutation from the common corpus finds such a temperature only rarely.

  python3 tests/fuzz/make_slow_path_seeds.py --eval build/linux/bin/exp10_eval [--count 12]

The temperatures come from a fixed seed; the exponents are formed by the reference model
(tools/refmodel/vk38if_model.py) as the routine forms them, and exp10_eval (tools/exp10) names
the path that decides each. Each seed is laid out as frame_fuzzer.cpp reads it through
FuzzedDataProvider, which takes every value from the end of the input: routine 3 (viscosity),
NC = 4, XIN = (T, z1..z4), IPXIN = (1, -, 2), YOUT of one element. Existing seeds are removed
first; each file is named by the SHA-1 of its bytes, as libFuzzer names corpus files.
"""
import argparse
import hashlib
import os
import random
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "refmodel"))
import vk38if_model as model  # noqa: E402

OUT = os.path.join(HERE, "slow_path_seeds")
Z = (0.12, 0.10, 0.75, 0.03)


def bits(d):
    return struct.unpack("<Q", struct.pack("<d", d))[0]


def encode(t, z):
    """The fuzzer input for a viscosity call with NC = 4 at T = t, z = z(1..4)."""
    values = []  # (value, bytes), in the order frame_fuzzer.cpp consumes them

    def take(value, size):
        values.append(value.to_bytes(size, "big"))  # the first byte taken is the most significant

    take(3, 1)           # routine: 3 % 4 = viscosity
    take(1, 1)           # ConsumeBool: true, a small count follows
    take(6, 1)           # NC = -2 + 6 % 10 = 4
    take(0, 1)           # ld = 2 (unused here)
    take(1, 1)           # XIN length = 4 + 1 % 9 = 5
    take(0, 1)           # IPXIN(1) = 1 + 0 % 5: T at XIN(1)
    take(0, 8)           # IPXIN(2): never read
    take(1, 1)           # IPXIN(3) = 1 + 1 % 2: z at XIN(2..5)
    take(0, 24)          # IIN(1..3); IIN(1) becomes NC
    take(0, 8)           # NOUT: not read by this routine
    take(0, 1)           # YOUT length = 1 + 0 % 5 (IPYOUT = 1 takes no byte)
    take(0, 8)           # ISTAT before the call
    take(0, 16)          # the 8th and 11th arguments
    for x in (t,) + tuple(z):
        take(bits(x), 8)
    consumed = b"".join(values)
    return consumed[::-1]  # read from the end


def slow_temperatures(driver, count, rng):
    found = []
    while len(found) < count:
        ts = [round(rng.uniform(150.0, 2500.0), rng.choice((2, 3, 17))) for _ in range(200000)]
        exponents = [(t, e) for t in ts for e in model.viscosity_exponents(4, t)]
        out = subprocess.run([driver], input="".join("%016x\n" % bits(e) for _, e in exponents),
                             text=True, stdout=subprocess.PIPE, check=True).stdout.split("\n")
        for (t, _), line in zip(exponents, out):
            if line.split()[5].startswith("a") and t not in found:
                found.append(t)
    return found[:count]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--eval", required=True, help="tools/exp10's exp10_eval")
    parser.add_argument("--count", type=int, default=12)
    args = parser.parse_args(argv)
    rng = random.Random(38)
    temperatures = slow_temperatures(args.eval, args.count, rng)
    os.makedirs(OUT, exist_ok=True)
    for name in os.listdir(OUT):
        os.remove(os.path.join(OUT, name))
    for t in temperatures:
        data = encode(t, Z)
        with open(os.path.join(OUT, hashlib.sha1(data).hexdigest()), "wb") as f:
            f.write(data)
        print(f"T = {t!r} ({t.hex()})")
    print(f"wrote {len(temperatures)} seeds to {OUT}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
