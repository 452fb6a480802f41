"""check_declarations.py: the declarations of the four routines in the bindings against
include/vk38if.h, so that they cannot drift: the same routines, each with the header's
argument names in the header's order, and each argument of a type that passes what the header
declares (a 64-bit integer where it has int64_t, an array or reference where it has a
pointer, an output array marked to be copied back); and a VBA module with Windows line ends.

    python3 check_declarations.py include/vk38if.h bindings/csharp/Vk38if.cs \
        bindings/vba/vk38if.bas docs/csharp.md

.cs files hold C# DllImport declarations, .bas files VBA Declare statements, .md files the
VB.NET declarations of their ```vbnet blocks. Prints each difference and exits 1 if any.
"""

import re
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
    for line in found:
        print(line)
    if found:
        return 1
    print(f"the declarations in {', '.join(argv[2:])} agree with vk38if.h")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
