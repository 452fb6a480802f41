#!/usr/bin/env python3
"""`check --json` and `eval --json` read by Python's json module, for a passing and a failing
library, from folders whose names are not ASCII; and the library loaded is the file named.

  reports_and_paths.py --tool PROGRAM [--emulator WINE_RUN|QEMU_RUN] --library GOOD --flipped-enthalpy LIB
                       --flipped-molar-mass LIB --vectors DIR

Expected values are worked results (tools/host/worked_results.h), written here as decimals and
turned into bits by Python, not taken from the tool.
"""
import argparse
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

NON_ASCII = "Прогон 試験"


def bits(x):
    return "%016X" % struct.unpack("<Q", struct.pack("<d", x))[0]


def ulp_distance(a, b):
    """Doubles between a and b on the line of all doubles ordered by value."""
    def key(x):
        u = struct.unpack("<Q", struct.pack("<d", x))[0]
        return (~u & (2**64 - 1)) if u >> 63 else u | (1 << 63)
    return abs(key(a) - key(b))


def flipped(x):
    return "%016X" % (struct.unpack("<Q", struct.pack("<d", x))[0] ^ 1)


# Worked results, copied from tools/host/worked_results.h (tenths, equal_quarters_298).
TENTHS_M = 29.2075                  # molar mass, z = 0.1 0.2 0.3 0.4
QUARTERS_298_H = 0.808596703932835  # enthalpy at 298.15 K, z = 0.25 x 4


def run(a, args, cwd):
    p = subprocess.run(a.emulator + args, cwd=cwd, capture_output=True, timeout=120)
    return p.returncode, p.stdout, p.stderr.decode("utf-8", "replace")


