"""The vk38if gas-mixture property library (CO2, H2O, N2, O2), called from Python.

    import vk38if
    lib = vk38if.load()                                  # the library inside this package
    lib.molar_mass([0.1, 0.2, 0.3, 0.4])                 # 29.2075, g/mol
    lib.enthalpy(500, [0.12, 0.10, 0.75, 0.03])          # 7.2676133935374985, kJ/mol
    lib.viscosity(300, {"CO2": 0.25, "H2O": 0.25, "N2": 0.25, "O2": 0.25})
                                                         # 0.00021710650257328827, Pa s
    lib.viscosity([300, 400], [0.25, 0.25, 0.25, 0.25])  # one value per temperature
    lib.inverse_loading([1, 1, 1, 0], [3, 1, 4, 2])      # [2.0, 0.5, 9999999866.485682, 0.0]

Each method lays out the host call frame once and calls the exported routine through ctypes
for every state, so it returns the library's own doubles, bit for bit.

Components are always in the order CO2, H2O, N2, O2. A composition (mole fractions z, or
loadings w) is one of:
- a sequence of 1 to 4 numbers (list, tuple, 1-D numpy array), in that order;
- a mapping from the names "CO2", "H2O", "N2", "O2" to numbers; names left out are 0, and the
  routine evaluates the components up to the last one named;
- for many states at once, a 2-D array-like with one composition per row.
A temperature T, in K, is a number or a 1-D array-like. With one state in, a method returns a
float; with many, a numpy array when numpy is installed, a list otherwise. T and the rows of
a composition pair up element by element, and one of them may be a single value.

Arguments are checked before any call, by one rule:
- TypeError for a wrong kind of object: a string, None, a bool, a set, an iterator or
  generator (a composition is read by length and index, never by iteration), a mapping where a
  number is wanted;
- ValueError for a wrong value: more than four numbers, too few, a name other than the four
  above, a count of loadings that nout cannot use, an integer too large for a double or for a
  64-bit count, arrays of different lengths or of more than two dimensions.
No more items of a composition are read than the routine can use, plus one to see that there
are too many. Mole fractions are passed as given: not normalised, their sum not tested.

Standard library only; numpy is used when it is installed.
"""

import ctypes
import numbers
import os
import sys
from collections.abc import Iterator, Mapping, Set

try:
    import numpy as _numpy
except ImportError:  # numpy is optional: many-state results are then lists
    _numpy = None

__version__ = "1.0.0"
__all__ = ["COMPONENTS", "LIBRARY_FILE", "Library", "load", "__version__"]

COMPONENTS = ("CO2", "H2O", "N2", "O2")
LIBRARY_FILE = "vk38if.dll" if sys.platform == "win32" else "libvk38if.so.1"

_INT64_MIN = -(2**63)
_INT64_MAX = 2**63 - 1
_POSITION = {name: k for k, name in enumerate(COMPONENTS)}
_FLOAT = {float}
_ACCEPTED = ("a sequence of 1 to 4 numbers in the order CO2, H2O, N2, O2, a mapping from "
             "those names to numbers, or a 2-D array-like with one such row per state")


def _package_paths():
    package_dir = os.path.dirname(os.path.abspath(__file__))
    return [os.path.join(package_dir, LIBRARY_FILE),
            os.path.join(os.path.dirname(package_dir), LIBRARY_FILE)]


def load(path=None):
    """Loads the library and returns a Library.

    path names the library file. Without it the library is looked for inside this package's
    directory (where the wheel installs it), then beside it (in the directory that holds the
    package). Raises FileNotFoundError when it is in neither place, OSError when it does not
    load or lacks one of the four routines.
    """
    if path is None:
        candidates = _package_paths()
        for candidate in candidates:
            if os.path.isfile(candidate):
                path = candidate
                break
        else:
            raise FileNotFoundError(
                f"vk38if: {LIBRARY_FILE} is neither at {candidates[0]} nor at {candidates[1]};"
                " pass its path to vk38if.load(path)")
    return Library(path)


def _kind(value):
    return type(value).__name__


def _zero_dim(value):
    """A 0-d array (numpy's, or any with shape ()) stands for its one element."""
    return getattr(value, "shape", None) == () and hasattr(value, "__getitem__")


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


def _is_array_like(value):
    """Read by length and index: a sequence or an array, never a string, set or iterator."""
    if type(value) in (list, tuple):
        return True
    if isinstance(value, (str, bytes, bytearray, Set, Mapping, Iterator)):
        return False
    kind = type(value)
    return hasattr(kind, "__len__") and hasattr(kind, "__getitem__") and not _zero_dim(value)


