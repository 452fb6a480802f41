#!/usr/bin/env python3
"""Shows that the proof check catches a change it must catch: copies src/exp10/ (and the
headers of src/props/ it includes) into WORK, makes one change, runs check_proofs.py on the
copy and expects it to fail with the given reason.

  mutant.py SOURCE_DIR WORK table-entry | margin | statement-order

table-entry      kExp2Ln10[100][3] (A_lo) one unit in the last place up: Sollya must refuse it.
margin           the double path's rounding-test bound 2^-71 instead of 2^-68: Gappa must fail.
statement-order  two independent statements of the double path swapped: the guard must fail.
"""
import math
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def bump_last_place(text):
    """kExp2Ln10[100][3] one unit in the last place away from zero."""
    rows = text[text.index("kExp2Ln10[256][4] = {"):]
    row = rows.splitlines()[1 + 100]
    field = re.findall(r"-?0x[0-9a-f.]+p[-+]\d+", row)[3]
    value = float.fromhex(field)
    bumped = float.hex(value + math.copysign(math.ulp(value), value))
    return text.replace(row, row.replace(field, bumped), 1)


# The lemmas each change must break (the others are not run, to keep the test short).
LEMMAS = {"table-entry": ["reduction"], "margin": ["error"], "statement-order": ["reduction"]}


def mutate(folder, kind):
    if kind == "table-entry":
        path = os.path.join(folder, "exp10_tables.h")
        change = bump_last_place
        expect = r"MISMATCH kExp2Ln10\[100\]\[3\]"
    elif kind == "margin":
        path = os.path.join(folder, "exp10_paths.h")
        change = lambda t: t.replace("kDoublePathBound = 0x1p-68;", "kDoublePathBound = 0x1p-71;")
        expect = r"Gappa does not prove:\n  error "
    elif kind == "statement-order":
        path = os.path.join(folder, "exp10.cpp")
        first = "  const double k2 = kd * tb::kStep2;\n"
        second = "  const double k3 = kd * tb::kStep3;\n"
        change = lambda t: t.replace(first + second, second + first)
        expect = r"double_path\.model: statement \d+ differs"
    else:
        sys.exit(f"mutant.py: unknown change {kind}")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    changed = change(text)
    if changed == text:
        sys.exit(f"mutant.py: {kind}: nothing to change in {path} (update mutant.py)")
    with open(path, "w", encoding="utf-8") as f:
        f.write(changed)
    return expect


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source_dir, work, kind = sys.argv[1:]
    copy = os.path.join(work, "tree")
    shutil.rmtree(copy, ignore_errors=True)
    for sub in ("src/exp10", "src/props"):
        shutil.copytree(os.path.join(source_dir, sub), os.path.join(copy, sub))
    expect = mutate(os.path.join(copy, "src/exp10"), kind)
    proc = subprocess.run(
        [sys.executable, "-B", os.path.join(HERE, "check_proofs.py"), "--source-dir", copy,
         "--work-dir", os.path.join(work, "proofs"), "--no-coq", "--lemmas", *LEMMAS[kind]],
        capture_output=True, text=True)
    output = proc.stdout + proc.stderr
    if proc.returncode == 2:
        print(output, end="")
        return 2  # the tools are missing: a failure, not a pass
    if proc.returncode == 0:
        print(output + f"mutant.py: {kind}: the check passed a tree it must refuse")
        return 1
    if not re.search(expect, output):
        print(output + f"mutant.py: {kind}: the check failed, but not as expected ({expect})")
        return 1
    print(f"mutant.py: {kind}: refused as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
