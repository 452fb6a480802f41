"""Reference model of the four vk38if routines, written from their formulas and their order of
evaluation alone, in Python's standard library.

Python floats are IEEE-754 doubles and every +, -, * and / on them is one correctly rounded
operation, never fused, so each step below is the step the library must make. Only two things
need more than plain floats:

- the single-precision constants (CPA, TREF, KINERT) are the nearest single widened to double,
  which `struct` gives;
- 10**e of the viscosity is taken as the correctly rounded double of the exact power, worked
  out with `decimal` at 80 digits, together with whether the exact power lies so near a
  rounding midpoint that a pow accurate to 0.55 ulp could round it either way.

Every routine stores 1 in ISTAT on every call; the model has no status to compute.
A count above four is taken as four; a count of zero or below reads no input.
"""

import decimal
import math
import struct


def widened_single(literal):
    """The single-precision value nearest to a decimal literal, widened to double."""
    return struct.unpack("<f", struct.pack("<f", float(literal)))[0]


# Components in the order CO2, H2O, N2, O2.
MW = (44.01, 18.015, 28.013, 31.999)  # g/mol
CPA = tuple(widened_single(s) for s in ("19.795", "32.243", "31.15", "28.106"))  # J/(mol K)
CPB = (0.07343, 0.001923, -0.01356, -3.68e-06)  # J/(mol K^2)
CPC = (-5.601e-05, 1.055e-05, 2.679e-05, 1.745e-05)  # J/(mol K^3)
CPD = (1.715e-08, -3.596e-09, -1.168e-08, -1.065e-08)  # J/(mol K^4)
VISA = (578.08, 658.25, 90.3, 85.68)  # K
VISB = (185.24, 283.16, 46.14, 51.5)  # K
TREF = widened_single("273.15")  # K
KINERT = widened_single("1e-10")  # slope of the linear relation of components 3 and 4
FACTOR = 0.001  # J -> kJ for the enthalpy, mPa s -> Pa s for the viscosity

COMPONENTS = 4
NAN = float("nan")
INF = float("inf")
DBL_MAX = 1.7976931348623157e308


def divide(a, b):
    """a / b as IEEE-754 double division (Python raises on a zero divisor instead)."""
    if b == 0.0:
        if a == 0.0 or math.isnan(a):
            return NAN
        return math.copysign(INF, math.copysign(1.0, a) * math.copysign(1.0, b))
    return a / b


def components_read(count):
    """How many components a count makes a routine evaluate: none for 0 or below, at most 4."""
    return max(0, min(count, COMPONENTS))


def paired_sum(t):
    """Sum of the contributions t(1..n): odd and even components in two running sums, then
    the two added, then an odd last one. Both sums start at +0.0, so a sum is never -0."""
    n = len(t)
    s = 0.0
    if n // 2 >= 1:
        s1 = 0.0
        s2 = 0.0
        for k in range(n // 2):
            s1 = s1 + t[2 * k]
            s2 = s2 + t[2 * k + 1]
        s = s1 + s2
    if n % 2 == 1:
        s = s + t[n - 1]
    return s


def molar_mass(nc, z):
    """Mean molar mass in g/mol: sum of z(i) * MW(i)."""
    n = components_read(nc)
    t = [z[i] * MW[i] for i in range(n)]
    return paired_sum(t)


def enthalpy(nc, temperature, z):
    """Molar enthalpy in kJ/mol relative to TREF: 0.001 * sum of (z(i) * (T - TREF)) * Cp_i(T),
    Cp in nested form from the cubic coefficient down, summed left to right."""
    s = 0.0
    n = components_read(nc)
    if n >= 1:
        t = temperature
        d = t - TREF
        for i in range(n):
            p = CPD[i] * t
            p = p + CPC[i]
            p = p * t
            p = p + CPB[i]
            p = p * t
            p = p + CPA[i]
            w = z[i] * d
            s = s + w * p
    return s * FACTOR


def viscosity_exponents(nc, temperature):
    """The exponents e(i) = (1/T - 1/VISB(i)) * VISA(i) of the components evaluated."""
    n = components_read(nc)
    if n == 0:
        return []
    r = divide(1.0, temperature)
    exponents = []
    for i in range(n):
        q = 1.0 / VISB[i]
        d = r - q
        exponents.append(d * VISA[i])
    return exponents


_EXACT = decimal.Context(prec=80, Emin=-999999, Emax=999999, traps=[])
_TWO_TO_1024 = decimal.Decimal(2) ** 1024  # the double that would follow DBL_MAX


def power_of_ten(e):
    """(10**e correctly rounded to double, whether 10**e lies within 0.05 ulp of the midpoint
    between its two neighbouring doubles)."""
    if math.isnan(e):
        return NAN, False
    if e > 400.0:
        return INF, False  # far beyond DBL_MAX, about 10**308.25
    if e < -400.0:
        return 0.0, False  # far below half the least subnormal, about 10**-323.6
    exact = _EXACT.power(decimal.Decimal(10), decimal.Decimal(e))
    nearest = float(exact)  # correctly rounded: Python parses the digits exactly
    if nearest == INF:
        lo, hi = decimal.Decimal(DBL_MAX), _TWO_TO_1024
    elif _EXACT.compare(decimal.Decimal(nearest), exact) <= 0:
        lo = decimal.Decimal(nearest)
        above = math.nextafter(nearest, INF)
        hi = _TWO_TO_1024 if above == INF else decimal.Decimal(above)
    else:
        lo, hi = decimal.Decimal(math.nextafter(nearest, -INF)), decimal.Decimal(nearest)
    midpoint = _EXACT.divide(_EXACT.add(lo, hi), 2)
    ulp = _EXACT.subtract(hi, lo)
    off = _EXACT.abs(_EXACT.subtract(exact, midpoint))
    near = _EXACT.compare(off, _EXACT.multiply(decimal.Decimal("0.05"), ulp)) < 0
    return nearest, near


def viscosity(nc, temperature, z):
    """(mixture viscosity in Pa s, whether any power of ten of the call lies near a rounding
    midpoint). 0.001 * paired sum of 10**e(i) * z(i)."""
    t = []
    near_midpoint = False
    for i, e in enumerate(viscosity_exponents(nc, temperature)):
        mu, near = power_of_ten(e)
        near_midpoint = near_midpoint or near
        t.append(mu * z[i])
    if not t:
        return 0.0, False
    return paired_sum(t) * FACTOR, near_midpoint


def inverse_loading(nout, w, p):
    """Outputs Y(1..min(NOUT, 4)) for loadings w(1..4) and parameters p = (a1, b1, a2, b2);
    none for NOUT <= 0."""
    if nout <= 0:
        return []
    a1, b1, a2, b2 = p
    d = a2 - b2 * w[1]
    e = a1 * d - (a2 * b1) * w[0]
    y = [divide(a2 * w[0], e)]
    if nout >= 2:
        y.append(divide(w[1], d))
    if nout >= 3:
        y.append(divide(w[2], KINERT))
    if nout >= 4:
        y.append(divide(w[3], KINERT))
    return y