def _refuse(value, what, accepted):
    raise TypeError(f"{what} must be {accepted}, not {_kind(value)}")


def _fast_floats(value, what):
    """A 1-D numeric numpy array as a list of floats, a 2-D one as a 2-D float array; else
    None."""
    if _numpy is not None and isinstance(value, _numpy.ndarray) and value.ndim > 0 and \
            value.dtype.kind in "fiu":
        if value.ndim > 2:
            raise ValueError(f"{what} has {value.ndim} dimensions; at most 2 are accepted")
        value = value.astype(float)
        return value.tolist() if value.ndim == 1 else value
    return None


def _columns(zs):
    """(number of items per row, the columns as lists), or (None, None) for ragged rows."""
    if _numpy is not None and isinstance(zs, _numpy.ndarray):
        return zs.shape[1], [zs[:, i].tolist() for i in range(zs.shape[1])]
    counts = {len(z) for z in zs}
    if len(counts) != 1:
        return None, None
    count = counts.pop()
    return count, [[z[i] for z in zs] for i in range(count)]


def _one_composition(z, what, fewest, names):
    """One composition as a list of floats, reading at most 5 items (4 used, 1 to see more)."""
    if type(z) in (list, tuple) and len(z) <= len(COMPONENTS) and \
            set(map(type, z)) == _FLOAT:  # the common case, checked at C speed
        values = list(z)
    elif isinstance(z, Mapping):
        count = len(z)
        if count > len(COMPONENTS):
            raise ValueError(f"{what} names {count} components; accepted: "
                             f"{', '.join(COMPONENTS)}")
        values = [0.0] * len(COMPONENTS)
        last = -1
        for name in list(z.keys())[:count]:
            if name not in _POSITION:
                raise ValueError(f"{what}: unknown component {name!r}; accepted names: "
                                 f"{', '.join(COMPONENTS)}")
            k = _POSITION[name]
            values[k] = _real(z[name], f"{what}[{name!r}]")
            last = max(last, k)
        values = values[:last + 1]
    elif _is_array_like(z):
        count = len(z)
        if count > len(COMPONENTS):
            raise ValueError(f"{what} must hold {fewest} to 4 {names} (CO2, H2O, N2, O2), "
                             f"not {count}")
        values = [_real(z[k], f"{what}[{k}]") for k in range(count)]
    else:
        _refuse(z, what, _ACCEPTED)
    if len(values) < fewest:
        raise ValueError(f"{what} must hold {fewest} to 4 {names} (CO2, H2O, N2, O2), "
                         f"not {len(values)}")
    return values


def _is_number_like(value):
    return isinstance(value, numbers.Number) or _zero_dim(value)


def _compositions(z, what, fewest, names):
    """(list of compositions, whether z held many states)."""
    if type(z) in (list, tuple) and z and type(z[0]) in (float, int):
        return [_one_composition(z, what, fewest, names)], False
    fast = _fast_floats(z, what)
    if fast is not None:
        if isinstance(fast, _numpy.ndarray):
            if z.shape[1] > len(COMPONENTS) or z.shape[1] < fewest:
                raise ValueError(f"{what} must hold {fewest} to 4 {names} (CO2, H2O, N2, O2) "
                                 f"per row, not {z.shape[1]}")
            return fast, True
        return [_one_composition(fast, what, fewest, names)], False
    if _is_array_like(z) and len(z) > 0 and not _is_number_like(z[0]) and \
            (isinstance(z[0], Mapping) or _is_array_like(z[0])):
        return [_one_composition(row, f"{what}[{i}]", fewest, names)
                for i, row in enumerate(z)], True
    return [_one_composition(z, what, fewest, names)], False


def _temperatures(T):
    """(list of temperatures, whether T held many)."""
    if type(T) in (float, int):
        return [_real(T, "T")], False
    fast = _fast_floats(T, "T")
    if fast is not None:
        if T.ndim != 1:
            raise ValueError("T must be a number or a 1-D array-like, not a 2-D array")
        return fast, True
    if isinstance(T, (Mapping, Set, Iterator, str, bytes, bytearray)):
        _refuse(T, "T", "a number or a 1-D array-like of numbers (K)")
    if _is_array_like(T):
        return [_real(T[k], f"T[{k}]") for k in range(len(T))], True
    return [_real(T, "T")], False


