"""Runs the marked blocks of the README and the docs as a user pastes them, each in a clean
shell, so that the commands the documents give cannot rot.

  readme_blocks.py ARCHIVE WORK_DIR [--source-tree] FILE.md...

ARCHIVE, the built .tar.gz or .zip, is unpacked into a folder whose name has a space, and every run
block sees DIR, the unpacked archive, as a document's first block sets it: each document's
HOME holds vk38if/ARCHIVE'S FOLDER (and the default variant's name of it), which is that
unpacked archive, as the README leaves it, so that a block may set DIR=~/vk38if/... itself. A fenced block right after one of
these comment lines is taken:
  <!-- checked: file NAME -->                 written to the document's work folder as NAME
  <!-- checked: run -->                       run with bash -euo pipefail in that folder
  <!-- checked: run in the source tree -->    run in a folder laid out as the source tree is
                                              after tools/bootstrap, ARCHIVE in
                                              build/linux/package/ or, a .zip,
                                              build/windows/package/ (only with --source-tree)
  <!-- checked: output -->                    must be exactly how the last run block's output
                                              ends (a build's chatter before it is let be)
A run block with a `wine` command is for the Windows archive: a .zip's run takes only those
(and their output blocks), a .tar.gz's leaves them out. Blocks without a marker are left alone. Each document has a work folder of its own (its name
has a space too, and for the .zip a letter outside ASCII), and its blocks run in order there. The shell starts from an empty
environment: a PATH of the system's folders, a HOME of its own, DIR, and CMAKE_GENERATOR when
the test sets it, so that a block works only if it says what it needs. A Wine block's shell
has WINEPREFIX too, the project's prefix that cmake/wine-run makes (the one of the user's HOME,
or $WINEPREFIX), so that the shells' HOMEs do not each make one of their own.
"""

import os
import re
import shutil
import subprocess
import sys
import tarfile
import zipfile

MARKER = re.compile(r"^<!-- checked: (file (?P<name>[\w.+-]+)|run in the source tree|run|output) -->$")
FENCE = re.compile(r"^```")
KINDS = {"run in the source tree": "source", "run": "run", "output": "output"}
WINE = re.compile(r"(^|[\s;&|(])wine\s", re.M)


def runs_wine(text):
    """Whether a block runs a program under Wine (comments aside)."""
    return bool(WINE.search(re.sub(r"(^|\s)#.*", "", text)))


def blocks(path):
    """(line number, kind, file name, text) of every marked block, in order."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    found = []
    k = 0
    while k < len(lines):
        marker = MARKER.match(lines[k])
        k += 1
        if not marker:
            continue
        if k >= len(lines) or not FENCE.match(lines[k]):
            sys.exit(f"{path}:{k}: a checked marker must be followed by a fenced block")
        start = k + 1
        k = start
        while k < len(lines) and not FENCE.match(lines[k]):
            k += 1
        if k == len(lines):
            sys.exit(f"{path}:{start}: the fenced block is not closed")
        kind = "file" if marker.group("name") else KINDS[marker.group(1)]
        found.append((start, kind, marker.group("name"), "\n".join(lines[start:k]) + "\n"))
        k += 1
    return found


def unpack(archive, into):
    """The archive's one top folder, unpacked under INTO."""
    os.makedirs(into)
    if archive.endswith(".zip"):
        with zipfile.ZipFile(archive) as z:
            tops = {name.split("/")[0] for name in z.namelist()}
            if len(tops) == 1:
                z.extractall(into)
    else:
        with tarfile.open(archive) as tar:
            tops = {member.name.split("/")[0] for member in tar.getmembers()}
            if len(tops) == 1:
                tar.extractall(into)
    if len(tops) != 1:
        sys.exit(f"{archive}: expected one top folder, found {sorted(tops)}")
    return os.path.join(into, tops.pop())


def default_name(folder):
    """The default (crt) variant's name of an archive's folder, which the docs name."""
    return folder.replace("-exact-", "-")


