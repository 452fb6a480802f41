"""The vk38if gas-mixture property library (CO2, H2O, N2, O2), called from Python.

    import vk38if
    lib = vk38if.load()                                  # the library inside this package
    lib.molar_mass([0.1, 0.2, 0.3, 0.4])                 # 29.2075, g/mol
    lib.enthalpy(500, [0.12, 0.10, 0.75, 0.03])          # 7.2676133935374985, kJ/mol
    lib.viscosity(300, {"CO2": 0.25, "H2O": 0.25, "N2": 0.25, "O2": 0.25})
                                                         # 0.00021710650257328827, Pa s
    lib.viscosity([300, 400], [0.25, 0.25, 0.25, 0.25])  # one value per temperature
    lib.inverse_loading([1, 1, 1, 0], [3, 1, 4, 2])      # [2.0, 0.5, 9999999866.485682, 0.0]

Every value comes from the exported routines of the loaded library, bit for bit. One state is
one call of the routine: from C, through the extension module vk38if._native where the package
carries it (the Linux wheel, CPython 3.11 and later), else through ctypes; the two give the same
bits and raise the same errors (Library.binding says which; the environment variable
VK38IF_PYTHON_PATH=ctypes asks for ctypes, =extension requires the extension). Many states,
with numpy installed, are one call of the array library beside it (vk38if_arrays), which calls
the routine once per state in a native loop and releases the GIL meanwhile; without numpy or
without that library, one call through ctypes per state. Library.array_path says which.

Every call checks what the routine reported: a routine that stores anything but 1 in its
status word ISTAT raises RoutineError, naming the routine and the first state that did, and
returns no value. (vk38if's own routines store 1 on every call.)

Components are always in the order CO2, H2O, N2, O2. A composition (mole fractions z, or
loadings w) is one of:
- a sequence of 1 to 4 numbers (list, tuple, 1-D numpy array), in that order;
- a mapping from the names "CO2", "H2O", "N2", "O2" to numbers; names left out are 0, and the
  routine evaluates the components up to the last one named;
- for many states at once, a 2-D array-like with one composition per row (every row of
  numbers the same length; rows that are mappings may name different components).
A temperature T, in K, is a number or a 1-D array-like. With one state in, molar_mass,
enthalpy and viscosity return a float; with many, a numpy array when numpy is installed, a
list otherwise. inverse_loading returns one row of values per state in the same kinds. T and
the rows of a composition pair up element by element, and one of them may be a single value.

Arguments are checked before any call, by one rule:
- TypeError for a wrong kind of object: a string, None, a bool, a set, an iterator or
  generator (a composition is read by length and index, never by iteration), a mapping where a
  number is wanted, a numpy array of anything but real numbers;
- ValueError for a wrong value: more than four numbers, too few, a name other than the four
  above, a count of loadings that nout cannot use, an integer too large for a double or for a
  64-bit count, arrays of different lengths, rows of different lengths, the wrong shape.
No more items of a composition are read than the routine can use, plus one to see that there
are too many. Mole fractions are passed as given: not normalised, their sum not tested; NaN and
infinities are passed to the library like any other double. A numpy array that is not
contiguous float64 is converted once (numpy.ascontiguousarray).

Standard library only; numpy is used when it is installed.
"""

import ctypes
import hashlib
import numbers
import os
import re
import sys
from collections.abc import Iterator, Mapping, Set
from typing import NamedTuple

try:
    import numpy as _numpy
except ImportError:  # numpy is optional: many-state results are then lists
    _numpy = None

_PATH = os.environ.get("VK38IF_PYTHON_PATH", "")
if _PATH not in ("", "extension", "ctypes"):
    raise ImportError(f"vk38if: VK38IF_PYTHON_PATH is {_PATH!r}; accepted: 'extension', "
                      "'ctypes', or unset (the extension where the package carries it)")
_extension = None
if _PATH != "ctypes":
    try:
        from . import _native as _extension
    except ImportError:  # not carried (the Windows wheel, the source tree): ctypes alone
        if _PATH == "extension":
            raise


def _source_tree_version():
    """The project version from CMakeLists.txt, for the package run from the source tree (or
    from a build tree's links to it)."""
    top = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(
        os.path.realpath(__file__)))), "CMakeLists.txt")
    try:
        with open(top, encoding="utf-8") as cmake:
            found = re.search(r"project\(vk38if\s+VERSION\s+([0-9.]+)", cmake.read())
    except OSError:
        found = None
    return found.group(1) if found else "0+unknown"


