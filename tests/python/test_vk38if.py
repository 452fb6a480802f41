"""The Python binding: worked results bit for bit, where it finds the library, and the
arguments it refuses before calling anything. The library under test is named by the
environment variable VK38IF_TEST_LIBRARY."""

import itertools
import math
import os
import pickle
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import unittest.mock

import vk38if
import vk38if_model as model  # the reference model, tools/refmodel/

try:
    import numpy
except ImportError:
    numpy = None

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

    # The expected values in the next two tests are copies of rows of the worked-result
    # tables in tools/host/worked_results.h, which the C++ tests and `vk38if check` read.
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
            ([1, 1], P, None, [2, 0.5]),  # nout defaults to the number of loadings given
            ([1, 1, 1], P, None, [2, 0.5, 9999999866.485682]),
            ({"CO2": 1, "H2O": 1, "N2": 1}, P, None, [2, 0.5, 9999999866.485682]),
            ([1, 1, 1, 0], P, 1, [2]),
            ([1, 1], P, 1, [2]),
        ]
        for w, params, nout, expected in cases:
            with self.subTest(w=w, params=params, nout=nout):
                actual = self.lib.inverse_loading(w, params, *([] if nout is None else [nout]))
                self.assertIsInstance(actual, list if numpy is None else numpy.ndarray)
                self.assertEqual(len(expected), len(actual))
                for e, a in zip(expected, actual):
                    self.assertSameResult(float(e), a)

    def test_arrays_give_the_bits_of_the_reference_model_and_of_scalar_calls(self):
        temperatures = [200.0, 273.15, 298.15, 300.0, 400.0, 512.5, 800.0, 1000.0]
        rows = [FLUE_GAS, [0.25] * 4, [1.0], [0.5, 0.5, 0.0], [0.0004, 0.0, 0.7808, 0.2095]]
        # The same rows as an argument: rows of numbers all of one length, and those of other
        # lengths named, so that each row is evaluated with its own number of components.
        named = [FLUE_GAS, [0.25] * 4, {"CO2": 1.0}, {"CO2": 0.5, "H2O": 0.5, "N2": 0.0},
                 rows[4]]
        air = {"CO2": 0.0004, "N2": 0.7808, "O2": 0.2095}  # H2O left out: 0
        forms = [  # (T, z, the states they stand for as (T, z) pairs)
            (temperatures, FLUE_GAS, [(t, FLUE_GAS) for t in temperatures]),
            (tuple(temperatures), air, [(t, rows[4]) for t in temperatures]),
            (range(300, 305), rows[3], [(float(t), rows[3]) for t in range(300, 305)]),
            (350.0, named, [(350.0, z) for z in rows]),
            (temperatures[:5], named, list(zip(temperatures[:5], rows))),
            (temperatures[:2], [air, {"CO2": 1}], [(temperatures[0], rows[4]),
                                                   (temperatures[1], [1.0])]),
            ([], FLUE_GAS, []),
        ]
        if numpy is not None:
            grid = numpy.linspace(300, 800, 6)
            forms += [
                (grid, FLUE_GAS, [(t, FLUE_GAS) for t in grid.tolist()]),
                (grid.astype(numpy.float32), numpy.array(FLUE_GAS),
                 [(float(t), FLUE_GAS) for t in grid.astype(numpy.float32).tolist()]),
                (numpy.arange(300, 303), FLUE_GAS, [(300.0, FLUE_GAS), (301.0, FLUE_GAS),
                                                    (302.0, FLUE_GAS)]),
                (450.0, numpy.array(rows[:2]), [(450.0, rows[0]), (450.0, rows[1])]),
            ]
        for T, z, states in forms:
            for name in ("enthalpy", "viscosity"):
                with self.subTest(routine=name, T=T, z=z):
                    actual = getattr(self.lib, name)(T, z)
                    self.assertIsInstance(actual, list if numpy is None else numpy.ndarray)
                    self.assertEqual(len(states), len(actual))
                    for (t, zt), a in zip(states, actual):
                        self.assertSameResult(self.expected(name, t, zt), float(a))
                        self.assertSameResult(getattr(self.lib, name)(t, zt), float(a))
        with self.subTest(routine="molar_mass"):
            actual = self.lib.molar_mass(named)
            self.assertEqual(len(rows), len(actual))
            for z, a in zip(rows, actual):
                self.assertSameResult(model.molar_mass(len(z), z), float(a))

    def expected(self, name, t, z):
        """The reference model's value; for a viscosity with a power of ten within 0.05 ulp
        of a rounding midpoint, which the C runtime's pow may round either way, the scalar
        call's."""
        if name == "enthalpy":
            return model.enthalpy(len(z), t, z)
        offsets = [model.power_of_ten(e)[1] for e in model.viscosity_exponents(len(z), t)]
        if any(0.5 - abs(o) < 0.05 for o in offsets):
            return self.lib.viscosity(t, z)
        return model.viscosity(len(z), t, z)

    def test_one_state_gives_a_float_many_an_array_or_a_list(self):
        quarters = {"CO2": 0.25, "H2O": 0.25, "N2": 0.25, "O2": 0.25}
        single = [(self.lib.viscosity, (300, quarters)),
                  (self.lib.enthalpy, (400, tuple(FLUE_GAS)))]
        if numpy is not None:
            single += [(self.lib.viscosity, (numpy.array(300.0), quarters)),
                       (self.lib.enthalpy, (numpy.float64(400), numpy.array(FLUE_GAS))),
                       (self.lib.molar_mass, (numpy.array([0.1, 0.2, 0.3, 0.4]),))]
        for method, args in single:
            with self.subTest(method=method.__name__, args=args):
                self.assertIs(float, type(method(*args)))
        # Without numpy, many states give a list of floats.
        with unittest.mock.patch.object(vk38if, "_numpy", None):
            values = self.lib.viscosity([300, 400], quarters)
            self.assertIs(list, type(values))
            self.assertEqual([float, float], [type(v) for v in values])
            self.assertEqual([[2.0, 0.5], [2.0, 0.5]],
                             self.lib.inverse_loading([[1, 1], [1, 1]], P))
        if numpy is not None:
            rows = self.lib.inverse_loading(numpy.array([[1, 1, 1, 0], [1, 1, -1, 0.0025]]), P)
            self.assertEqual((2, 4), rows.shape)
            self.assertSameResult(-9999999866.485682, float(rows[1, 2]))

    def test_version_and_repr(self):
        self.assertEqual(os.environ["VK38IF_TEST_VERSION"], vk38if.__version__)
        self.assertEqual(f"vk38if.Library({os.path.abspath(LIBRARY)!r})", repr(self.lib))

    def test_the_binding_is_the_one_asked_for(self):
        self.assertEqual(os.environ.get("VK38IF_PYTHON_PATH", "ctypes"), self.lib.binding)

    def test_a_library_pickles_as_the_way_it_was_loaded(self):
        """Loaded again once per process where it is unpickled (a worker), by the same path."""
        copy = pickle.loads(pickle.dumps(self.lib))
        self.assertEqual((self.lib.path, self.lib.array_path), (copy.path, copy.array_path))
        self.assertIs(copy, pickle.loads(pickle.dumps(self.lib)))
        viscosity = pickle.loads(pickle.dumps(self.lib.viscosity))
        self.assertSameResult(0.00021710650257328827, viscosity(300, [0.25] * 4))
        self.assertEqual("per-state",
                         pickle.loads(pickle.dumps(vk38if.load(LIBRARY, arrays=False))).array_path)

    def test_wrong_kind_raises_type_error_wrong_value_value_error(self):
        lib = self.lib
        rows = [[0.1, 0.2], [0.3, 0.4]]
        cases = [
            (TypeError, lib.molar_mass, ({0.5, 0.25},), r"z must be a sequence .*, not set"),
            (TypeError, lib.molar_mass, ((x for x in [0.5]),), r"not generator"),
            (TypeError, lib.molar_mass, (itertools.repeat(0.1),), r"not repeat"),
            (TypeError, lib.molar_mass, (iter([0.5]),), r"not list_iterator"),
            (TypeError, lib.molar_mass, ({"CO2": 1}.keys(),), r"not dict_keys"),
            (TypeError, lib.molar_mass, (0.5,), r"z must be a sequence of 1 to 4 numbers in "
                                                r"the order CO2, H2O, N2, O2, a mapping"),
            (TypeError, lib.molar_mass, ("0.5",), r"z must be a sequence .*, not str"),
            (TypeError, lib.molar_mass, (["0.5"],), r"z\[0\] must be a real number, not str"),
            (TypeError, lib.molar_mass, ({"CO2": "1"},), r"z\['CO2'\] must be a real number"),
            (TypeError, lib.enthalpy, ("300", FLUE_GAS), r"T must be a number or a 1-D"),
            (TypeError, lib.enthalpy, (300, [0.5, None]), r"z\[1\] must be a real number"),
            (TypeError, lib.viscosity, (True, FLUE_GAS), r"T must be a real number, not bool"),
            (TypeError, lib.viscosity, ((t for t in [300]), FLUE_GAS), r"T must be a number"),
            (TypeError, lib.viscosity, ({300}, FLUE_GAS), r"T must be a number"),
            (TypeError, lib.inverse_loading, ([1, 1], {"a1": 3}), r"params must be a sequence"),
            (TypeError, lib.inverse_loading, ([1, 1, 1, 0], P, 2.0), r"nout must be a whole"),
            (TypeError, lib.inverse_loading, ([1, 1, 1, 0], P, True), r"nout must be a whole"),
            (ValueError, lib.molar_mass, ([],), r"z must hold 1 to 4 mole fractions \(CO2, H2O, "
                                               r"N2, O2\), not 0"),
            (ValueError, lib.molar_mass, ([0.2] * 5,), r"z must hold 1 to 4 mole fractions "
                                                      r"\(CO2, H2O, N2, O2\), not 5"),
            (ValueError, lib.molar_mass, ({"CO2": 0.5, "Ar": 0.5},),
             r"z: unknown component 'Ar'; accepted names: CO2, H2O, N2, O2"),
            (ValueError, lib.molar_mass, ({"co2": 1},), r"unknown component 'co2'"),
            (ValueError, lib.molar_mass, ([10**400],), r"z\[0\] is an integer of 401 digits, "
                                                       r"too large for a double"),
            (ValueError, lib.enthalpy, (-10**309, FLUE_GAS), r"T is an integer of 310 digits"),
            (ValueError, lib.enthalpy, ([300, 400, 500], rows), r"T holds 3 temperatures but "
                                                                r"z holds 2 compositions"),
            (TypeError, lib.viscosity, ([[300]], FLUE_GAS), r"T\[0\] must be a real number"),
            (ValueError, lib.molar_mass, ([[0.1] * 5],), r"z\[0\] must hold 1 to 4"),
            (ValueError, lib.inverse_loading, ([1], P), r"w must hold 2 to 4 loadings "
                                                        r"\(CO2, H2O, N2, O2\), not 1"),
            (ValueError, lib.inverse_loading, ([1] * 5, P), r"w must hold 2 to 4 loadings"),
            (ValueError, lib.inverse_loading, ([1, 1, 1, 0], [3, 1, 4]),
             r"params must hold 4 numbers \(a1, b1, a2, b2\), not 3"),
            (ValueError, lib.inverse_loading, ([1, 1], P, 4), r"nout 4 reads 4 loadings, but w "
                                                             r"holds 2"),
            (ValueError, lib.inverse_loading, ([1, 1], P, 3), r"nout 3 reads 3 loadings"),
            (ValueError, lib.inverse_loading, ([1, 1, 1, 0], P, 2**63), r"nout .* 64-bit"),
            (ValueError, lib.inverse_loading, ([1, 1, 1, 0], P, -2**63 - 1), r"nout .* 64-bit"),
            (ValueError, lib.inverse_loading, ([{"CO2": 1, "H2O": 1}, {"CO2": 1, "N2": 1}], P),
             r"the rows of w hold different numbers of loadings; pass nout"),
        ]
        if numpy is not None:
            cases += [
                (TypeError, lib.molar_mass, (numpy.array([True, False]),), r"not bool_"),
                (ValueError, lib.molar_mass, (numpy.zeros((2, 2, 2)),), r"z has 3 dimensions"),
                (ValueError, lib.molar_mass, (numpy.zeros((3, 5)),), r"not 5"),
                (ValueError, lib.enthalpy, (numpy.full((2, 2), 300.0), FLUE_GAS),
                 r"T must be a number or a 1-D array-like, not a 2-D array"),
            ]
        for error, method, args, message in cases:
            with self.subTest(method=method.__name__, args=args):
                with self.assertRaisesRegex(error, message):
                    method(*args)
        for error in (TypeError, ValueError):
            with self.subTest(error=error), self.assertRaises(error):
                lib.molar_mass({"He": 1} if error is ValueError else None)

    def test_reads_no_more_items_than_it_can_use_plus_one(self):
        class Probe:
            """A sequence of `length` items that records which were read."""
            def __init__(self, length):
                self.length, self.read = length, set()

            def __len__(self):
                return self.length

            def __getitem__(self, k):
                if not 0 <= k < self.length:
                    raise IndexError(k)
                self.read.add(k)
                return 0.25

        calls = [(self.lib.molar_mass, lambda z: (z,), 4),
                 (self.lib.viscosity, lambda z: (300, z), 4),
                 (self.lib.inverse_loading, lambda w: (w, P), 4),
                 (self.lib.inverse_loading, lambda p: ([1, 1], p), 4)]
        for method, args, usable in calls:
            for length in (usable, usable + 1, 10**9):
                with self.subTest(method=method.__name__, length=length):
                    probe = Probe(length)
                    if length == usable:
                        method(*args(probe))
                    else:
                        with self.assertRaises(ValueError):
                            method(*args(probe))
                    self.assertLessEqual(max(probe.read, default=-1), usable)

    def test_finds_the_library_in_or_beside_the_package(self):
        package = os.path.dirname(vk38if.__file__)
        for where in ("in", "beside"):
            with self.subTest(where=where), tempfile.TemporaryDirectory() as root:
                shutil.copytree(package, os.path.join(root, "vk38if"),
                                ignore=shutil.ignore_patterns("__pycache__"))
                place = os.path.join(root, "vk38if") if where == "in" else root
                shutil.copy(LIBRARY, os.path.join(place, vk38if.LIBRARY_FILE))
                script = ("import vk38if; l = vk38if.load(); "
                          "print(l.path, l.molar_mass([1]), l.array_path)")
                env = dict(os.environ, PYTHONPATH=root, PYTHONDONTWRITEBYTECODE="1")
                out = subprocess.run([sys.executable, "-c", script], env=env, cwd=root,
                                     capture_output=True, text=True, check=True).stdout
                # Without the array library beside it or in the package: one call per state.
                self.assertEqual(f"{os.path.join(place, vk38if.LIBRARY_FILE)} 44.01 per-state\n",
                                 out)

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


