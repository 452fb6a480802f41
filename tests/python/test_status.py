"""What the routines report: the binding passes on the values of a routine that stores 1 in
ISTAT and raises vk38if.RoutineError, naming the routine and the first state, for any other
status, on one state and on many, through every path. The libraries under test
(reporting_library.c) store 42.0 in every output, and ISTAT 1 when the first value read is
below 350, else 0 (VK38IF_TEST_REPORTING), or leave ISTAT alone (VK38IF_TEST_SILENT)."""

import os
import pickle
import unittest

import vk38if

try:
    import numpy
except ImportError:
    numpy = None

P = [3, 1, 4, 2]
Z = [0.25, 0.25, 0.25, 0.25]
NAMES = {"molar_mass": "VK38IF_PUAVMOLW", "enthalpy": "VK38IF_PUGENTHM",
         "viscosity": "VK38IF_PUGVISC", "inverse_loading": "VK38IF_PUGISOW"}


def calls(first_values):
    """Each routine over states whose first values read are first_values."""
    rows = [[x, 0.5, 0.25, 0.25] for x in first_values]
    return [("molar_mass", (rows,)), ("enthalpy", (first_values, Z)),
            ("viscosity", (first_values, Z)), ("inverse_loading", (rows, P))]


class Status(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        reporting = os.environ["VK38IF_TEST_REPORTING"]
        cls.libraries = {"native": vk38if.load(reporting),
                         "per-state": vk38if.load(reporting, arrays=False)}
        cls.silent = vk38if.load(os.environ["VK38IF_TEST_SILENT"])
        cls.silent_per_state = vk38if.load(os.environ["VK38IF_TEST_SILENT"], arrays=False)

    def assertReports(self, call, routine, state):
        with self.assertRaises(vk38if.RoutineError) as raised:
            call()
        error = raised.exception
        self.assertIsInstance(error, RuntimeError)
        self.assertEqual((routine, state, 0), (error.routine, error.state, error.istat))
        self.assertRegex(str(error), rf"^vk38if: {routine} stored ISTAT = 0, not 1, for state "
                                     rf"{state} \(0-based\) of the call$")

    def test_values_pass_where_the_status_is_1(self):
        for path, lib in self.libraries.items():
            with self.subTest(path=path):
                self.assertEqual(42.0, lib.molar_mass([0.1, 0.2, 0.3, 0.4]))
                self.assertEqual(42.0, lib.enthalpy(300, Z))
                self.assertEqual([42.0, 42.0], list(lib.viscosity([300, 349.5], Z)))
                self.assertEqual([42.0] * 4, list(lib.inverse_loading([1, 1, 1, 0], P)))
                for name, args in calls([300.0, 100.0, 0.5]):
                    self.assertEqual([42.0] * 3 if name != "inverse_loading" else [[42.0] * 4] * 3,
                                     [list(r) if name == "inverse_loading" else r
                                      for r in getattr(lib, name)(*args)], name)

    def test_one_state_that_reports_raises(self):
        for path, lib in self.libraries.items():
            for name, args in calls([400.0]):
                # One state: the first row, or the one temperature.
                one = (args[0][0],) + args[1:] if name in ("molar_mass", "inverse_loading") \
                    else (400.0,) + args[1:]
                with self.subTest(path=path, routine=name):
                    self.assertReports(lambda: getattr(lib, name)(*one), NAMES[name], 0)
        # A routine that stores nothing in ISTAT has not reported success either.
        self.assertReports(lambda: self.silent.viscosity(300.0, Z), "VK38IF_PUGVISC", 0)
        self.assertReports(lambda: self.silent.inverse_loading([1, 1], P), "VK38IF_PUGISOW", 0)

    def test_many_states_name_the_first_that_reported(self):
        first_values = [300.0, 200.0, 400.0, 100.0, 500.0]
        for path, lib in self.libraries.items():
            for name, args in calls(first_values):
                with self.subTest(path=path, routine=name, form="lists"):
                    self.assertReports(lambda: getattr(lib, name)(*args), NAMES[name], 2)
            # Rows naming different components are evaluated in groups; the first state is
            # still the first in the order given.
            named = [{"CO2": 100.0}, {"CO2": 200.0, "H2O": 0.5}, {"CO2": 400.0},
                     {"CO2": 500.0, "H2O": 0.5}]
            with self.subTest(path=path, form="rows of different counts"):
                self.assertReports(lambda: lib.molar_mass(named), "VK38IF_PUAVMOLW", 2)
        for silent in (self.silent, self.silent_per_state):
            with self.subTest(path=silent.array_path, library="silent"):
                self.assertReports(lambda: silent.viscosity([300.0, 200.0], Z), "VK38IF_PUGVISC",
                                   0)
                # nout 0 asks for no value, but every state is still evaluated and checked.
                self.assertReports(lambda: silent.inverse_loading([[1, 1], [1, 1]], P, 0),
                                   "VK38IF_PUGISOW", 0)

    @unittest.skipIf(numpy is None, "numpy is not installed")
    def test_arrays_name_the_first_state_that_reported(self):
        n = 1000
        first_values = numpy.full(n, 300.0)
        first_values[[777, 901]] = 400.0
        rows = numpy.tile([300.0, 0.5, 0.25, 0.25], (n, 1))
        rows[:, 0] = first_values
        cases = [("molar_mass", (rows,)), ("molar_mass", (rows[:, :2],)),
                 ("enthalpy", (first_values, Z)), ("viscosity", (first_values, numpy.array(Z))),
                 ("viscosity", (first_values, rows)), ("viscosity", (400.0, rows)),
                 ("inverse_loading", (rows, P)), ("inverse_loading", (rows, P, 2)),
                 ("viscosity", (first_values.astype(numpy.float32), Z))]
        for path, lib in self.libraries.items():
            for name, args in cases:
                state = 0 if numpy.ndim(args[0]) == 0 else 777
                with self.subTest(path=path, routine=name, args=[numpy.shape(a) for a in args]):
                    self.assertReports(lambda: getattr(lib, name)(*args), NAMES[name], state)
        self.assertEqual("native", self.libraries["native"].array_path)

    def test_the_error_pickles(self):
        error = pickle.loads(pickle.dumps(vk38if.RoutineError("VK38IF_PUGVISC", 3, 0)))
        self.assertEqual(("VK38IF_PUGVISC", 3, 0), (error.routine, error.state, error.istat))
        self.assertIn("for state 3", str(error))


if __name__ == "__main__":
    unittest.main()