try:  # written into the wheel by build_wheel.cmake
    from ._build import LIBRARY_SHA256 as _BUILT_LIBRARY_SHA256
    from ._build import POW10 as _BUILT_POW10
    from ._build import VERSION as __version__
except ImportError:  # the source tree: no library was built with this package
    __version__ = _source_tree_version()
    _BUILT_POW10 = _BUILT_LIBRARY_SHA256 = None

__all__ = ["COMPONENTS", "LIBRARY_FILE", "ARRAYS_FILE", "Library", "RoutineError", "load",
           "__version__"]

COMPONENTS = ("CO2", "H2O", "N2", "O2")
LIBRARY_FILE = "vk38if.dll" if sys.platform == "win32" else "libvk38if.so.1"
ARRAYS_FILE = "vk38if_arrays.dll" if sys.platform == "win32" else "libvk38if_arrays.so.1"

_INT64_MIN = -(2**63)
_INT64_MAX = 2**63 - 1
_POSITION = {name: k for k, name in enumerate(COMPONENTS)}
_NOT_READ_BY_INDEX = (str, bytes, bytearray, Set, Mapping, Iterator)
_FLOAT = {float}


class RoutineError(RuntimeError):
    """A routine stored something other than 1 in its status word ISTAT.

    .routine is the routine's exported name ("VK38IF_PUGVISC"), .state the 0-based index of
    the first state of the call that reported it (0 for one state; for many, the element of T
    or the row of z or w), .istat the value it stored. No value of the call is returned."""

    def __init__(self, routine, state, istat):
        super().__init__(f"vk38if: {routine} stored ISTAT = {istat}, not 1, for state {state} "
                         "(0-based) of the call")
        self.routine, self.state, self.istat = routine, state, istat

    def __reduce__(self):
        return type(self), (self.routine, self.state, self.istat)


def _package_paths(file_name):
    package_dir = os.path.dirname(os.path.abspath(__file__))
    return [os.path.join(package_dir, file_name),
            os.path.join(os.path.dirname(package_dir), file_name)]


def load(path=None, *, arrays=True):
    """Loads the library and returns a Library.

    path names the library file. Without it the library is looked for inside this package's
    directory (where the wheel installs it), then beside it (in the directory that holds the
    package). Raises FileNotFoundError when it is in neither place, OSError when it does not
    load or lacks one of the four routines. arrays=False evaluates many states with one call
    per state even where the array library is at hand.
    """
    if path is None:
        candidates = _package_paths(LIBRARY_FILE)
        for candidate in candidates:
            if os.path.isfile(candidate):
                path = candidate
                break
        else:
            raise FileNotFoundError(
                f"vk38if: {LIBRARY_FILE} is neither at {candidates[0]} nor at {candidates[1]};"
                " pass its path to vk38if.load(path)")
        library = Library(path, arrays=arrays)
        library._package_library = True
        return library
    return Library(path, arrays=arrays)


_RELOADED = {}


def _reload(path, arrays):
    """A Library unpickled, loaded once per process: the package's own library where path is
    None (on another machine, the library of the package installed there)."""
    key = (path, arrays)
    if key not in _RELOADED:
        _RELOADED[key] = load(path, arrays=arrays)
    return _RELOADED[key]


# --- Arguments: every argument of every routine is read by _argument, by its rule. ---

class _Rule(NamedTuple):
    what: str      # the argument's name in messages
    fewest: int    # numbers per state: 0 for a number (T), else a row of fewest to `most`
    most: int
    holds: str     # what a row holds, for messages
    accepted: str  # the kinds accepted, for messages
    by_name: bool  # a row may be a mapping by component name
    many: bool     # may hold many states


_T = _Rule("T", 0, 0, "", "a number or a 1-D array-like of numbers (K)", False, True)
_Z = _Rule("z", 1, 4, "1 to 4 mole fractions (CO2, H2O, N2, O2)",
           "a sequence of 1 to 4 numbers in the order CO2, H2O, N2, O2, a mapping from those "
           "names to numbers, or a 2-D array-like with one such row per state", True, True)
