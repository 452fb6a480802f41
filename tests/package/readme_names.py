"""Every file that an unpacked archive's README names is in that archive.

  readme_names.py FOLDER

FOLDER is the unpacked archive (its README.md at the top). The names checked are those in
the README's code, inline or fenced: a path under one of the archive's top folders (bin, lib,
include, share, docs, examples), after a leading $DIR/, "$DIR"/, %DIR%\\ or DIR\\, and a file
name of the product (one with vk38if in it and a library, program, header, binding or wheel
ending), wherever it stands. A path is looked for at the top and in share/doc/vk38if/ (the
Linux archive's documents); a bare file name anywhere in the tree; * matches as in a shell.
An archive's own name may be given, another archive's not: a README of the exact build that
names the default build's wheel sends its user to a file that is not there.
"""

import fnmatch
import os
import re
import sys

CODE = re.compile(r"```[^\n]*\n(.*?)```|`([^`\n]+)`", re.S)
TOP = r"(?:bin|lib|include|share|docs|examples)"
PREFIX = r"(?:\"?\$\{?DIR\}?\"?|%DIR%|\"%DIR%|DIR)[/\\]"
PATH = re.compile(rf"(?:(?<=[\s\"'(=])|^|(?<=-[IL]))(?:{PREFIX})?({TOP}[/\\][\w.+*@/\\-]*)")
PRODUCT = re.compile(r"(?<![\w.+-])([\w.+*-]*vk38if[\w.+*-]*\.(?:dll|so(?:\.\d+)*|lib|dll\.a|a|"
                     r"def|exe|h|f90|whl|cs|bas|pc|zip|tar\.gz))(?![\w.])", re.I)


def names(readme):
    for match in CODE.finditer(readme):
        code = match.group(1) if match.group(1) is not None else match.group(2)
        for line in code.splitlines():
            for found in PATH.finditer(line):
                yield found.group(1).replace("\\", "/").rstrip("/.")
            for found in PRODUCT.finditer(line):
                yield found.group(1)


def main(folder):
    with open(os.path.join(folder, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    files = []
    for root, dirs, leaves in os.walk(folder):
        for name in dirs + leaves:
            files.append(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/"))
    archive = os.path.basename(os.path.normpath(folder))
    missing = []
    checked = set()
    for name in names(readme):
        if name in checked:
            continue
        checked.add(name)
        if name.endswith((".zip", ".tar.gz")):
            if not name.startswith(archive + "."):
                missing.append(f"{name} (another archive)")
            continue
        if "/" in name:
            wanted = [name, "share/doc/vk38if/" + name]
            if not any(fnmatch.filter(files, pattern) for pattern in wanted):
                missing.append(name)
        elif not any(fnmatch.fnmatch(os.path.basename(f), name) for f in files):
            missing.append(name)
    if not checked:
        sys.exit(f"readme_names: {folder}/README.md names no file at all")
    if missing:
        sys.exit(f"readme_names: {folder}/README.md names files that the archive does not "
                 f"hold:\n  " + "\n  ".join(missing))
    print(f"readme_names: the {len(checked)} names in {archive}/README.md are all in it")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
