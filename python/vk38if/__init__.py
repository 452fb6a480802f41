"""The vk38if gas-mixture property library (CO2, H2O, N2, O2), called from Python.

    import vk38if
    lib = vk38if.load()                                # the library beside this package
    lib.molar_mass([0.1, 0.2, 0.3, 0.4])               # 29.2075, g/mol
    lib.enthalpy(500, [0.12, 0.10, 0.75, 0.03])        # 7.2676133935374985, kJ/mol
    lib.viscosity(300, [0.25, 0.25, 0.25, 0.25])       # 0.00021710650257328827, Pa s
    lib.inverse_loading([1, 1, 1, 0], [3, 1, 4, 2])    # [2.0, 0.5, 9999999866.485682, 0.0]

Each method lays out the host call frame and calls the exported routine through ctypes, so
it returns the library's own doubles, bit for bit. Mole fractions and loadings are in the
order CO2, H2O, N2, O2. Arguments are checked before any call: a wrong length, more than
four components or anything that is not a real number raises ValueError.

Standard library only.
"""

import ctypes
import numbers
import os
import sys

__all__ = ["LIBRARY_FILE", "Library", "load"]

LIBRARY_FILE = "vk38if.dll" if sys.platform == "win32" else "libvk38if.so.1"

_INT64_MIN = -(2**63)
_INT64_MAX = 2**63 - 1
_double_p = ctypes.POINTER(ctypes.c_double)
_int64_p = ctypes.POINTER(ctypes.c_int64)
# XIN, IIN, YOUT, NOUT, IPXIN, IPYOUT, ISTAT; the inverse-loading routine has four more
# argument positions that carry nothing.
_SEVEN = [_double_p, _int64_p, _double_p, _int64_p, _int64_p, _int64_p, _int64_p]
_ELEVEN = _SEVEN + [ctypes.c_void_p] * 4


def _default_paths():
    package_dir = os.path.dirname(os.path.abspath(__file__))
    return [os.path.join(package_dir, LIBRARY_FILE),
            os.path.join(os.path.dirname(package_dir), LIBRARY_FILE)]


def load(path=None):
    """Loads the library and returns a Library.

    path names the library file. Without it the library is looked for inside this package's
    directory, then beside it (in the directory that holds the package). Raises
    FileNotFoundError when it is in neither place, OSError when it does not load.
    """
    if path is None:
        candidates = _default_paths()
        for candidate in candidates:
            if os.path.isfile(candidate):
                path = candidate
                break
        else:
            raise FileNotFoundError(
                f"vk38if: {LIBRARY_FILE} is neither at {candidates[0]} nor at {candidates[1]};"
                " pass its path to vk38if.load(path)")
    return Library(path)


def _real(value, what):
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise ValueError(f"{what} must be a real number, not {value!r}")
    return float(value)


def _reals(values, what, fewest, most):
    if isinstance(values, (str, bytes)) or not hasattr(values, "__iter__"):
        raise ValueError(f"{what} must be a sequence of numbers, not {values!r}")
    items = list(values)
    if not fewest <= len(items) <= most:
        raise ValueError(f"{what} must hold {fewest} to {most} numbers, not {len(items)}")
    return [_real(v, f"{what}[{k}]") for k, v in enumerate(items)]


def _doubles(values):
    return (ctypes.c_double * len(values))(*values)


def _int64s(*values):
    return (ctypes.c_int64 * len(values))(*values)


class Library:
    """The four routines of one loaded vk38if library."""

    def __init__(self, path):
        self.path = os.path.abspath(os.fspath(path))
        self._dll = ctypes.CDLL(self.path)
        self._molar_mass = self._routine("VK38IF_PUAVMOLW", _SEVEN)
        self._enthalpy = self._routine("VK38IF_PUGENTHM", _SEVEN)
        self._inverse_loading = self._routine("VK38IF_PUGISOW", _ELEVEN)
        self._viscosity = self._routine("VK38IF_PUGVISC", _SEVEN)

    def _routine(self, name, argtypes):
        try:
            routine = getattr(self._dll, name)
        except AttributeError:
            raise OSError(f"vk38if: {self.path} does not export {name}") from None
        routine.argtypes = argtypes
        routine.restype = None
        return routine

    def _mixture(self, routine, xin, ipxin, count):
        yout = (ctypes.c_double * 1)()
        nout = ctypes.c_int64(1)
        istat = ctypes.c_int64(0)
        routine(_doubles(xin), _int64s(count), yout, ctypes.byref(nout), ipxin, _int64s(1),
                ctypes.byref(istat))
        return yout[0]

    def molar_mass(self, z):
        """Mean molar mass in g/mol of the mole fractions z (1 to 4 of them)."""
        z = _reals(z, "z", 1, 4)
        return self._mixture(self._molar_mass, z, _int64s(1), len(z))

    def enthalpy(self, T, z):
        """Molar enthalpy in kJ/mol relative to 273.15 K, at T in K."""
        t = _real(T, "T")
        z = _reals(z, "z", 1, 4)
        # Real input 1 is T, 2 is never read, 3 is z.
        return self._mixture(self._enthalpy, [t, 0.0] + z, _int64s(1, 2, 3), len(z))

    def viscosity(self, T, z):
        """Mixture viscosity in Pa s at T in K."""
        t = _real(T, "T")
        z = _reals(z, "z", 1, 4)
        return self._mixture(self._viscosity, [t, 0.0] + z, _int64s(1, 2, 3), len(z))

    def inverse_loading(self, w, params, nout=4):
        """Gas-side values in equilibrium with the loadings w (2 to 4 of them, at least as
        many as the outputs asked for), with params = (a1, b1, a2, b2), the Langmuir
        constants of CO2 and H2O. Returns min(nout, 4) values, none for nout <= 0.
        """
        w = _reals(w, "w", 2, 4)
        params = _reals(params, "params", 4, 4)
        if isinstance(nout, bool) or not isinstance(nout, numbers.Integral):
            raise ValueError(f"nout must be a whole number, not {nout!r}")
        if not _INT64_MIN <= nout <= _INT64_MAX:
            raise ValueError(f"nout {nout} is out of the range of a 64-bit integer")
        written = max(0, min(int(nout), 4))
        if written > len(w):
            raise ValueError(f"nout {nout} reads {written} loadings, but w holds {len(w)}")
        # XIN = (w, a1, b1, a2, b2): real input 3 is w, 4 is P (column by column, leading
        # dimension IIN(2) = 2); real inputs 1, 2 and 5 are never read.
        ipxin = _int64s(1, 1, 1, len(w) + 1, 1)
        yout = (ctypes.c_double * max(written, 1))()
        count = ctypes.c_int64(int(nout))
        istat = ctypes.c_int64(0)
        self._inverse_loading(_doubles(w + params), _int64s(0, 2), yout, ctypes.byref(count),
                              ipxin, _int64s(1), ctypes.byref(istat), None, None, None, None)
        return list(yout[:written])