_W = _Rule("w", 2, 4, "2 to 4 loadings (CO2, H2O, N2, O2)",
           "a sequence of 2 to 4 numbers in the order CO2, H2O, N2, O2, a mapping from those "
           "names to numbers, or a 2-D array-like with one such row per state", True, True)
_P = _Rule("params", 4, 4, "4 numbers (a1, b1, a2, b2)",
           "a sequence of 4 numbers (a1, b1, a2, b2)", False, False)


class _Argument(NamedTuple):
    """An argument as the routines take it. values: for many states with numpy, a
    C-contiguous float64 array of shape (states,) for T and (states, width) for rows; else a
    list of floats or of rows (lists of floats). counts: None when every row holds the same
    number of values, else each row's count (rows that are mappings naming different
    components; in an array, shorter rows are padded with 0)."""
    values: object
    counts: object
    many: bool

    def states(self):
        return len(self.values)

    def lists(self):
        """The values as lists, each row of its own length."""
        values = self.values if isinstance(self.values, list) else self.values.tolist()
        if self.counts is None:
            return values
        return [row[:count] for row, count in zip(values, self.counts)]

    def array(self):
        """The values as a C-contiguous float64 array (one state: of one element or row)."""
        if isinstance(self.values, list):
            return _numpy.array(self.values, dtype=_numpy.float64)
        return self.values

    def width(self):
        """The number of values in the longest row."""
        if isinstance(self.values, list):
            return max(len(row) for row in self.values)
        return self.values.shape[1]


def _kind(value):
    return type(value).__name__


def _zero_dim(value):
    """A 0-d array (numpy's, or any with shape ()) stands for its one element."""
    return getattr(value, "shape", None) == () and hasattr(value, "__getitem__")


def _is_array_like(value):
    """Read by length and index: a sequence or an array, never a string, set or iterator."""
    if type(value) in (list, tuple):
        return True
    if isinstance(value, _NOT_READ_BY_INDEX):
        return False
    kind = type(value)
    return hasattr(kind, "__len__") and hasattr(kind, "__getitem__") and not _zero_dim(value)


def _real(value, what):
    """value as a float; TypeError unless it is a real number (bool excluded)."""
    if type(value) is float:  # the common case, without the abstract-class checks below
        return value
    if _zero_dim(value):
        value = value[()]
    if isinstance(value, bool) or not isinstance(value, numbers.Real) or \
            _kind(value) == "bool_":
        raise TypeError(f"{what} must be a real number, not {_kind(value)} {value!r}")
    try:
        return float(value)
    except OverflowError:
        raise ValueError(f"{what} is an integer of {len(str(abs(int(value))))} digits, too "
                         "large for a double") from None


def _row(value, what, rule):
    """One row (a composition or the parameters) as a list of floats, reading at most
    rule.most + 1 items."""
    if isinstance(value, Mapping) and rule.by_name:
        if len(value) > len(COMPONENTS):
            raise ValueError(f"{what} names {len(value)} components; accepted: "
                             f"{', '.join(COMPONENTS)}")
        values = [0.0] * len(COMPONENTS)
        last = -1
        for name in list(value.keys()):
            if name not in _POSITION:
                raise ValueError(f"{what}: unknown component {name!r}; accepted names: "
                                 f"{', '.join(COMPONENTS)}")
            k = _POSITION[name]
            values[k] = _real(value[name], f"{what}[{name!r}]")
            last = max(last, k)
        values = values[:last + 1]
    elif _is_array_like(value):
        count = len(value)
        if count > rule.most:
            raise ValueError(f"{what} must hold {rule.holds}, not {count}")
        values = [_real(value[k], f"{what}[{k}]") for k in range(count)]
    else:
        raise TypeError(f"{rule.what} must be {rule.accepted}, not {_kind(value)}")
    if len(values) < rule.fewest:
        raise ValueError(f"{what} must hold {rule.holds}, not {len(values)}")
    return values