def _pair(ts, t_many, zs, z_many):
    """Pairs temperatures and compositions element by element; a single one is repeated."""
    if t_many and z_many and len(ts) != len(zs):
        raise ValueError(f"T holds {len(ts)} temperatures but z holds {len(zs)} compositions")
    return len(ts) if t_many else len(zs)


def _result(values, many):
    if not many:
        return values[0]
    return _numpy.array(values, dtype=float) if _numpy is not None else values


def _parameters(params):
    """(a1, b1, a2, b2) as four floats, reading at most five items."""
    fast = _fast_floats(params, "params")
    if fast is not None:
        params = fast
    if not _is_array_like(params):
        _refuse(params, "params", "a sequence of 4 numbers (a1, b1, a2, b2)")
    if len(params) != 4:
        raise ValueError(f"params must hold 4 numbers (a1, b1, a2, b2), not {len(params)}")
    return [_real(params[k], f"params[{k}]") for k in range(4)]


def _count(nout):
    if _zero_dim(nout):
        nout = nout[()]
    if isinstance(nout, bool) or not isinstance(nout, numbers.Integral):
        raise TypeError(f"nout must be a whole number, not {_kind(nout)} {nout!r}")
    nout = int(nout)
    if not _INT64_MIN <= nout <= _INT64_MAX:
        raise ValueError(f"nout {nout} is out of the range of a 64-bit integer")
    return nout