def home_with_archive(home, unpacked):
    """HOME with ~/vk38if/FOLDER, the unpacked archive, where the README unpacks it."""
    os.makedirs(os.path.join(home, "vk38if"))
    folder = os.path.basename(unpacked)
    for name in sorted({folder, default_name(folder)}):
        os.symlink(unpacked, os.path.join(home, "vk38if", name))
    return os.path.join(home, "vk38if", folder)


def clean_environment(home, dir_value, wine_prefix):
    # No LANG or LC_*: a fresh machine sets none, and a block must work there as written.
    env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "HOME": home, "DIR": dir_value}
    if "CMAKE_GENERATOR" in os.environ:
        env["CMAKE_GENERATOR"] = os.environ["CMAKE_GENERATOR"]
    if wine_prefix:
        env["WINEPREFIX"] = wine_prefix
    return env


def project_wine_prefix():
    """cmake/wine-run's prefix, made by it (under its lock) if it is not there yet."""
    prefix = os.environ.get("WINEPREFIX") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.join(os.environ["HOME"], ".cache"),
        "vk38if", "wine")
    if not os.path.isfile(os.path.join(prefix, "system.reg")):
        runner = os.path.join(os.path.dirname(__file__), "..", "..", "cmake", "wine-run")
        subprocess.run([runner, "wineboot", "--init"], env=dict(os.environ, WINEPREFIX=prefix),
                       capture_output=True)
    return prefix


def source_tree(root, archive):
    """A folder with build/linux/package/ARCHIVE (a .zip: build/windows/package/), as
    tools/bootstrap leaves the source tree."""
    platform = "windows" if archive.endswith(".zip") else "linux"
    package = os.path.join(root, "build", platform, "package")
    os.makedirs(package)
    shutil.copy(archive, package)
    return root


def main(archive, work_dir, with_source_tree, documents):
    shutil.rmtree(work_dir, ignore_errors=True)
    unpacked = unpack(archive, os.path.join(work_dir, "unpacked archive"))
    windows = archive.endswith(".zip")
    wine_prefix = project_wine_prefix() if windows else None
    runs = 0
    for number, document in enumerate(documents):
        name = os.path.splitext(os.path.basename(document))[0]
        # Under Wine, a name outside ASCII too: Wine starts a program there only in a UTF-8
        # locale, which a block must then set itself.
        here = os.path.join(work_dir, f"{number} {name}" + (" Prüfung" if windows else ""))
        home = os.path.join(here, "home")
        os.makedirs(home)
        env = clean_environment(home, home_with_archive(home, unpacked), wine_prefix)
        last = None
        for line, kind, file_name, text in blocks(document):
            where = f"{document}:{line}"
            if kind == "file":
                with open(os.path.join(here, file_name), "w", encoding="utf-8") as f:
                    f.write(text)
            elif kind in ("run", "source"):
                cwd = here
                if runs_wine(text) != windows:
                    last = "skipped"
                    continue
                if kind == "source":
                    if not with_source_tree:
                        last = "skipped"
                        continue
                    cwd = source_tree(os.path.join(here, "source tree"), archive)
                run = subprocess.run(["bash", "-euo", "pipefail", "-c", text], cwd=cwd,
                                     env=env, capture_output=True, text=True)
                if run.returncode != 0:
                    sys.exit(f"{where}: the block exited with {run.returncode}:\n{text}\n"
                             f"stdout:\n{run.stdout}\nstderr:\n{run.stderr}")
                # A Windows program ends its lines with \r\n, which a terminal shows as \n.
                last = (where, run.stdout.replace("\r\n", "\n"))
                runs += 1
            elif last is None:
                sys.exit(f"{where}: an output block with no run block before it")
            elif last == "skipped":
                continue  # the output of a block that this build does not run
            elif not last[1].endswith(text):
                sys.exit(f"{where}: the run block at {last[0]} printed\n{last[1]}"
                         f"where the document shows\n{text}")
        print(f"readme_blocks: {document}: every checked block as written")
    if runs == 0:
        sys.exit("readme_blocks: no checked run block found")


if __name__ == "__main__":
    args = sys.argv[1:]
    with_source_tree = "--source-tree" in args
    args = [a for a in args if a != "--source-tree"]
    if len(args) < 3:
        sys.exit(__doc__)
    main(args[0], args[1], with_source_tree, args[2:])