def _from_ndarray(value, rule):
    """A numpy array, checked for its kind and shape and converted once."""
    what = rule.what
    if value.dtype.kind not in "fiu":
        raise TypeError(f"{what} must hold real numbers, not {value.dtype.type.__name__} "
                        f"(a numpy array of dtype {value.dtype}, shape {value.shape})")
    if value.ndim > 2:
        raise ValueError(f"{what} has {value.ndim} dimensions (shape {value.shape}); at most "
                         "2 are accepted")
    if rule.fewest == 0 and value.ndim != 1:
        raise ValueError(f"{what} must be a number or a 1-D array-like, not a 2-D array "
                         f"(shape {value.shape})")
    if rule.fewest > 0:
        if value.ndim == 2 and not rule.many:
            raise ValueError(f"{what} must be 1-D, not of shape {value.shape}")
        width = value.shape[-1]
        if not rule.fewest <= width <= rule.most:
            per_row = " per row" if value.ndim == 2 else ""
            raise ValueError(f"{what} has shape {value.shape}: it must hold {rule.holds}"
                             f"{per_row}, not {width}")
    try:
        values = _numpy.ascontiguousarray(value, dtype=_numpy.float64)
    except MemoryError:
        raise MemoryError(f"{what} of shape {value.shape} does not fit in memory as "
                          "contiguous doubles") from None
    if value.ndim == (1 if rule.fewest == 0 else 2):
        return _Argument(values, None, True)
    return _Argument([values.tolist()], None, False)  # one row: the scalar path


def _packed(values, counts, many, width):
    """_Argument from lists: for many states, a numpy array when numpy is installed."""
    if _numpy is None or not many:
        return _Argument(values, counts, many)
    if width is None:  # numbers
        return _Argument(_numpy.array(values, dtype=_numpy.float64), None, many)
    array = _numpy.zeros((len(values), width))
    if counts is None:
        if values:
            array[:] = values
    else:
        for k, row in enumerate(values):
            array[k, :len(row)] = row
    return _Argument(array, counts, many)


def _argument(value, rule):
    """value, an argument read by rule, as the routines take it: an _Argument that holds one
    state (many False) or one per element or row (many True)."""
    what = rule.what
    # The common single states first, checked at C speed: a float, a short list of floats.
    if type(value) is float and rule.fewest == 0:
        return _Argument([value], None, False)
    if type(value) in (list, tuple) and rule.fewest <= len(value) <= rule.most and \
            rule.fewest > 0 and set(map(type, value)) == _FLOAT:
        return _Argument([list(value)], None, False)
    if _numpy is not None and isinstance(value, _numpy.ndarray) and value.ndim > 0:
        if value.dtype.kind != "O":
            return _from_ndarray(value, rule)
        value = value.tolist()  # numbers as Python objects: checked one by one below
    if rule.fewest == 0:  # a temperature, or one per state
        if type(value) in (float, int):
            return _packed([_real(value, what)], None, False, None)
        if isinstance(value, _NOT_READ_BY_INDEX):
            raise TypeError(f"{what} must be {rule.accepted}, not {_kind(value)}")
        if not _is_array_like(value):
            return _packed([_real(value, what)], None, False, None)
        if type(value) in (list, tuple) and set(map(type, value)) <= {float}:
            return _packed(list(value), None, True, None)
        return _packed([_real(value[k], f"{what}[{k}]") for k in range(len(value))], None,
                       True, None)
    # A row, or one per state.
    if rule.many and _is_array_like(value) and len(value) > 0 and \
            not isinstance(value[0], numbers.Number) and not _zero_dim(value[0]) and \
            (isinstance(value[0], Mapping) or _is_array_like(value[0])):
        rows = [_row(row, f"{what}[{i}]", rule) for i, row in enumerate(value)]
        counts = [len(row) for row in rows]
        by_name = [isinstance(row, Mapping) for row in value]
        lengths = {count for count, named in zip(counts, by_name) if not named}
        if len(lengths) > 1:
            sequences = [i for i, named in enumerate(by_name) if not named]
            first = sequences[0]
            other = next(i for i in sequences if counts[i] != counts[first])
            raise ValueError(f"{what} has rows of different lengths: row {first} holds "
                             f"{counts[first]} numbers, row {other} holds {counts[other]}; "
                             f"every row must hold the same number ({rule.holds})")
        uniform = len(set(counts)) == 1
        return _packed(rows, None if uniform else counts, True, max(counts))
    row = _row(value, what, rule)
    return _packed([row], None, False, len(row))


def _pair(t, z):
    """The number of states of T and z together: element by element, or one repeated."""
    if t.many and z.many and t.states() != z.states():
        raise ValueError(f"T holds {t.states()} temperatures but z holds {z.states()} "
                         "compositions")
    return t.states() if t.many else z.states()