class Library:
    """The four routines of one loaded vk38if library; the path it was loaded from is .path."""

    def __init__(self, path):
        self.path = os.path.abspath(os.fspath(path))
        self._dll = ctypes.CDLL(self.path)
        self._molar_mass = self._routine("VK38IF_PUAVMOLW")
        self._enthalpy = self._routine("VK38IF_PUGENTHM")
        self._inverse_loading = self._routine("VK38IF_PUGISOW")
        self._viscosity = self._routine("VK38IF_PUGVISC")

    def __repr__(self):
        return f"vk38if.Library({self.path!r})"

    def _routine(self, name):
        try:
            routine = getattr(self._dll, name)
        except AttributeError:
            raise OSError(f"vk38if: {self.path} does not export {name}") from None
        # No argtypes: every argument is a ctypes array (passed as its address) or None, and
        # leaving out the per-call conversion halves the cost of a call.
        routine.restype = None
        return routine

    def _mixture(self, routine, ts, zs, states):
        """Calls routine once per state, all in one frame. With a temperature (ts not None),
        XIN = (T, unused, z(1..4)) and IPXIN = (1, 2, 3); without, XIN = z(1..4) and IPXIN(1)
        = 1. Many compositions are laid out one after another, six doubles a state, and the
        positions move from state to state."""
        nout = (ctypes.c_int64 * 1)(1)
        ipxin = (ctypes.c_int64 * 3)(1, 2, 3)
        ipyout = (ctypes.c_int64 * 1)(1)
        istat = (ctypes.c_int64 * 1)()
        yout = (ctypes.c_double * 1)()
        iin = (ctypes.c_int64 * 1)()
        out = []
        append = out.append
        if len(zs) == 1:  # one composition: only T changes from state to state
            z = list(zs[0])
            iin[0] = len(z)
            xin = (ctypes.c_double * 6)()
            if ts is None:
                xin[0:len(z)] = z
                routine(xin, iin, yout, nout, ipxin, ipyout, istat)
                return [yout[0]] * states
            xin[2:2 + len(z)] = z
            for t in (ts * states if len(ts) == 1 else ts):
                xin[0] = t
                routine(xin, iin, yout, nout, ipxin, ipyout, istat)
                append(yout[0])
            return out
        xin = (ctypes.c_double * (6 * states))()
        if ts is not None:
            xin[0::6] = ts * states if len(ts) == 1 else ts
        count, columns = _columns(zs)
        if count is not None:
            iin[0] = count
            for i, column in enumerate(columns):
                xin[2 + i::6] = column
        else:
            for k, z in enumerate(zs):
                xin[6 * k + 2:6 * k + 2 + len(z)] = z
        # One loop per layout, so that a state costs no more than its position updates.
        if count is None:
            t_step = 0 if ts is None else 2
            for z_at, nc in zip(range(3, 6 * states, 6), [len(z) for z in zs]):
                ipxin[0] = z_at - t_step
                ipxin[2] = z_at
                iin[0] = nc
                routine(xin, iin, yout, nout, ipxin, ipyout, istat)
                append(yout[0])
        elif ts is None:
            for z_at in range(3, 6 * states, 6):
                ipxin[0] = z_at
                routine(xin, iin, yout, nout, ipxin, ipyout, istat)
                append(yout[0])
        else:
            for t_at in range(1, 6 * states, 6):
                ipxin[0] = t_at
                ipxin[2] = t_at + 2
                routine(xin, iin, yout, nout, ipxin, ipyout, istat)
                append(yout[0])
        return out

    def molar_mass(self, z):
        """Mean molar mass in g/mol of the mole fractions z (CO2, H2O, N2, O2): the sum of
        z(i) times the molar mass of component i. z is one composition or one per row."""
        zs, many = _compositions(z, "z", 1, "mole fractions")
        return _result(self._mixture(self._molar_mass, None, zs, len(zs)), many)

    def enthalpy(self, T, z):
        """Molar enthalpy in kJ/mol relative to 273.15 K, at T in K, of the mole fractions z
        (CO2, H2O, N2, O2): the sum of z(i) * (T - 273.15 K) * Cp_i(T), Cp_i the cubic heat
        capacity of component i at T, times 0.001. T a number or 1-D; z one composition or
        one per row."""
        ts, t_many = _temperatures(T)
        zs, z_many = _compositions(z, "z", 1, "mole fractions")
        states = _pair(ts, t_many, zs, z_many)
        return _result(self._mixture(self._enthalpy, ts, zs, states), t_many or z_many)

    def viscosity(self, T, z):
        """Mixture viscosity in Pa s at T in K, of the mole fractions z (CO2, H2O, N2, O2):
        the z-weighted sum of the component viscosities, log10(mu_i / mPa s) =
        VISA_i * (1/T - 1/VISB_i), times 0.001. It falls as T rises; there is no pressure
        input. T a number or 1-D; z one composition or one per row."""
        ts, t_many = _temperatures(T)
        zs, z_many = _compositions(z, "z", 1, "mole fractions")
        states = _pair(ts, t_many, zs, z_many)
        return _result(self._mixture(self._viscosity, ts, zs, states), t_many or z_many)

    def inverse_loading(self, w, params, nout=None):
        """Gas-side values in equilibrium with the adsorbed loadings w (CO2, H2O, N2, O2: 2 to
        4 of them, a sequence or a mapping by name, or one row per state), in the unit of p in
        params = (a1, b1, a2, b2), the Langmuir constants of CO2 and H2O: CO2 from the
        competitive Langmuir pair, H2O from its own Langmuir relation, N2 and O2 from
        w = 1e-10 (as a single-precision value) * p.

        nout, the number of outputs wanted, defaults to the number of loadings given; it may
        be larger (at most 4 values come back) but must not need more loadings than given
        (nout 1 and 2 read two, 3 reads three, 4 or more read four). Returns min(nout, 4)
        values, none for nout <= 0: a list of floats for one state; for rows of w, one row of
        values per state, as a 2-D numpy array when numpy is installed, lists otherwise.
        """
        ws, many = _compositions(w, "w", 2, "loadings")
        p = _parameters(params)
        width, columns = _columns(ws)
        if nout is None:
            if width is None:
                raise ValueError("the rows of w hold different numbers of loadings; "
                                 "pass nout")
            nout = width
        nout = _count(nout)
        written = max(0, min(nout, 4))
        needed = 0 if nout <= 0 else max(2, written)
        fewest = width if width is not None else min(len(row) for row in ws)
        if needed > fewest:
            raise ValueError(f"nout {nout} reads {needed} loadings, but w holds {fewest}")
        # XIN = (a1, b1, a2, b2, then w(1..4) of each state): real input 4 is P (column by
        # column, leading dimension IIN(2) = 2), real input 3 the state's w; real inputs 1, 2
        # and 5 are never read. Each state's outputs go to four elements of their own.
        states = len(ws)
        xin = (ctypes.c_double * (4 + 4 * states))()
        xin[0:4] = p
        if width is not None:
            for i, column in enumerate(columns):
                xin[4 + i::4] = column
        else:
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
            routine(xin, iin, yout, count, ipxin, ipyout, istat, None, None, None, None)
        if many and _numpy is not None:
            return _numpy.frombuffer(yout, dtype=float).reshape(states, 4)[:, :written].copy()
        flat = list(yout)
        rows = [flat[at:at + written] for at in range(0, 4 * states, 4)]
        return rows if many else rows[0]
