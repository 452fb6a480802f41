"""Checks the wheel that the `wheel` target built.

  wheel_check.py contents WHEEL LIBRARY PLATFORM VERSION
      the wheel holds the package with LIBRARY inside it (the same bytes) and nothing else of
      note, and is tagged py3-none-PLATFORM;
  wheel_check.py venv WHEEL WORK_DIR
      installed into a fresh virtual environment (no index, no site packages), `vk38if.load()`
      with no path works: the command a user runs first prints the viscosities of the
      reference model, and the same bits as one call per state.
"""

import ast
import os
import shutil
import struct
import subprocess
import sys
import venv
import zipfile

import vk38if_model as model  # the reference model, tools/refmodel/

FIRST_COMMAND = ('import vk38if; print(vk38if.load().viscosity([300, 400], {"CO2": 0.25, '
                 '"H2O": 0.25, "N2": 0.25, "O2": 0.25}))')
SCALAR_CALLS = ('import vk38if; lib = vk38if.load(); '
                'print([lib.viscosity(t, [0.25] * 4) for t in (300, 400)])')


def fail(message):
    sys.exit(f"wheel_check: {message}")


def bits(x):
    return struct.pack(">d", x).hex()


def contents(wheel, library, platform, version):
    library_file = "vk38if.dll" if platform.startswith("win") else "libvk38if.so.1"
    info = f"vk38if-{version}.dist-info"
    expected = {"vk38if/__init__.py", f"vk38if/{library_file}", f"{info}/METADATA",
                f"{info}/WHEEL", f"{info}/RECORD", f"{info}/top_level.txt", f"{info}/LICENSE"}
    with zipfile.ZipFile(wheel) as archive:
        names = set(archive.namelist())
        if names != expected:
            fail(f"{wheel}: missing {sorted(expected - names)}, not expected "
                 f"{sorted(names - expected)}")
        tags = archive.read(f"{info}/WHEEL").decode().splitlines()
        for line in (f"Tag: py3-none-{platform}", "Root-Is-Purelib: false"):
            if line not in tags:
                fail(f"{wheel}: WHEEL lacks '{line}': {tags}")
        if f"Version: {version}" not in archive.read(f"{info}/METADATA").decode().splitlines():
            fail(f"{wheel}: METADATA does not give version {version}")
        with open(library, "rb") as built:
            if archive.read(f"vk38if/{library_file}") != built.read():
                fail(f"{wheel}: vk38if/{library_file} is not the library just built, {library}")
    print(f"wheel_check: {os.path.basename(wheel)} holds the package and {library_file}")


def in_venv(wheel, work_dir):
    shutil.rmtree(work_dir, ignore_errors=True)
    env_dir = os.path.join(work_dir, "venv")
    venv.EnvBuilder(with_pip=True, clear=True).create(env_dir)
    python = os.path.join(env_dir, "bin", "python")
    environment = {k: v for k, v in os.environ.items() if not k.startswith("PYTHON")}
    subprocess.run([python, "-m", "pip", "install", "--quiet", "--no-index",
                    "--disable-pip-version-check", wheel], check=True, env=environment)

    def run(script):
        out = subprocess.run([python, "-c", script], cwd=work_dir, env=environment,
                             capture_output=True, text=True)
        if out.returncode != 0:
            fail(f"`python -c '{script}'` in the virtual environment failed:\n{out.stderr}")
        return ast.literal_eval(out.stdout.strip())

    printed, scalar = run(FIRST_COMMAND), run(SCALAR_CALLS)
    expected = [model.viscosity(4, t, (0.25,) * 4) for t in (300.0, 400.0)]
    if [bits(x) for x in printed] != [bits(x) for x in expected]:
        fail(f"printed {printed}, the reference model gives {expected}")
    if [bits(x) for x in printed] != [bits(x) for x in scalar]:
        fail(f"printed {printed}, one call per state gives {scalar}")
    print(f"wheel_check: installed in {env_dir}, vk38if.load() gives {printed}")


if __name__ == "__main__":
    if len(sys.argv) == 6 and sys.argv[1] == "contents":
        contents(*sys.argv[2:])
    elif len(sys.argv) == 4 and sys.argv[1] == "venv":
        in_venv(*sys.argv[2:])
    else:
        sys.exit(__doc__)
