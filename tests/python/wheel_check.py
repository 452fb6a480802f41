"""Checks the wheel that the `wheel` target built.

  wheel_check.py contents WHEEL INSTALLED_LIBRARY INSTALLED_ARRAYS TAG VERSION POW10
      the wheel holds the package with the libraries inside it, byte for byte the stripped
      ones that `cmake --install` lays out (and the archives carry), the facts of the build
      (vk38if/_build.py: VERSION, POW10), the extension module where TAG is cp311-abi3-...
      (and then requires Python 3.11) and nothing else of note, and is tagged TAG
      (py3-none-<platform> or cp311-abi3-<platform>) with version VERSION;
  wheel_check.py venv WHEEL WORK_DIR POW10
      installed into a fresh virtual environment (no index, no site packages), `vk38if.load()`
      with no path works: the command a user runs first prints the viscosities of the
      reference model, and the same bits as one call per state; the array calls of every
      routine give the bits of the scalar calls, through the array library in the wheel; the
      library object names its 10^x, POW10. Where the wheel carries the extension module, the
      array calls run through it and again through ctypes (VK38IF_PYTHON_PATH=ctypes).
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
# Each routine over 1,001 states in one array call and in one call per state, as bit patterns;
# and what the library object says of itself.
ARRAY_CALLS = """
import struct, numpy, vk38if
lib = vk38if.load()
rng = numpy.random.default_rng(38)
n = 1001
T = rng.uniform(200.0, 1500.0, n)
z = rng.dirichlet([1.0] * 4, n)
w = rng.uniform(-2.0, 5.0, (n, 4))
P = [3.0, 1.0, 4.0, 2.0]
bits = lambda values: [struct.pack("<d", float(v)).hex() for v in numpy.ravel(values)]
same = {
    "molar_mass": bits(lib.molar_mass(z)) == bits([lib.molar_mass(r) for r in z.tolist()]),
    "enthalpy": bits(lib.enthalpy(T, z)) == bits([lib.enthalpy(t, r) for t, r in
                                                   zip(T.tolist(), z.tolist())]),
    "viscosity": bits(lib.viscosity(T, z)) == bits([lib.viscosity(t, r) for t, r in
                                                     zip(T.tolist(), z.tolist())]),
    "inverse_loading": bits(lib.inverse_loading(w, P)) ==
                       bits([lib.inverse_loading(r, P) for r in w.tolist()]),
}
print([same, lib.array_path, lib.pow10, vk38if.__version__, vk38if.__file__, lib.binding])
"""


def fail(message):
    sys.exit(f"wheel_check: {message}")


def bits(x):
    return struct.pack(">d", x).hex()


def contents(wheel, library, arrays, tag, version, pow10):
    windows = tag.endswith("win_amd64")
    extension = tag.startswith("cp311-abi3-")
    library_file = "vk38if.dll" if windows else "libvk38if.so.1"
    arrays_file = "vk38if_arrays.dll" if windows else "libvk38if_arrays.so.1"
    info = f"vk38if-{version}.dist-info"
    expected = {"vk38if/__init__.py", "vk38if/_build.py", f"vk38if/{library_file}",
                f"vk38if/{arrays_file}", f"{info}/METADATA", f"{info}/WHEEL", f"{info}/RECORD",
                f"{info}/top_level.txt", f"{info}/LICENSE"} | \
        ({"vk38if/_native.pyd" if windows else "vk38if/_native.abi3.so"} if extension else set())
    with zipfile.ZipFile(wheel) as archive:
        names = set(archive.namelist())
        if names != expected:
            fail(f"{wheel}: missing {sorted(expected - names)}, not expected "
                 f"{sorted(names - expected)}")
        tags = archive.read(f"{info}/WHEEL").decode().splitlines()
        for line in (f"Tag: {tag}", "Root-Is-Purelib: false"):
            if line not in tags:
                fail(f"{wheel}: WHEEL lacks '{line}': {tags}")
        metadata = archive.read(f"{info}/METADATA").decode().splitlines()
        if f"Version: {version}" not in metadata:
            fail(f"{wheel}: METADATA does not give version {version}")
        requires = "Requires-Python: >=3.11" if extension else "Requires-Python: >=3.9"
        if requires not in metadata:
            fail(f"{wheel}: METADATA lacks '{requires}'")
        build = archive.read("vk38if/_build.py").decode()
        for line in (f'VERSION = "{version}"', f'POW10 = "{pow10}"'):
            if line not in build.splitlines():
                fail(f"{wheel}: vk38if/_build.py lacks '{line}':\n{build}")
        for name, installed in ((library_file, library), (arrays_file, arrays)):
            with open(installed, "rb") as shipped:
                if archive.read(f"vk38if/{name}") != shipped.read():
                    fail(f"{wheel}: vk38if/{name} is not the installed, stripped {installed}")
    print(f"wheel_check: {os.path.basename(wheel)} holds the package, {library_file} and "
          f"{arrays_file} as installed")


def in_venv(wheel, work_dir, pow10):
    shutil.rmtree(work_dir, ignore_errors=True)
    env_dir = os.path.join(work_dir, "venv")
    venv.EnvBuilder(with_pip=True, clear=True).create(env_dir)
    python = os.path.join(env_dir, "bin", "python")
    environment = {k: v for k, v in os.environ.items() if not k.startswith("PYTHON")}
    subprocess.run([python, "-m", "pip", "install", "--quiet", "--no-index",
                    "--disable-pip-version-check", wheel], check=True, env=environment)

    def run(script, env=environment):
        out = subprocess.run([python, "-c", script], cwd=work_dir, env=env,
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
    # numpy from where this checker's own interpreter has it; vk38if from the environment.
    import numpy
    with_numpy = dict(environment, PYTHONPATH=os.path.dirname(os.path.dirname(numpy.__file__)))
    import glob
    extension = bool(glob.glob(os.path.join(env_dir, "lib", "python3*", "site-packages",
                                            "vk38if", "_native.abi3.so")))
    bindings = ["extension", "ctypes"] if extension else ["ctypes"]
    for binding in bindings:
        same, array_path, lib_pow10, version, where, used = run(
            ARRAY_CALLS, dict(with_numpy, VK38IF_PYTHON_PATH=binding))
        if not where.startswith(os.path.abspath(env_dir)):
            fail(f"the array calls ran vk38if from {where}, not from {env_dir}")
        if not all(same.values()) or array_path != "native" or lib_pow10 != pow10 or \
                used != binding:
            fail(f"array calls give the scalar calls' bits: {same}; array_path {array_path!r}, "
                 f"want 'native'; pow10 {lib_pow10!r}, want {pow10!r}; binding {used!r}, "
                 f"want {binding!r}")
    print(f"wheel_check: installed in {env_dir}, vk38if.load() gives {printed}; vk38if "
          f"{version}: array calls through the wheel's array library give the scalar calls' "
          f"bits ({' and '.join(bindings)}); 10^x {lib_pow10}")


if __name__ == "__main__":
    if len(sys.argv) == 8 and sys.argv[1] == "contents":
        contents(*sys.argv[2:])
    elif len(sys.argv) == 5 and sys.argv[1] == "venv":
        in_venv(*sys.argv[2:])
    else:
        sys.exit(__doc__)