def _count(nout):
    if _zero_dim(nout):
        nout = nout[()]
    if isinstance(nout, bool) or not isinstance(nout, numbers.Integral):
        raise TypeError(f"nout must be a whole number, not {_kind(nout)} {nout!r}")
    nout = int(nout)
    if not _INT64_MIN <= nout <= _INT64_MAX:
        raise ValueError(f"nout {nout} is out of the range of a 64-bit integer")
    return nout


def _as_result(values, many):
    """A list of values as the routines return them: a float for one state, else an array."""
    if not many:
        return float(values[0])
    return _numpy.array(values, dtype=float) if _numpy is not None else values


# --- The library. ---

_POINTER = ctypes.c_void_p
_I64 = ctypes.c_int64
_ARRAY_CALLS = {  # name: (routine, argument types after the routine and n)
    "vk38if_molar_mass_many": [_POINTER, _I64, _I64, _POINTER],
    "vk38if_enthalpy_many": [_POINTER, _I64, _POINTER, _I64, _I64, _POINTER],
    "vk38if_viscosity_many": [_POINTER, _I64, _POINTER, _I64, _I64, _POINTER],
    "vk38if_inverse_loading_many": [_POINTER, _I64, _I64, _POINTER, _I64, _POINTER, _I64],
}


def _sha256(path):
    with open(path, "rb") as library:
        return hashlib.sha256(library.read()).hexdigest()


def _address(function):
    return ctypes.cast(function, _POINTER).value


class _ReadInPython:
    """Where the extension module is absent: every form of argument is read in Python."""

    @staticmethod
    def _not_here(*arguments):
        return NotImplemented

    molar_mass = enthalpy = viscosity = inverse_loading = _not_here


