"""check_declarations.py: the declarations of the four routines in the bindings against
include/vk38if.h, so that they cannot drift: the same routines, each with the header's
argument names in the header's order, and each argument of a type that passes what the header
declares (a 64-bit integer where it has int64_t, an array or reference where it has a
pointer, an output array marked to be copied back); and a VBA module with Windows line ends.

    python3 check_declarations.py include/vk38if.h bindings/csharp/Vk38if.cs \
        bindings/vba/vk38if.bas docs/csharp.md

.cs files hold C# DllImport declarations, .bas files VBA Declare statements, .md files the
VB.NET declarations of their ```vbnet blocks. Prints each difference and exits 1 if any.

For the VBA module, also what a cell shows for a result that is not finite, which no test can
run here (no VBA host): every result reaches the cell through CellValue, whose tests of the
bits, taken from the module and applied here to the bits of finite doubles, infinities and
NaNs (struct, math.isinf, math.isnan), must give the number, #NUM! (CVErr 2036, Excel's
xlErrNum) for an infinity and #N/A (2042, xlErrNA) for a NaN. And what it shows when a routine
stores a status other than 1: CallRoutine tests ISTAT after the routines' calls and returns
#VALUE! (CVErr 2015, xlErrValue) for any other value, and no result reaches a cell but through
Succeeded's test of that outcome.
"""

import math
import re
import struct
import sys

# What each C parameter type may be passed as, in the kinds that the parsers below give.
ALLOWED = {
    "const double *": {"double array", "double ref"},
    "double *": {"double array copied back", "double ref"},
    "const int64_t *": {"int64 array", "int64 ref"},
    "int64_t *": {"int64 ref", "int64 array copied back"},
    "const void *": {"pointer"},
}


def header_routines(text):
    """{routine: [(name, C type)]} of the VK38IF_API declarations."""
    routines = {}
    for name, params in re.findall(r"VK38IF_API\s+void\s+(VK38IF_\w+)\s*\((.*?)\);", text, re.S):
        arguments = []
        for param in params.split(","):
            m = re.fullmatch(r"\s*(const\s+)?(double|int64_t|void)\s*\*\s*(\w+)\s*", param)
            if not m:
                raise SystemExit(f"vk38if.h: {name}: cannot read the parameter '{param.strip()}'")
            arguments.append((m.group(3), f"{m.group(1) or ''}{m.group(2)} *"))
        routines[name] = arguments
    return routines


def csharp_kind(param):
    """(name, kind) of one C# parameter: [In, Out] double[] YOUT, ref long NOUT, IntPtr ARG8."""
    copied_back = re.search(r"\[[^\]]*\bOut\b[^\]]*\]", param) is not None
    words = re.sub(r"\[[^\]]+\]", " ", param).split()  # attributes, not the [] of an array
    name = words[-1]
    declared = " ".join(words[:-1])
    kinds = {"double[]": "double array", "ref double": "double ref", "long[]": "int64 array",
             "ref long": "int64 ref", "IntPtr": "pointer"}
    kind = kinds.get(declared, declared)
    if kind.endswith("array") and copied_back:
        kind += " copied back"
    return name, kind


def csharp_routines(text):
    routines = {}
    if not re.search(r'const\s+string\s+Library\s*=\s*"vk38if"\s*;', text):
        raise SystemExit('the C# declarations do not name the library "vk38if" (const string Library)')
    pattern = r"\[DllImport\(([^\]]*)\)\]\s*public\s+static\s+extern\s+void\s+(\w+)\s*\((.*?)\);"
    for attribute, name, params in re.findall(pattern, text, re.S):
        if not attribute.startswith("Library") or "EntryPoint" in attribute:
            raise SystemExit(f"C#: {name} is imported from '{attribute}', not by its name from Library")
        # Split at the commas outside [In, Out].
        routines[name] = [csharp_kind(p) for p in re.split(r",(?![^\[]*\])", params)]
    return routines


def vba_routines(text):
    text = re.sub(r" _\n\s*", " ", text)  # line continuations
    routines = {}
    for line in text.splitlines():
        if re.match(r"\s*((Public|Private)\s+)?Declare\s+(?!PtrSafe\b)", line):
            raise SystemExit(f"VBA: a Declare without PtrSafe, which 64-bit Office refuses: {line.strip()}")
        m = re.search(r'\bDeclare\s+PtrSafe\s+(Sub|Function)\s+(VK38IF_\w+)\s+Lib\s+"([^"]*)"\s*\((.*)\)', line)
        if not m:
            continue
        kind, name, library, params = m.groups()
        if kind != "Sub" or library != "vk38if.dll":
            raise SystemExit(f'VBA: {name} must be a Sub from Lib "vk38if.dll", not a {kind} from "{library}"')
        kinds = {("ByRef", "Double"): "double ref", ("ByRef", "LongLong"): "int64 ref",
                 ("ByVal", "LongPtr"): "pointer"}
        arguments = []
        for param in params.split(","):
            p = re.fullmatch(r"\s*(ByRef|ByVal)?\s*(\w+)\s+As\s+(\w+)\s*", param)
            if not p:
                raise SystemExit(f"VBA: {name}: cannot read the parameter '{param.strip()}'")
            passing = p.group(1) or "ByRef"  # VBA's default
            arguments.append((p.group(2), kinds.get((passing, p.group(3)), f"{passing} As {p.group(3)}")))
        routines[name] = arguments
    return routines