def parsed(stdout):
    # Strict: the report must be valid UTF-8 and valid JSON.
    return json.loads(stdout.decode("utf-8"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--library", required=True)
    parser.add_argument("--flipped-enthalpy", required=True)
    parser.add_argument("--flipped-molar-mass", required=True)
    parser.add_argument("--sign-flipped-molar-mass", required=True)
    parser.add_argument("--vectors", required=True)
    parser.add_argument("--sanitized", action="store_true")  # accepted; nothing differs
    parser.add_argument("--thread-sanitizer", action="store_true")  # accepted; nothing differs
    a = parser.parse_args()
    a.emulator = [a.emulator] if a.emulator else []
    windows = a.tool.endswith(".exe")
    work = tempfile.mkdtemp(prefix="vk38if-paths-")
    # An install tree in a folder named outside any code page: bin/ with the tool and the
    # library, share/vk38if/vectors beside it.
    root = os.path.join(work, NON_ASCII)
    os.makedirs(os.path.join(root, "bin"))
    shutil.copytree(a.vectors, os.path.join(root, "share", "vk38if", "vectors"))
    tool = os.path.join(root, "bin", os.path.basename(a.tool))
    shutil.copy(a.tool, tool)
    shutil.copy(a.library, os.path.join(root, "bin", os.path.basename(a.library)))
    # Flipped builds under the library's own file name, in folders of their own.
    flipped_dirs = {}
    for key, lib in (("enthalpy", a.flipped_enthalpy), ("molar_mass", a.flipped_molar_mass)):
        d = os.path.join(work, NON_ASCII + " " + key)
        os.mkdir(d)
        shutil.copy(lib, os.path.join(d, os.path.basename(a.library)))
        flipped_dirs[key] = d
    name = os.path.basename(a.library)
    failures = []
    checked = []

    def expect(what, ok, detail=""):
        print(("ok   " if ok else "FAIL ") + what + ("" if ok else ": " + detail))
        checked.append(what)
        if not ok:
            failures.append(what)

    # 1. check --json of the installed tree, passing: the paths keep their characters.
    rc, out, err = run(a, [tool, "check", "--json"], work)
    try:
        j = parsed(out)
        expect("check --json passes from the non-ASCII tree",
               rc == 0 and j["passed"] is True and j["mismatches"] == 0 and isinstance(j["case_runs"], int)
               and NON_ASCII in j["library"] and NON_ASCII in j["vectors"]["directory"]
               and all(f["read"] and isinstance(f["rows"], int) for f in j["vectors"]["files"])
               and all(r["worst_ulp"] == 0 and isinstance(r["cases"], int) for p in j["passes"] for r in p["routines"]),
               f"rc {rc}, {err} {out[:400]!r}")
    except (ValueError, KeyError) as e:
        expect("check --json passes from the non-ASCII tree", False, f"{e}: {out[:400]!r} {err}")

    # 2. check --json of a library one bit off in the enthalpy: the first failure by fields.
    rc, out, err = run(a, [tool, "check", "--json", "--library",
                           os.path.join(flipped_dirs["enthalpy"], name)], work)
    try:
        j = parsed(out)
        f = j["failures"][0]
        expect("check --json of a flipped enthalpy names the case with bits and value",
               rc == 1 and j["passed"] is False and f["routine"] == "VK38IF_PUGENTHM"
               and f["case"] == "equal_quarters_298" and f["element"] == "YOUT(3)"
               and f["expected"] == {"bits": bits(QUARTERS_298_H), "value": QUARTERS_298_H}
               and f["actual"]["bits"] == flipped(QUARTERS_298_H) and f["ulp"] == 1
               and f["inputs"]["T"] == {"bits": bits(298.15), "value": 298.15} and f["inputs"]["NC"] == 4
               and [z["value"] for z in f["inputs"]["z"]] == [0.25] * 4
               and NON_ASCII in j["library"],
               json.dumps(j.get("failures", [])[:1], ensure_ascii=False))
    except (ValueError, KeyError, IndexError) as e:
        expect("check --json of a flipped enthalpy", False, f"{e}: {out[:400]!r} {err}")

    # 2b. A distance beyond 2^53 is a decimal string, exact where a JSON number would not be.
    rc, out, err = run(a, [tool, "check", "--json", "--library", a.sign_flipped_molar_mass], work)
    try:
        j = parsed(out)
        f = j["failures"][0]
        far = str(ulp_distance(TENTHS_M, -TENTHS_M))
        expect("a distance above 2^53 is a decimal string",
               rc == 1 and f["case"] == "tenths" and f["ulp"] == far
               and f["actual"] == {"bits": bits(-TENTHS_M), "value": -TENTHS_M}
               and isinstance(j["passes"][0]["routines"][0]["worst_ulp"], str)
               and int(j["passes"][0]["routines"][0]["worst_ulp"]) >= int(far),
               json.dumps(j.get("failures", [])[:1]))
    except (ValueError, KeyError, IndexError) as e:
        expect("a distance above 2^53 is a decimal string", False, f"{e}: {out[:400]!r} {err}")

    # 3. eval --json, passing and failing; a NaN input gives a NaN with its value as a string.
    for label, lib, want in (("good", os.path.join(root, "bin", name), bits(TENTHS_M)),
                             ("flipped", os.path.join(flipped_dirs["molar_mass"], name), flipped(TENTHS_M))):
        rc, out, err = run(a, [tool, "eval", "molar-mass", "--z", "0.1,0.2,0.3,0.4", "--json",
                               "--library", lib], work)
        try:
            j = parsed(out)
            expect(f"eval --json, {label} library",
                   rc == 0 and j["routine"] == "VK38IF_PUAVMOLW" and j["outputs"][0]["bits"] == want
                   and (label != "good" or j["outputs"][0]["value"] == TENTHS_M)
                   and j["inputs"]["NC"] == 4 and j["inputs"]["z"][1] == {"bits": bits(0.2), "value": 0.2}
                   and j["istat"] == 1 and NON_ASCII in j["library"],
                   f"rc {rc}, {out[:400]!r} {err}")
        except (ValueError, KeyError, IndexError) as e:
            expect(f"eval --json, {label} library", False, f"{e}: {out[:400]!r} {err}")
    rc, out, err = run(a, [tool, "eval", "molar-mass", "--z", "nan", "--json"], work)
    try:
        j = parsed(out)
        expect("eval --json writes NaN as a string value",
               rc == 0 and re.fullmatch(r"-?nan", j["outputs"][0]["value"]) is not None,
               f"{out[:300]!r}")
    except (ValueError, KeyError, IndexError) as e:
        expect("eval --json writes NaN as a string value", False, f"{e}: {out[:300]!r} {err}")

    # 3b. A library that does not load: one line on stderr naming the full path in UTF-8, and
    # a report that claims nothing of what did not run.
    missing = os.path.join(root, "missing", name)
    rc, out, err = run(a, [tool, "check", "--json", "--library", missing], work)
    try:
        j = parsed(out)
        expect("check --json of a library that does not load claims nothing, and says why on stderr",
               rc == 1 and j["loaded"] is False and j["passed"] is False and j["load_error"] == "does not exist"
               and NON_ASCII in j["library"] and j["passes"] == []
               and all(j[k] is None for k in ("pow_correctly_rounded", "own_power_of_ten", "mismatches",
                                              "missing_names", "ordinals", "library_version"))
               and re.fullmatch(r"vk38if check: cannot load [^\n]*" + re.escape(NON_ASCII) + r"[\\/]missing[\\/]"
                                + re.escape(name) + r": does not exist\n", err.replace("\r", "")) is not None,
               f"rc {rc}, {out[-400:]!r} {err!r}")
    except (ValueError, KeyError) as e:
        expect("check --json of a library that does not load", False, f"{e}: {out[:400]!r} {err}")

    # 4. The file named is the file loaded: a flipped library in the working directory, under
    # the name of the good one that sits beside the tool, fails the check.
    rc, out, err = run(a, [tool, "check", "--library", name], flipped_dirs["enthalpy"])
    text = out.decode("utf-8", "replace").replace("\r", "")
    expect("--library NAME loads the file in the working directory, not the one beside the tool",
           rc == 1 and re.search(r"^library +[^\n]*" + re.escape(NON_ASCII + " enthalpy") + r"[\\/]" + re.escape(name) + "\n", text, re.M)
           and "\nFAIL VK38IF_PUGENTHM equal_quarters_298 (worked result)" in text,
           f"rc {rc}\n{text[:800]}{err}")

    # 5. On Linux a path that is not UTF-8 still gives valid JSON, with U+FFFD for the bad byte.
    if not windows:
        odd = os.path.join(work.encode(), b"bad-\xff-name")
        os.mkdir(odd)
        shutil.copy(a.library.encode(), os.path.join(odd, name.encode()))
        p = subprocess.run([e.encode() for e in a.emulator]
                           + [tool.encode(), b"check", b"--json", b"--library", os.path.join(odd, name.encode())],
                           capture_output=True, timeout=120)
        try:
            j = parsed(p.stdout)
            expect("a file name that is not UTF-8 gives valid JSON with U+FFFD",
                   p.returncode == 0 and "bad-\ufffd-name" in j["library"], f"{p.stdout[:300]!r}")
        except ValueError as e:
            expect("a file name that is not UTF-8 gives valid JSON with U+FFFD", False, f"{e}: {p.stdout[:300]!r}")

    shutil.rmtree(work, ignore_errors=True)
    print(f"reports_and_paths: {len(checked) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
