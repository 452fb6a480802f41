"""The Python binding: worked results bit for bit, where it finds the library, and the
arguments it refuses before calling anything. The library under test is named by the
environment variable VK38IF_TEST_LIBRARY."""

import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

import vk38if

LIBRARY = os.environ["VK38IF_TEST_LIBRARY"]
FLUE_GAS = [0.12, 0.10, 0.75, 0.03]
P = [3, 1, 4, 2]  # a1, b1, a2, b2


def bits(x):
    return struct.pack(">d", x).hex()


class Binding(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lib = vk38if.load(LIBRARY)

    def assertSameResult(self, expected, actual):
        self.assertIsInstance(actual, float)
        if math.isnan(expected):
            self.assertTrue(math.isnan(actual), f"expected NaN, got {actual!r}")
        else:
            self.assertEqual(bits(expected), bits(actual),
                             f"expected {expected!r} ({expected.hex()}), got {actual!r} "
                             f"({actual.hex()})")

    def test_mixture_worked_results(self):
        cases = [
            ("molar_mass", [0.1, 0.2, 0.3, 0.4], 29.2075),
            ("molar_mass", [0.44, 0.5, 0.23, 0.23], 42.17466),
            ("molar_mass", [0.5, 0.3, 0.2], 33.0121),
            ("molar_mass", [1], 44.01),
            ("enthalpy", 298.15, [0.25] * 4, 0.808596703932835),
            ("enthalpy", 400, FLUE_GAS, 3.9651375153329367),
            ("enthalpy", 273.15, [0, 0, 1, 0], 1.78264612019315e-07),
            ("enthalpy", 500, [0.5, 0.5], 9.078962600139237),
            ("viscosity", 300, [0.25] * 4, 0.00021710650257328827),
            ("viscosity", 300, [0.1, 0.2, 0.3], 0.0001611179505534162),
            ("viscosity", 185.24, [1, 0, 0, 0], 0.001),
            ("viscosity", 0, [0.5, 0.5, 0, 0], math.nan),
        ]
        for name, *args, expected in cases:
            with self.subTest(routine=name, args=args):
                self.assertSameResult(expected, getattr(self.lib, name)(*args))

    def test_inverse_loading_worked_results(self):
        inf = math.inf
        cases = [
            ([1, 1, 1, 0], P, 4, [2, 0.5, 9999999866.485682, 0]),
            ([1, 1], P, 2, [2, 0.5]),
            ([1, 1, 1, 0], P, 6, [2, 0.5, 9999999866.485682, 0]),
            ([1, 1, 1, 0], P, 0, []),
            ([1, 1, 1, 0], P, -3, []),
            ([1, 1, -1, 0.0025], P, 4, [2, 0.5, -9999999866.485682, 24999999.666214205]),
            ([0.7, 0.1], [2.5, 0.3, 2.5, 0.1], 2, [0.3070175438596491, 0.040160642570281124]),
            ([1, 2], P, 2, [-1, inf]),
        ]
        for w, params, nout, expected in cases:
            with self.subTest(w=w, params=params, nout=nout):
                actual = self.lib.inverse_loading(w, params, nout)
                self.assertEqual(len(expected), len(actual))
                for e, a in zip(expected, actual):
                    self.assertSameResult(float(e), a)

    def test_bad_arguments_raise_value_error(self):
        lib = self.lib
        cases = [
            (lib.molar_mass, ([],), r"z must hold 1 to 4 numbers, not 0"),
            (lib.molar_mass, ([0.2] * 5,), r"z must hold 1 to 4 numbers, not 5"),
            (lib.molar_mass, (0.5,), r"z must be a sequence of numbers"),
            (lib.molar_mass, ("0.5",), r"z must be a sequence of numbers"),
            (lib.molar_mass, (["0.5"],), r"z\[0\] must be a real number"),
            (lib.enthalpy, ("300", FLUE_GAS), r"T must be a real number"),
            (lib.enthalpy, (300, [0.5, None]), r"z\[1\] must be a real number"),
            (lib.viscosity, (True, FLUE_GAS), r"T must be a real number, not True"),
            (lib.inverse_loading, ([1], P), r"w must hold 2 to 4 numbers, not 1"),
            (lib.inverse_loading, ([1, 1, 1, 0], [3, 1, 4]), r"params must hold 4 to 4"),
            (lib.inverse_loading, ([1, 1], P), r"nout 4 reads 4 loadings, but w holds 2"),
            (lib.inverse_loading, ([1, 1, 1, 0], P, 2.0), r"nout must be a whole number"),
            (lib.inverse_loading, ([1, 1, 1, 0], P, 2**63), r"nout .* 64-bit integer"),
        ]
        for method, args, message in cases:
            with self.subTest(method=method.__name__, args=args):
                with self.assertRaisesRegex(ValueError, message):
                    method(*args)

    def test_finds_the_library_in_or_beside_the_package(self):
        package = os.path.dirname(vk38if.__file__)
        for where in ("in", "beside"):
            with self.subTest(where=where), tempfile.TemporaryDirectory() as root:
                shutil.copytree(package, os.path.join(root, "vk38if"),
                                ignore=shutil.ignore_patterns("__pycache__"))
                place = os.path.join(root, "vk38if") if where == "in" else root
                shutil.copy(LIBRARY, os.path.join(place, vk38if.LIBRARY_FILE))
                script = "import vk38if; l = vk38if.load(); print(l.path, l.molar_mass([1]))"
                env = dict(os.environ, PYTHONPATH=root, PYTHONDONTWRITEBYTECODE="1")
                out = subprocess.run([sys.executable, "-c", script], env=env, cwd=root,
                                     capture_output=True, text=True, check=True).stdout
                self.assertEqual(f"{os.path.join(place, vk38if.LIBRARY_FILE)} 44.01\n", out)

    def test_missing_library_names_the_places_looked_in(self):
        with tempfile.TemporaryDirectory() as root:
            shutil.copytree(os.path.dirname(vk38if.__file__), os.path.join(root, "vk38if"),
                            ignore=shutil.ignore_patterns("__pycache__"))
            script = "import vk38if; vk38if.load()"
            env = dict(os.environ, PYTHONPATH=root, PYTHONDONTWRITEBYTECODE="1")
            run = subprocess.run([sys.executable, "-c", script], env=env, cwd=root,
                                 capture_output=True, text=True)
            self.assertNotEqual(0, run.returncode)
            self.assertRegex(run.stderr, r"FileNotFoundError: vk38if: .* is neither at .* nor "
                                         r"at .*; pass its path to vk38if.load\(path\)")


if __name__ == "__main__":
    unittest.main()
