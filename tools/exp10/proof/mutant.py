#!/usr/bin/env python3
"""Shows that the proof check catches a change it must catch: copies src/exp10/ (and the
headers of src/props/ it includes) into WORK, makes one change, runs check_proofs.py on the
copy and expects it to fail with the given reason.

  mutant.py SOURCE_DIR WORK CHANGE

CHANGE is one of:
table-entry        kExp2Ln10[100][3] (A_lo) one unit in the last place up: Sollya must refuse it.
margin             the double path's rounding-test bound 2^-71 instead of 2^-68: Gappa must fail.
claim              the double path's stated error bound 2^-70.5 instead of 2^-69.3, tighter than
                   what is proven (2^-69.99): Gappa must fail.
statement-order    two independent statements of the double path swapped: the guard must fail.
association        the double path's four small terms summed in another order, (t_lo + A_hi
                   r_rest) + (m_error + A_lo rs): the guard must fail.
lanes-association  the same change in the SSE2 lanes alone: the lanes' guard must fail.
lanes-avx2-association
                   the same change in the AVX2 lanes alone: the lanes' guard must fail.
certificate        the sources unchanged, but the reduction's certificate claims |k| <= 261,076
                   instead of 261,077 with the same proof steps: coqc must refuse it.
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
LEMMAS = {"table-entry": ["reduction"], "margin": ["error"], "claim": ["error"],
          "statement-order": ["reduction"], "association": ["reduction"],
          "lanes-association": ["reduction"], "lanes-avx2-association": ["reduction"],
          "certificate": ["reduction"]}


def mutate(folder, kind):
    if kind == "table-entry":
        path = os.path.join(folder, "exp10_tables.h")
        change = bump_last_place
        expect = r"MISMATCH kExp2Ln10\[100\]\[3\]"
    elif kind == "margin":
        path = os.path.join(folder, "exp10_paths.h")
        change = lambda t: t.replace("kDoublePathBound = 0x1p-68;", "kDoublePathBound = 0x1p-71;")
        expect = r"Gappa does not prove:\n  error "
    elif kind == "claim":
        path = os.path.join(folder, "exp10.cpp")
        change = lambda t: t.replace("Error below 2^-69.3 y", "Error below 2^-70.5 y")
        expect = r"Gappa does not prove:\n  error "
    elif kind == "association":
        path = os.path.join(folder, "exp10.cpp")
        change = lambda t: t.replace(
            "const double small_1 = t_lo + m_error;\n  const double small_2 = a_hi_rest + a_lo_r;",
            "const double small_1 = t_lo + a_hi_rest;\n  const double small_2 = m_error + a_lo_r;")
        expect = r"double_path\.model: statement \d+ differs"
    elif kind == "lanes-association":
        path = os.path.join(folder, "exp10_lanes.h")
        change = lambda t: t.replace(
            "small_1 = _mm_add_pd(t_lo, m_error);\n  const __m128d small_2 = _mm_add_pd(a_hi_rest, a_lo_r);",
            "small_1 = _mm_add_pd(t_lo, a_hi_rest);\n  const __m128d small_2 = _mm_add_pd(m_error, a_lo_r);")
        expect = r"\(the lanes, exp10_lanes\.h\): small_1: the scalar code computes t_lo \+ m_error"
    elif kind == "lanes-avx2-association":
        path = os.path.join(folder, "exp10_lanes_avx2.h")
        change = lambda t: t.replace(
            "small_1 = _mm256_add_pd(t_lo, m_error);\n  const __m256d small_2 = _mm256_add_pd(a_hi_rest, a_lo_r);",
            "small_1 = _mm256_add_pd(t_lo, a_hi_rest);\n  const __m256d small_2 = _mm256_add_pd(m_error, a_lo_r);")
        expect = (r"\(the lanes, exp10_lanes_avx2\.h\): small_1: the scalar code computes "
                  r"t_lo \+ m_error")
    elif kind == "certificate":
        return r"Coq does not accept:\n  reduction:"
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
    coq = ["--tamper-certificate"] if kind == "certificate" else ["--no-coq"]
    proc = subprocess.run(
        [sys.executable, "-B", os.path.join(HERE, "check_proofs.py"), "--source-dir", copy,
         "--work-dir", os.path.join(work, "proofs"), *coq, "--lemmas", *LEMMAS[kind]],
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
