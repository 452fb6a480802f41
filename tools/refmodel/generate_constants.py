#!/usr/bin/env python3
"""Writes the bit patterns of the reference model's constants (vk38if_model.py) as a header
of the host kit, or checks that the committed header is what it writes. tests/constants_test.cpp
holds the library's constant table to it, and viscosity_with_pow.h forms its expected
viscosities from it.

  python3 tools/refmodel/generate_constants.py --out tools/host/model_constants.h
  python3 tools/refmodel/generate_constants.py --check tools/host/model_constants.h  # 1: differs

The bits come from Python's own reading of the decimals, struct's single-precision rounding
and Python's correctly rounded division, never from the library's literals.
"""

import argparse
import struct
import sys

import vk38if_model as model
from generate_vectors import first_difference

COMMAND = "python3 tools/refmodel/generate_constants.py --out tools/host/model_constants.h"

# C++ name, the model's values, what they are.
TABLES = [
    ("kMW", model.MW, "molar mass, g/mol"),
    ("kCPA", model.CPA, "Cp coefficient of T^0: single-precision values widened"),
    ("kCPB", model.CPB, "Cp coefficient of T^1"),
    ("kCPC", model.CPC, "Cp coefficient of T^2"),
    ("kCPD", model.CPD, "Cp coefficient of T^3"),
    ("kVISA", model.VISA, "viscosity constant A, K"),
    ("kVISB", model.VISB, "viscosity constant B, K"),
    ("kVISBReciprocal", tuple(1.0 / b for b in model.VISB), "1 / VISB, correctly rounded"),
    ("kTREF", (model.TREF,), "reference temperature, K: single-precision 273.15 widened"),
    ("kFactor", (model.FACTOR,), "the final factor 0.001"),
    ("kKINERT", (model.KINERT,), "slope of the inert loading relation: single 1e-10 widened"),
]


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def header():
    lines = [
        "// model_constants.h: the reference model's constants as bit patterns, each with the",
        "// double it stands for in shortest decimal and exact hex. Generated, do not edit:",
        f"//   {COMMAND}",
        "#ifndef VK38IF_TOOLS_MODEL_CONSTANTS_H",
        "#define VK38IF_TOOLS_MODEL_CONSTANTS_H",
        "",
        "#include <cstdint>",
        "",
        "namespace vk38if::model {",
    ]
    for name, values, meaning in TABLES:
        lines.append("")
        lines.append(f"// {meaning}")
        lines.append(f"inline constexpr std::uint64_t {name}[{len(values)}] = {{")
        for v in values:
            lines.append(f"    0x{bits(v):016X}u,  // {v!r} = {v.hex()}")
        lines.append("};")
    lines += ["", "}  // namespace vk38if::model", "", "#endif  // VK38IF_TOOLS_MODEL_CONSTANTS_H"]
    return "\n".join(lines) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    action = parser.add_mutually_exclusive_group(required=True)
    action.add_argument("--out", metavar="FILE", help="write the header to FILE")
    action.add_argument("--check", metavar="FILE",
                        help="regenerate and compare with FILE; exit 1 on a difference")
    args = parser.parse_args(argv)
    text = header()
    if args.out:
        with open(args.out, "w", encoding="ascii", newline="") as f:
            f.write(text)
        print(f"wrote {args.out}")
        return 0
    difference = first_difference(text, args.check)
    if difference:
        print(f"generate_constants: {difference}", file=sys.stderr)
        return 1
    print(f"{args.check}: unchanged")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