class Library:
    """The four routines of one loaded vk38if library; the path it was loaded from is .path.

    .binding: "extension" when the routines are called from C (vk38if._native), "ctypes" when
    through ctypes; the same bits and errors either way. .array_path: "native" when many
    states are one call of the array library (.arrays_library names it), "per-state" when they
    are one call each (numpy is not installed, the array library is not beside the library or
    in this package, or load() was given arrays=False). .pow10: which 10^x the viscosity uses,
    "crt" or "exact", as written into this package when it was built; None for a library file
    other than that one.

    A Library pickles as the way it was loaded, and is loaded again, once per process, where
    it is unpickled: load() of the package's own library (on another machine, the library of
    the package installed there), else the same path. So its methods can be handed to worker
    processes (multiprocessing, Dask)."""

    def __init__(self, path, *, arrays=True):
        self.path = os.path.abspath(os.fspath(path))
        self._package_library = False
        self._arrays_wanted = arrays
        self._dll = ctypes.CDLL(self.path)
        self._molar_mass = self._routine("VK38IF_PUAVMOLW")
        self._enthalpy = self._routine("VK38IF_PUGENTHM")
        self._inverse_loading = self._routine("VK38IF_PUGISOW")
        self._viscosity = self._routine("VK38IF_PUGVISC")
        self.pow10 = _BUILT_POW10 if _BUILT_LIBRARY_SHA256 is not None and \
            _sha256(self.path) == _BUILT_LIBRARY_SHA256 else None
        self.arrays_library = None
        self._arrays_dll = None
        self._many = {}
        if arrays:
            self._load_arrays()
        self._calls = _ReadInPython()
        self.binding = "ctypes"
        if _extension is not None:
            many = None if not self._many else tuple(
                _address(self._many[f"vk38if_{name}_many"])
                for name in ("molar_mass", "enthalpy", "inverse_loading", "viscosity"))
            with_numpy = _numpy is not None
            self._calls = _extension.Calls(
                _address(self._molar_mass), _address(self._enthalpy),
                _address(self._inverse_loading), _address(self._viscosity), many,
                _numpy.ndarray if with_numpy else None, _numpy.empty if with_numpy else None,
                RoutineError, self.arrays_library or "", (self._dll, self._arrays_dll))
            self.binding = "extension"

    def __repr__(self):
        return f"vk38if.Library({self.path!r})"

    def __reduce__(self):
        return _reload, (None if self._package_library else self.path, self._arrays_wanted)

    @property
    def array_path(self):
        return "native" if self._many and _numpy is not None else "per-state"

    def _routine(self, name):
        try:
            routine = getattr(self._dll, name)
        except AttributeError:
            raise OSError(f"vk38if: {self.path} does not export {name}") from None
        # No argtypes: every argument is a ctypes array (passed as its address) or None, and
        # leaving out the per-call conversion halves the cost of a call.
        routine.restype = None
        return routine

    def _load_arrays(self):
        """The array library beside the loaded library, else the one in this package."""
        for candidate in [os.path.join(os.path.dirname(self.path), ARRAYS_FILE),
                          _package_paths(ARRAYS_FILE)[0]]:
            if not os.path.isfile(candidate):
                continue
            try:
                arrays = ctypes.CDLL(candidate)
                calls = {name: getattr(arrays, name) for name in _ARRAY_CALLS}
            except (OSError, AttributeError):
                continue
            for name, call in calls.items():
                call.argtypes = [_POINTER, _I64] + _ARRAY_CALLS[name]
                call.restype = _I64
            self._arrays_dll, self._many, self.arrays_library = arrays, calls, candidate
            return

    def _native(self, name, routine, *arguments):
        """One call of the array library: the number of states whose ISTAT was not 1."""
        function = f"vk38if_{name}_many"
        status = self._many[function](ctypes.cast(routine, _POINTER), *arguments)
        if status < 0:
            raise RuntimeError(f"vk38if: {self.arrays_library} refused {function} with status "
                               f"{status}")
        return status

    def _failed_states(self, failed, routine):
        return RuntimeError(f"vk38if: {self.arrays_library} counted {failed} failed states of "
                            f"{routine.__name__}, but one call per state found none")

    def _mixture(self, name, routine, t, z):
        """molar_mass (t None), enthalpy or viscosity over the states of t and z."""
        if not z.many and (t is None or not t.many):  # one state: one call, lists of one
            return self._mixture_per_state(routine, None if t is None else t.values, z.values,
                                           1)[0]
        states = z.states() if t is None else _pair(t, z)
        many = z.many or (t is not None and t.many)
        if many and self.array_path == "native":
            if z.counts is None:  # the converted arrays, to the extension where it is loaded
                z_value = z.array() if z.many else z.values[0]
                arguments = (z_value,) if t is None else \
                    (t.array() if t.many else t.values[0], z_value)
                result = getattr(self._calls, name)(*arguments)
                if result is not NotImplemented:
                    return result
            out = _numpy.empty(states)
            if states > 0:
                failed = self._mixture_native(name, routine, t, z, out)
                if failed:  # the first state that failed, one call each
                    self._mixture_per_state(routine, None if t is None else t.lists(),
                                            z.lists(), states)
                    raise self._failed_states(failed, routine)
            return out
        ts = None if t is None else t.lists()
        return _as_result(self._mixture_per_state(routine, ts, z.lists(), states), many)

    def _mixture_native(self, name, routine, t, z, out):
        """One call per group of rows with one count: all rows, unless rows named different
        components. Returns the number of states that failed."""
        zs, ts = z.array(), None if t is None else t.array()
        groups = [(None, zs.shape[1])] if z.counts is None else \
            [(_numpy.flatnonzero(_numpy.asarray(z.counts) == c), c) for c in set(z.counts)]
        failed = 0
        for rows, count in groups:
            group_z = zs if rows is None else _numpy.ascontiguousarray(zs[rows, :count])
            target = out if rows is None else _numpy.empty(len(rows))
            z_arguments = (group_z.ctypes.data, count if z.many else 0, count)
            if t is None:
                failed += self._native(name, routine, len(target), *z_arguments,
                                       target.ctypes.data)
            else:
                group_t = ts if rows is None or not t.many else ts[rows]
                failed += self._native(name, routine, len(target), group_t.ctypes.data,
                                       1 if t.many else 0, *z_arguments, target.ctypes.data)
            if rows is not None:
                out[rows] = target
        return failed

    @staticmethod
    def _mixture_per_state(routine, ts, zs, states):
        """Calls routine once per state, all in one frame, and checks each state's ISTAT. With
        a temperature (ts not None), XIN = (T, unused, z(1..4)) and IPXIN = (1, 2, 3); without,
        XIN = z(1..4) and IPXIN(1) = 1. Many compositions are laid out one after another, six
        doubles a state, and the positions move from state to state."""
        nout = (ctypes.c_int64 * 1)(1)
        ipxin = (ctypes.c_int64 * 3)(1, 2, 3)
        ipyout = (ctypes.c_int64 * 1)(1)
        istat = (ctypes.c_int64 * 1)()
        yout = (ctypes.c_double * 1)()
        iin = (ctypes.c_int64 * 1)()
        out = []
        append = out.append
        # ISTAT is set to 0 before each call, so that a routine that stores nothing fails too.
        if len(zs) == 1:  # one composition: only T changes from state to state
            z = list(zs[0])
            iin[0] = len(z)
            xin = (ctypes.c_double * 6)()
            if ts is None:
                xin[0:len(z)] = z
                routine(xin, iin, yout, nout, ipxin, ipyout, istat)
                if istat[0] != 1:
                    raise RoutineError(routine.__name__, 0, istat[0])
                return [yout[0]] * states
            xin[2:2 + len(z)] = z
            for t in (ts * states if len(ts) == 1 else ts):
                xin[0] = t
                istat[0] = 0
                routine(xin, iin, yout, nout, ipxin, ipyout, istat)
                if istat[0] != 1:
                    raise RoutineError(routine.__name__, len(out), istat[0])
                append(yout[0])
            return out
        xin = (ctypes.c_double * (6 * states))()
        if ts is not None:
            xin[0::6] = ts * states if len(ts) == 1 else ts
        counts = {len(z) for z in zs}
        uniform = len(counts) == 1
        if uniform:
            iin[0] = counts.pop()
            for i in range(iin[0]):
                xin[2 + i::6] = [z[i] for z in zs]
        else:
            for k, z in enumerate(zs):
                xin[6 * k + 2:6 * k + 2 + len(z)] = z
        # One loop per layout, so that a state costs no more than its position updates.
        if not uniform:
            t_step = 0 if ts is None else 2
            for z_at, nc in zip(range(3, 6 * states, 6), [len(z) for z in zs]):
                ipxin[0] = z_at - t_step
                ipxin[2] = z_at
                iin[0] = nc
                istat[0] = 0
                routine(xin, iin, yout, nout, ipxin, ipyout, istat)
                if istat[0] != 1:
                    raise RoutineError(routine.__name__, len(out), istat[0])
                append(yout[0])
        elif ts is None:
            for z_at in range(3, 6 * states, 6):
                ipxin[0] = z_at
                istat[0] = 0
                routine(xin, iin, yout, nout, ipxin, ipyout, istat)
                if istat[0] != 1:
                    raise RoutineError(routine.__name__, len(out), istat[0])
                append(yout[0])
        else:
            for t_at in range(1, 6 * states, 6):
                ipxin[0] = t_at
                ipxin[2] = t_at + 2
                istat[0] = 0
                routine(xin, iin, yout, nout, ipxin, ipyout, istat)
                if istat[0] != 1:
                    raise RoutineError(routine.__name__, len(out), istat[0])
                append(yout[0])
        return out

    def molar_mass(self, z):
        """Mean molar mass in g/mol of the mole fractions z (CO2, H2O, N2, O2): the sum of
        z(i) times the molar mass of component i. z is one composition or one per row."""
        result = self._calls.molar_mass(z)
        if result is NotImplemented:  # a form that only the Python code reads
            result = self._mixture("molar_mass", self._molar_mass, None, _argument(z, _Z))
        return result

    def enthalpy(self, T, z):
        """Molar enthalpy in kJ/mol relative to 273.15 K, at T in K, of the mole fractions z
        (CO2, H2O, N2, O2): the sum of z(i) * (T - 273.15 K) * Cp_i(T), Cp_i the cubic heat
        capacity of component i at T, times 0.001. T a number or 1-D; z one composition or
        one per row."""
        result = self._calls.enthalpy(T, z)
        if result is NotImplemented:
            result = self._mixture("enthalpy", self._enthalpy, _argument(T, _T),
                                   _argument(z, _Z))
        return result

    def viscosity(self, T, z):
        """Mixture viscosity in Pa s at T in K, of the mole fractions z (CO2, H2O, N2, O2):
        the z-weighted sum of the component viscosities, log10(mu_i / mPa s) =
        VISA_i * (1/T - 1/VISB_i), times 0.001. It falls as T rises; there is no pressure
        input. T a number or 1-D; z one composition or one per row."""
        result = self._calls.viscosity(T, z)
        if result is NotImplemented:
            result = self._mixture("viscosity", self._viscosity, _argument(T, _T),
                                   _argument(z, _Z))
        return result

    def inverse_loading(self, w, params, nout=None):
        """Gas-side values in equilibrium with the adsorbed loadings w (CO2, H2O, N2, O2: 2 to
        4 of them, a sequence or a mapping by name, or one row per state), in the unit of p in
        params = (a1, b1, a2, b2), the Langmuir constants of CO2 and H2O: CO2 from the
        competitive Langmuir pair, H2O from its own Langmuir relation, N2 and O2 from
        w = 1e-10 (as a single-precision value) * p.

        nout, the number of outputs wanted, defaults to the number of loadings given; it may
        be larger (at most 4 values come back) but must not need more loadings than given
        (nout 1 and 2 read two, 3 reads three, 4 or more read four). Returns min(nout, 4)
        values, none for nout <= 0: for one state, one row of values; for rows of w, one row
        per state; numpy arrays (1-D and 2-D) when numpy is installed, lists otherwise.
        """
        result = self._calls.inverse_loading(w, params, nout)
        if result is not NotImplemented:
            return result
        w = _argument(w, _W)
        p = _argument(params, _P)
        fewest = w.width() if w.counts is None else min(w.counts)
        if nout is None:
            if w.counts is not None:
                raise ValueError("the rows of w hold different numbers of loadings; "
                                 "pass nout")
            nout = fewest
        nout = _count(nout)
        written = max(0, min(nout, 4))
        needed = 0 if nout <= 0 else max(2, written)
        if needed > fewest:
            raise ValueError(f"nout {nout} reads {needed} loadings, but w holds {fewest}")
        states = w.states()
        if w.many and self.array_path == "native":
            ws, ps = w.array(), p.array()
            result = self._calls.inverse_loading(ws, p.values[0], nout)
            if result is not NotImplemented:
                return result
            out = _numpy.empty((states, written))
            # Every state is evaluated, so that its ISTAT is seen, even when nout asks for
            # nothing.
            if states > 0:
                failed = self._native("inverse_loading", self._inverse_loading, states,
                                      ws.ctypes.data, ws.shape[1], ws.shape[1], ps.ctypes.data,
                                      nout, out.ctypes.data, written)
                if failed:
                    self._inverse_loading_per_state(w.lists(), p.lists()[0], nout, written)
                    raise self._failed_states(failed, self._inverse_loading)
            return out
        rows = self._inverse_loading_per_state(w.lists(), p.lists()[0], nout, written)
        if _numpy is not None:
            rows = _numpy.array(rows, dtype=float).reshape(states, written)
        return rows if w.many else rows[0]

    def _inverse_loading_per_state(self, ws, p, nout, written):
        # XIN = (a1, b1, a2, b2, then w(1..4) of each state): real input 4 is P (column by
        # column, leading dimension IIN(2) = 2), real input 3 the state's w; real inputs 1, 2
        # and 5 are never read. Each state's outputs go to four elements of their own.
        states = len(ws)
        xin = (ctypes.c_double * (4 + 4 * states))()
        xin[0:4] = p
        for k, row in enumerate(ws):
            xin[4 + 4 * k:4 + 4 * k + len(row)] = row
        iin = (ctypes.c_int64 * 2)(0, 2)
        yout = (ctypes.c_double * (4 * states))()
        count = (ctypes.c_int64 * 1)(nout)
        ipxin = (ctypes.c_int64 * 5)(1, 1, 5, 1, 1)
        ipyout = (ctypes.c_int64 * 1)(1)
        istat = (ctypes.c_int64 * 1)()
        routine = self._inverse_loading
        for at in range(1, 4 * states, 4):
            ipxin[2] = at + 4
            ipyout[0] = at
            istat[0] = 0  # so that a routine that stores nothing fails too
            routine(xin, iin, yout, count, ipxin, ipyout, istat, None, None, None, None)
            if istat[0] != 1:
                raise RoutineError(routine.__name__, at // 4, istat[0])
        flat = list(yout)
        return [flat[at:at + written] for at in range(0, 4 * states, 4)]