def vbnet_routines(text):
    code = "\n".join(re.findall(r"```vbnet\n(.*?)```", text, re.S))
    code = re.sub(r"\s_\n\s*", " ", code)
    routines = {}
    pattern = r'<DllImport\(([^>]*)\)>\s*Public\s+Shared\s+Sub\s+(\w+)\s*\((.*?)\)\s*\n\s*End Sub'
    for attribute, name, params in re.findall(pattern, code, re.S):
        if not attribute.startswith('"vk38if"') or "EntryPoint" in attribute:
            raise SystemExit(f'VB.NET: {name} is imported from \'{attribute}\', not by its name from "vk38if"')
        kinds = {("ByVal", "Double()"): "double array", ("ByRef", "Double"): "double ref",
                 ("ByVal", "Long()"): "int64 array", ("ByRef", "Long"): "int64 ref",
                 ("ByVal", "IntPtr"): "pointer"}
        arguments = []
        for param in re.split(r",(?![^<]*>)", params):
            copied_back = re.search(r"<[^>]*\bOut\b[^>]*>", param) is not None
            p = re.fullmatch(r"\s*(ByRef|ByVal)?\s*(\w+)\s+As\s+([\w()]+)\s*", re.sub(r"<[^>]*>", " ", param))
            if not p:
                raise SystemExit(f"VB.NET: {name}: cannot read the parameter '{param.strip()}'")
            passing = p.group(1) or "ByVal"  # VB.NET's default
            kind = kinds.get((passing, p.group(3)), f"{passing} As {p.group(3)}")
            if kind.endswith("array") and copied_back:
                kind += " copied back"
            arguments.append((p.group(2), kind))
        routines[name] = arguments
    return routines


# Doubles of every class, as bits: each must show as the number, #NUM! or #N/A.
CELL_CASES = [0.0, -0.0, 1.0, -2.5, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
              -1.7976931348623157e308, math.inf, -math.inf]
CELL_CASE_BITS = ([struct.unpack("<q", struct.pack("<d", x))[0] for x in CELL_CASES] +
                  [0x7FF8000000000000, 0x7FF0000000000001,
                   0x7FFFFFFFFFFFFFFF, -0x0008000000000000, -1])  # NaNs: quiet, signalling, negative


def vba_cell_values(text, where):
    """Faults in what the VBA worksheet functions put in a cell for a non-finite result."""
    found = []
    constants = dict(re.findall(r"Private Const (CELL_ERROR_\w+) As Long = (\d+)", text))
    if constants != {"CELL_ERROR_NUM": "2036", "CELL_ERROR_NA": "2042", "CELL_ERROR_VALUE": "2015"}:
        found.append(f"{where}: CELL_ERROR_NUM must be 2036 (#NUM!), CELL_ERROR_NA 2042 (#N/A) "
                     f"and CELL_ERROR_VALUE 2015 (#VALUE!), Excel's xlErrNum, xlErrNA and "
                     f"xlErrValue; found {constants}")
    body = re.search(r"Private Function CellValue\(ByVal x As Double\) As Variant\n(.*?)"
                     r"\nEnd Function", text, re.S)
    if not body:
        return found + [f"{where}: no Private Function CellValue(ByVal x As Double) As Variant"]
    branches = re.fullmatch(
        r"#If Win64 Then\n.*?LSet b = v\n"
        r"\s*If \(b\.bits And &H([0-9A-F]+)\^\) <> &H([0-9A-F]+)\^ Then\n\s*CellValue = x\n"
        r"\s*ElseIf \(b\.bits And &H([0-9A-F]+)\^\) = 0 Then\n\s*CellValue = CVErr\((\w+)\)\n"
        r"\s*Else\n\s*CellValue = CVErr\((\w+)\)\n\s*End If\n#Else\n.*#End If",
        body.group(1), re.S)
    if not branches:
        return found + [f"{where}: CellValue is not the number / CVErr / CVErr test of the bits "
                        f"that this check reads"]
    exponent_mask, exponent_all, fraction_mask, if_zero, otherwise = branches.groups()
    shown = {"CELL_ERROR_NUM": "#NUM!", "CELL_ERROR_NA": "#N/A"}
    for bits in CELL_CASE_BITS:
        unsigned = bits & (1 << 64) - 1
        x = struct.unpack("<d", struct.pack("<Q", unsigned))[0]
        want = "#N/A" if math.isnan(x) else "#NUM!" if math.isinf(x) else "number"
        if unsigned & int(exponent_mask, 16) != int(exponent_all, 16):
            got = "number"
        elif unsigned & int(fraction_mask, 16) == 0:
            got = shown.get(if_zero, if_zero)
        else:
            got = shown.get(otherwise, otherwise)
        if got != want:
            found.append(f"{where}: CellValue shows {got} for the double {unsigned:#018x} "
                         f"({x!r}), which must show as {want}")
    # Every routine's result goes to the cell through CellValue.
    for number, line in enumerate(text.splitlines(), 1):
        if re.search(r"=\s*yout\(", line) and "CellValue(yout(" not in line:
            found.append(f"{where}:{number}: a result reaches the cell without CellValue: "
                         f"{line.strip()}")
    if len(re.findall(r"CellValue\(yout\(", text)) != 2:
        found.append(f"{where}: expected SingleOutput and VK38IF_INVERSELOADING to pass their "
                     f"results through CellValue")
    return found + vba_status(text, where)


