"""Reference model of the four vk38if routines, written from their formulas and their order of
evaluation alone, in Python's standard library.

Python floats are IEEE-754 doubles and every +, -, * and / on them is one correctly rounded
operation, never fused, so each step below is the step the library must make. Only two things
need more than plain floats:

- the single-precision constants (CPA, TREF, KINERT) are the nearest single widened to double,
  which `struct` gives;
- 10**e of the viscosity is taken as the correctly rounded double of the exact power, worked
  out with `decimal` at 80 digits (200 where 80 cannot decide the rounding), together with
  where the exact power lies between its two neighbouring doubles, so that a pow that rounds
  a hard case the other way can be recognised.

Every routine stores 1 in ISTAT on every call; the model has no status to compute.
A count above four is taken as four; a count of zero or below reads no input.
"""

import decimal
import math
import struct


def widened_single(literal):
    """The single-precision value nearest to a decimal literal, widened to double."""
    return struct.unpack("<f", struct.pack("<f", float(literal)))[0]


# Components in the order CO2, H2O, N2, O2. Typed here on purpose apart from the library's
# table (src/props/constants.h): the model checks that table, and generate_constants.py gives
# these values to the host kit (tools/host/model_constants.h).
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


_TWO_TO_1024 = decimal.Decimal(2) ** 1024  # the double that would follow DBL_MAX
# Working precisions, in decimal digits, for the exact power: the first that decides the
# rounding is used. decimal's power is within one unit of its last digit.
_PRECISIONS = (80, 200)


def _exact_power_of_ten(e, digits):
    context = decimal.Context(prec=digits, Emin=-999999, Emax=999999, traps=[])
    return context, context.power(decimal.Decimal(10), decimal.Decimal(e))


def power_of_ten(e):
    """(10**e correctly rounded to double, o): o = (10**e - that double) / u, where u is the
    gap between the two doubles around 10**e, so -0.5 <= o <= 0.5; 0.5 - |o| is how far 10**e
    lies from the rounding midpoint, in units of u, and the other neighbour lies on the side
    of o's sign. o is 0 where the power is exact or its rounding is not in question (NaN,
    far beyond DBL_MAX, far below the least subnormal). Raises ArithmeticError if even the
    largest working precision cannot tell on which side of the midpoint 10**e lies."""
    if math.isnan(e):
        return NAN, 0.0
    if e > 400.0:
        return INF, 0.0  # far beyond DBL_MAX, about 10**308.25
    if e < -400.0:
        return 0.0, 0.0  # far below half the least subnormal, about 10**-323.6
    for digits in _PRECISIONS:
        c, exact = _exact_power_of_ten(e, digits)
        nearest = float(exact)  # correctly rounded: Python parses the digits exactly
        if nearest == INF:
            if c.compare(exact, _TWO_TO_1024) >= 0:
                return INF, 0.0
            lo, hi, at = decimal.Decimal(DBL_MAX), _TWO_TO_1024, _TWO_TO_1024
        elif c.compare(decimal.Decimal(nearest), exact) <= 0:
            lo = at = decimal.Decimal(nearest)
            above = math.nextafter(nearest, INF)
            hi = _TWO_TO_1024 if above == INF else decimal.Decimal(above)
        else:
            hi = at = decimal.Decimal(nearest)
            lo = decimal.Decimal(math.nextafter(nearest, -INF))
        gap = c.subtract(hi, lo)
        offset = c.divide(c.subtract(exact, at), gap)
        # The error of exact, in units of gap, is at most 10 units of its last digit.
        error = c.divide(c.multiply(exact, c.power(decimal.Decimal(10), 1 - digits)), gap)
        if c.compare(c.subtract(decimal.Decimal("0.5"), c.abs(offset)), error) > 0:
            return nearest, float(offset)
    raise ArithmeticError(f"the rounding of 10**{e!r} is not decided at {digits} digits")


def viscosity(nc, temperature, z):
    """Mixture viscosity in Pa s: 0.001 * paired sum of 10**e(i) * z(i), each power correctly
    rounded."""
    t = [power_of_ten(e)[0] * z[i]
         for i, e in enumerate(viscosity_exponents(nc, temperature))]
    if not t:
        return 0.0
    return paired_sum(t) * FACTOR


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
