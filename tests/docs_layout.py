"""Fails when the docs no longer match the tree or the machine:

  docs_layout.py SOURCE_DIR

- every folder that holds a tracked file (git ls-files) has a row of its own in
  docs/architecture.md, a table row that starts with the folder in backquotes, as
  | `tools/cli/` | ..., and every such row names a folder that does;
- no command in README.md or docs/ names `wine64`: Debian 12 has no wine64 on the PATH
  (it is /usr/lib/wine/wine64), and `wine` is what a user types;
- no command (a fenced block, or code inline) names a bare DIR, the unpacked archive: as
  pasted, `mcs DIR/share/...` names a folder called DIR; it is "$DIR" in a shell, %DIR% at
  the Windows prompt;
- no bat or cmd block has a single %_PDB%: in a .bat file cmd reads %_PDB% as an empty
  variable, and link.exe then gets /PDBALTPATH: with nothing; it is %%_PDB%% there.
"""

import os
import re
import subprocess
import sys


def tracked_folders(source_dir):
    # safe.directory: a clone made by another user than the one that runs the tests.
    files = subprocess.run(["git", "-c", "safe.directory=*", "-C", source_dir, "ls-files", "-z"],
                           check=True, capture_output=True, text=True).stdout.split("\0")
    folders = set()
    for path in filter(None, files):
        parts = path.split("/")[:-1]
        for k in range(1, len(parts) + 1):
            folders.add("/".join(parts[:k]))
    return folders


def documents(source_dir):
    yield os.path.join(source_dir, "README.md")
    for root, _, names in os.walk(os.path.join(source_dir, "docs")):
        for name in sorted(names):
            if name.endswith(".md"):
                yield os.path.join(root, name)


# wine64 as a command: at the start of a line or of a code span, or after a shell separator.
WINE64 = re.compile(r"(^|[`;&|(]|\$ )\s*wine64[ \t]+[^\s`]")


# DIR standing alone: not $DIR, ${DIR}, %DIR%, a DIR= assignment or part of a longer name,
# but after -I or -L (-IDIR/include) it is bare too.
BARE_DIR = re.compile(r"(?:(?<![\w$%{])|(?<=-[IL]))DIR(?![\w%}=])")
SINGLE_PDB = re.compile(r"(?<!%)%_PDB%(?!%)")
FENCE = re.compile(r"^\s*```\s*([\w-]*)")
INLINE = re.compile(r"`([^`]+)`")


def code_lines(lines):
    """(line number, the fence's language or None for code inline, code) of every line of
    code; a span inline may run over a line break."""
    language = None
    prose = []  # (line number, text) outside the fenced blocks
    for number, line in enumerate(lines, 1):
        fence = FENCE.match(line)
        if fence:
            language = None if language is not None else fence.group(1).lower()
        elif language is not None:
            yield number, language, line
        else:
            prose.append((number, line))
    text = "\n".join(line for _, line in prose)
    for span in INLINE.finditer(text):
        yield prose[text.count("\n", 0, span.start())][0], None, span.group(1)


def command_faults(where, lines):
    faults = []
    for number, language, code in code_lines(lines):
        if code.strip() != "DIR" and BARE_DIR.search(code):
            faults.append(f"{where}:{number}: a command names a bare DIR ({code.strip()}); "
                          f"write \"$DIR/...\" in a shell, %DIR%\\... at the Windows prompt")
        if language in ("bat", "cmd", "batch") and SINGLE_PDB.search(code):
            faults.append(f"{where}:{number}: a single %_PDB% in a {language} block, which a .bat "
                          f"file expands to nothing; write %%_PDB%%")
    return faults


def main(source_dir):
    faults = []
    with open(os.path.join(source_dir, "docs", "architecture.md"), encoding="utf-8") as f:
        page = f.read()
    rows = set(re.findall(r"^\| `([^`]+)/` \|", page, re.MULTILINE))
    folders = tracked_folders(source_dir)
    for folder in sorted(folders - rows):
        faults.append(f"docs/architecture.md: no row for the folder {folder}/")
    for folder in sorted(rows - folders):
        faults.append(f"docs/architecture.md: a row for {folder}/, which holds no tracked file")
    for path in documents(source_dir):
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        where = os.path.relpath(path, source_dir)
        for number, line in enumerate(lines, 1):
            if WINE64.search(line):
                faults.append(f"{where}:{number}: a command names wine64, which Debian 12 "
                              f"does not put on the PATH; use wine or cmake/wine-run")
        faults += command_faults(where, lines)
    for fault in faults:
        print(fault)
    if faults:
        sys.exit(1)
    print("docs_layout: every tracked folder has its row, and no command names wine64 or a "
          "bare DIR, or has a single %_PDB% in a .bat")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