def vba_status(text, where):
    """Faults in what the VBA worksheet functions do with a status other than 1."""
    found = []
    body = re.search(r"Private Function CallRoutine\(.*?\) As Variant\n(.*?)\nEnd Function",
                     text, re.S)
    if not body:
        return [f"{where}: no Private Function CallRoutine(...) As Variant"]
    check = re.search(r"\n\s*End Select\n\s*If istat <> 1 Then\n[^\n]*\n"
                      r"\s*CallRoutine = CVErr\(CELL_ERROR_VALUE\)\n\s*Else\n"
                      r"\s*CallRoutine = \"\"\n\s*End If\n\s*Exit Function\n", body.group(1))
    if not check:
        found.append(f"{where}: CallRoutine does not test ISTAT after the routines' calls "
                     f"(End Select, If istat <> 1 Then ... CVErr(CELL_ERROR_VALUE) Else \"\")")
    calls = re.findall(r"\n\s*(VK38IF_\w+) xin\(0\)", body.group(1))
    if sorted(calls) != ["VK38IF_PUAVMOLW", "VK38IF_PUGENTHM", "VK38IF_PUGISOW", "VK38IF_PUGVISC"]:
        found.append(f"{where}: CallRoutine calls {calls}, not each routine once")
    # Each worksheet function's result is used only after Succeeded accepts the outcome.
    for name in ("SingleOutput", "VK38IF_INVERSELOADING"):
        function = re.search(rf"Function {name}\(.*?\nEnd Function", text, re.S)
        if not function:
            found.append(f"{where}: no function {name}")
            continue
        code = function.group(0)
        before_value = code.split("CellValue(yout(")[0]
        if "outcome = CallRoutine(" not in before_value or "Succeeded(outcome)" not in before_value:
            found.append(f"{where}: {name} uses a result before Succeeded(outcome) accepts it")
    return found


def differences(header, routines, where):
    found = []
    for name in sorted(set(header) | set(routines)):
        if name not in routines:
            found.append(f"{where}: {name} is not declared")
            continue
        if name not in header:
            found.append(f"{where}: {name} is not in vk38if.h")
            continue
        want, have = header[name], routines[name]
        if len(want) != len(have):
            found.append(f"{where}: {name} has {len(have)} arguments, vk38if.h {len(want)}")
            continue
        for k, ((c_name, c_type), (b_name, kind)) in enumerate(zip(want, have), 1):
            if b_name != c_name:
                found.append(f"{where}: {name} argument {k} is {b_name}, vk38if.h has {c_name}")
            if kind not in ALLOWED[c_type]:
                found.append(f"{where}: {name} argument {k} ({c_name}) is passed as {kind}; "
                             f"vk38if.h has {c_type}, passed as one of "
                             f"{', '.join(sorted(ALLOWED[c_type]))}")
    return found


def main(argv):
    if len(argv) < 3:
        raise SystemExit(__doc__)
    with open(argv[1], encoding="utf-8") as f:
        header = header_routines(f.read())
    if len(header) != 4:
        raise SystemExit(f"vk38if.h: found {len(header)} routines, not 4")
    parsers = {".cs": csharp_routines, ".bas": vba_routines, ".md": vbnet_routines}
    found = []
    for path in argv[2:]:
        with open(path, encoding="utf-8", newline="") as f:
            text = f.read()
        parser = parsers[path[path.rindex("."):]]
        if parser is vba_routines and text.count("\n") != text.count("\r\n"):
            found.append(f"{path}: lines must end in CR LF, as the Visual Basic editor's import "
                         "expects")
        text = text.replace("\r\n", "\n")
        found += differences(header, parser(text), path)
        if parser is vba_routines:
            found += vba_cell_values(text, path)
    for line in found:
        print(line)
    if found:
        return 1
    print(f"the declarations in {', '.join(argv[2:])} agree with vk38if.h")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
