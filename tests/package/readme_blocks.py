"""Runs the marked blocks of user-facing Markdown files as written, with DIR replaced by an
installed tree, so that the commands the documents give cannot rot.

  readme_blocks.py TREE WORK_DIR FILE.md...

A fenced block right after one of these comment lines is taken:
  <!-- checked: file NAME -->  written to WORK_DIR/NAME
  <!-- checked: run -->        run with bash -euo pipefail in WORK_DIR
  <!-- checked: output -->     must be exactly how the last run block's output ends (what
                               its last command printed; a build's chatter before is let be)
Blocks without a marker are left alone. The files are taken in order, in one WORK_DIR, so a
later file's commands may use an earlier file's programs. PKG_CONFIG_PATH and
LD_LIBRARY_PATH are removed from the environment, so that a block works only if it says what
it needs.
"""

import os
import re
import shutil
import subprocess
import sys

MARKER = re.compile(r"^<!-- checked: (file (?P<name>[\w.+-]+)|run|output) -->$")
FENCE = re.compile(r"^```")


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
        kind = marker.group(1).split()[0]
        found.append((start, kind, marker.group("name"), "\n".join(lines[start:k]) + "\n"))
        k += 1
    return found


def main(tree, work_dir, documents):
    shutil.rmtree(work_dir, ignore_errors=True)
    os.makedirs(work_dir)
    env = {k: v for k, v in os.environ.items()
           if k not in ("PKG_CONFIG_PATH", "LD_LIBRARY_PATH") and not k.startswith("PYTHON")}
    runs = 0
    for document in documents:
        last = None
        for line, kind, name, text in blocks(document):
            text = re.sub(r"(?<!_)DIR\b", lambda _: tree, text)  # -IDIR, not vk38if_DIR
            where = f"{document}:{line}"
            if kind == "file":
                with open(os.path.join(work_dir, name), "w", encoding="utf-8") as f:
                    f.write(text)
            elif kind == "run":
                run = subprocess.run(["bash", "-euo", "pipefail", "-c", text], cwd=work_dir,
                                     env=env, capture_output=True, text=True)
                if run.returncode != 0:
                    sys.exit(f"{where}: the block exited with {run.returncode}:\n{text}\n"
                             f"stdout:\n{run.stdout}\nstderr:\n{run.stderr}")
                last = (where, run.stdout)
                runs += 1
            elif last is None:
                sys.exit(f"{where}: an output block with no run block before it")
            elif not last[1].endswith(text):
                sys.exit(f"{where}: the run block at {last[0]} printed\n{last[1]}"
                         f"where the document shows\n{text}")
        print(f"readme_blocks: {document}: every checked block as written")
    if runs == 0:
        sys.exit("readme_blocks: no checked run block found")


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