def bit_patterns(values):
    return [bits(float(v)) for v in (numpy.ravel(values) if numpy is not None else values)]


@unittest.skipIf(numpy is None, "numpy is not installed")
class Arrays(unittest.TestCase):
    """Many states in one call of the array library beside the library under test."""

    @classmethod
    def setUpClass(cls):
        cls.lib = vk38if.load(LIBRARY)
        cls.per_state = vk38if.load(LIBRARY, arrays=False)
        rng = numpy.random.default_rng(19)
        n = 100_000
        cls.T = rng.uniform(150.0, 2000.0, n)
        cls.z = rng.uniform(-0.5, 5.0, (n, 4))
        cls.w = rng.uniform(-2.0, 5.0, (n, 4))

    def test_the_array_path_is_named(self):
        self.assertEqual("native", self.lib.array_path)
        self.assertEqual(os.path.join(os.path.dirname(LIBRARY), vk38if.ARRAYS_FILE),
                         self.lib.arrays_library)
        self.assertEqual("per-state", self.per_state.array_path)
        self.assertIsNone(self.per_state.arrays_library)
        with unittest.mock.patch.object(vk38if, "_numpy", None):
            self.assertEqual("per-state", self.lib.array_path)

    def test_array_calls_give_the_bits_of_scalar_calls(self):
        """10^5 random states per routine, beside one call per state with scalars."""
        T, z, w, P4 = self.T, self.z, self.w, [3.0, 1.0, 4.0, 2.0]
        rows, ts = z.tolist(), T.tolist()
        cases = [
            ("molar_mass", (z,), [self.lib.molar_mass(r) for r in rows]),
            ("molar_mass", (z[:, :2],), [self.lib.molar_mass(r[:2]) for r in rows]),
            ("enthalpy", (T, z), [self.lib.enthalpy(t, r) for t, r in zip(ts, rows)]),
            ("viscosity", (T, z), [self.lib.viscosity(t, r) for t, r in zip(ts, rows)]),
            ("viscosity", (T, z[0, :3]), [self.lib.viscosity(t, rows[0][:3]) for t in ts]),
            ("enthalpy", (T[7], z), [self.lib.enthalpy(ts[7], r) for r in rows]),
            ("inverse_loading", (w, P4), [self.lib.inverse_loading(r, P4) for r in w.tolist()]),
            ("inverse_loading", (w[:, :3], P4, 2),
             [self.lib.inverse_loading(r[:3], P4, 2) for r in w.tolist()]),
        ]
        for name, args, scalar in cases:
            with self.subTest(routine=name, shapes=[numpy.shape(a) for a in args]):
                native = getattr(self.lib, name)(*args)
                self.assertIsInstance(native, numpy.ndarray)
                self.assertEqual(bit_patterns(scalar), bit_patterns(native))
                per_state = getattr(self.per_state, name)(*args)
                self.assertEqual(bit_patterns(scalar), bit_patterns(per_state))

    def test_threads_give_the_single_threaded_bits(self):
        parts = numpy.array_split(self.T, 4)
        alone = [self.lib.viscosity(part, [0.12, 0.10, 0.75, 0.03]) for part in parts]
        results = [None] * 4

        def evaluate(k):
            results[k] = self.lib.viscosity(parts[k], [0.12, 0.10, 0.75, 0.03])

        threads = [threading.Thread(target=evaluate, args=(k,)) for k in range(4)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        for k in range(4):
            self.assertEqual(bit_patterns(alone[k]), bit_patterns(results[k]))

    def test_another_thread_runs_during_a_long_array_call(self):
        """The GIL is released for the array call: the main thread keeps running while the
        call is in progress, for most of its duration (were it held, the main thread could run
        at most until the call began)."""
        temperatures = numpy.linspace(250.0, 900.0, 3_000_000)
        started, times = threading.Event(), {}

        def call():
            started.set()
            times["start"] = time.perf_counter()
            self.lib.viscosity(temperatures, FLUE_GAS)
            times["end"] = time.perf_counter()

        worker = threading.Thread(target=call)
        worker.start()
        started.wait()
        stamps = []
        while worker.is_alive():
            stamps.append(time.perf_counter())
        worker.join()
        during = [t for t in stamps if times["start"] < t < times["end"]]
        self.assertTrue(during, "the main thread did not run during the array call")
        self.assertGreater(during[-1] - during[0], 0.5 * (times["end"] - times["start"]))

    def test_layouts_and_values_that_are_taken_as_they_are(self):
        """Non-contiguous, Fortran-ordered, big-endian and integer arrays are converted once;
        NaN and infinities go to the library like any other double; no states give none."""
        T, z = self.T[:202:2], self.z[:202:2]  # every second state: not contiguous
        expected = bit_patterns(self.lib.viscosity(T.copy(), z.copy()))
        for form, (t_form, z_form) in {"strided": (T, z),
                                       "Fortran order": (T, numpy.asfortranarray(z)),
                                       "big-endian": (T.astype(">f8"), z.astype(">f8"))}.items():
            with self.subTest(form=form):
                self.assertEqual(expected, bit_patterns(self.lib.viscosity(t_form, z_form)))
        self.assertEqual(bit_patterns([self.lib.molar_mass([1, 2, 3, 4])] * 2),
                         bit_patterns(self.lib.molar_mass(numpy.array([[1, 2, 3, 4]] * 2))))
        odd = numpy.array([math.nan, math.inf, -math.inf, 0.0, -0.0, 5e-324])
        quarter = [0.25] * 4
        for name in ("enthalpy", "viscosity"):
            with self.subTest(routine=name, T="NaN, infinities, zeros"):
                self.assertEqual(bit_patterns([getattr(self.lib, name)(t, quarter)
                                               for t in odd.tolist()]),
                                 bit_patterns(getattr(self.lib, name)(odd, quarter)))
        self.assertEqual(bit_patterns([self.lib.molar_mass([x, 1.0]) for x in odd.tolist()]),
                         bit_patterns(self.lib.molar_mass(numpy.stack([odd, numpy.ones(6)], 1))))
        self.assertEqual((0,), self.lib.viscosity(numpy.empty(0), quarter).shape)
        self.assertEqual((0,), self.lib.molar_mass(numpy.empty((0, 4))).shape)
        self.assertEqual((0, 4), self.lib.inverse_loading(numpy.empty((0, 4)), P).shape)
        self.assertEqual((3, 0), self.lib.inverse_loading(numpy.ones((3, 4)), P, 0).shape)

    def test_bad_arrays_raise_one_error_naming_the_argument(self):
        lib, T = self.lib, self.T[:5]
        huge = numpy.broadcast_to(numpy.float32(300.0), (2**40,))  # 8 TiB as doubles
        cases = [
            (ValueError, lib.viscosity, (T, self.z[:4]), r"T holds 5 temperatures but z "
                                                         r"holds 4 compositions"),
            (ValueError, lib.molar_mass, (numpy.ones((3, 5)),),
             r"z has shape \(3, 5\): it must hold 1 to 4 mole fractions .* per row, not 5"),
            (ValueError, lib.inverse_loading, (numpy.ones((3, 1)), P),
             r"w has shape \(3, 1\): it must hold 2 to 4 loadings .* per row, not 1"),
            (ValueError, lib.inverse_loading, (numpy.ones((2, 3, 4)), P),
             r"w has 3 dimensions \(shape \(2, 3, 4\)\)"),
            (ValueError, lib.inverse_loading, (numpy.ones(4), numpy.ones((1, 4))),
             r"params must be 1-D, not of shape \(1, 4\)"),
            (ValueError, lib.enthalpy, (T.reshape(5, 1), FLUE_GAS),
             r"T must be a number or a 1-D array-like, not a 2-D array \(shape \(5, 1\)\)"),
            (ValueError, lib.molar_mass, ([[0.1, 0.9], [1]],),
             r"z has rows of different lengths: row 0 holds 2 numbers, row 1 holds 1"),
            (ValueError, lib.inverse_loading, ([[1, 1, 1], [1, 1]], P, 2),
             r"w has rows of different lengths: row 0 holds 3 numbers, row 1 holds 2"),
            (TypeError, lib.molar_mass, (numpy.array([["0.1", "0.9"]]),),
             r"z must hold real numbers, not str_ \(a numpy array of dtype <U3, shape \(1, 2\)\)"),
            (TypeError, lib.viscosity, (T.astype(complex), FLUE_GAS), r"T must hold real numbers, "
                                                                      r"not complex128"),
            (TypeError, lib.enthalpy, (T, numpy.array([b"x"])), r"z must hold real numbers, not "
                                                                r"bytes_"),
            (MemoryError, lib.viscosity, (huge, FLUE_GAS), r"T of shape \(1099511627776,\) does "
                                                           r"not fit in memory"),
        ]
        for error, method, args, message in cases:
            with self.subTest(method=method.__name__, message=message):
                with self.assertRaisesRegex(error, message):
                    method(*args)


if __name__ == "__main__":
    unittest.main()
