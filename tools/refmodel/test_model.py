"""The reference model against the published worked results of the four routines, so that the
vectors it generates rest on more than the model itself. Run: python3 -m unittest (here)."""

import decimal
import math
import struct
import unittest

import vk38if_model as m

N = float("nan")
INF = float("inf")


def bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


class SameBits:
    def assertSameBits(self, expected, actual, what):
        if math.isnan(expected) and math.isnan(actual):
            return
        self.assertEqual(bits(expected), bits(actual),
                         f"{what}: expected {expected!r} ({expected.hex()}), got {actual!r}")


class Constants(unittest.TestCase):
    def test_widened_singles_are_exact(self):
        cases = [(m.CPA[0], "19.7950000762939453125"), (m.CPA[1], "32.243000030517578125"),
                 (m.CPA[2], "31.1499996185302734375"), (m.CPA[3], "28.1060009002685546875"),
                 (m.TREF, "273.149993896484375"),
                 (m.KINERT, "1.00000001335143196001808973960578441619873046875e-10")]
        for value, exact in cases:
            self.assertEqual(decimal.Decimal(value), decimal.Decimal(exact), exact)
        self.assertEqual(bits(m.KINERT), 0x3DDB7CDFE0000000)


class WorkedResults(unittest.TestCase, SameBits):
    def test_molar_mass(self):
        cases = [(4, (0.1, 0.2, 0.3, 0.4), 29.2075), (4, (0.25,) * 4, 30.509249999999998),
                 (4, (0.10, 0.15, 0.72, 0.03), 28.23258),
                 (4, (0.0004, 0, 0.7808, 0.2095), 28.5939449),
                 (4, (0.44, 0.5, 0.23, 0.23), 42.17466), (4, (0.5,) * 4, 61.018499999999996),
                 (3, (0.5, 0.3, 0.2, N), 33.0121), (2, (0.5, 0.5, N, N), 31.0125),
                 (1, (1, N, N, N), 44.01), (0, (N,) * 4, 0.0), (-5, (N,) * 4, 0.0),
                 (6, (0.1, 0.2, 0.3, 0.4, N, N), 29.2075)]
        for nc, z, expected in cases:
            self.assertSameBits(expected, m.molar_mass(nc, z), f"NC {nc} z {z}")

    def test_enthalpy(self):
        mix = (0.12, 0.10, 0.75, 0.03)
        cases = [(298.15, 4, (0.25,) * 4, 0.808596703932835),
                 (373.15, 4, (1, 0, 0, 0), 4.028759838248815),
                 (373.15, 4, (0, 1, 0, 0), 3.4242721233072055),
                 (373.15, 4, (0, 0, 1, 0), 2.9213485192658175),
                 (373.15, 4, (0, 0, 0, 1), 2.998103359583169),
                 (300, 1, (1, N, N, N), 1.0000593568809513),
                 (400, 4, mix, 3.9651375153329367), (500, 4, mix, 7.2676133935374985),
                 (500, 6, mix + (9, 9), 7.2676133935374985),
                 (500, 2, (0.5, 0.5, 0.9, 0.9), 9.078962600139237),
                 (1000, 4, mix, 26.31769006030533), (200, 4, mix, -2.202625382084748),
                 (273.15, 4, (0, 0, 1, 0), 1.78264612019315e-07),
                 (273.149993896484375, 4, (0.1, 0.2, 0.3, 0.4), 0.0), (N, 0, (N,) * 4, 0.0)]
        for t, nc, z, expected in cases:
            self.assertSameBits(expected, m.enthalpy(nc, t, z), f"T {t} NC {nc} z {z}")

    def test_viscosity(self):
        mix = (0.12, 0.10, 0.75, 0.03)
        cases = [(300, 4, (0.1, 0.2, 0.3, 0.4), 0.0001778662482184425),
                 (300, 4, (0.25,) * 4, 0.00021710650257328827),
                 (300, 3, (0.1, 0.2, 0.3, N), 0.0001611179505534162),
                 (300, 2, (0.5, 0.5, N, N), 0.00040223982397622236),
                 (300, 1, (1, N, N, N), 6.4006644905155e-05),
                 (185.24, 4, (1, 0, 0, 0), 0.001), (283.16, 4, (0, 1, 0, 0), 0.001),
                 (46.14, 4, (0, 0, 1, 0), 0.001), (51.5, 4, (0, 0, 0, 1), 0.001),
                 (250, 4, mix, 0.0002425020706448326), (400, 4, mix, 3.846119502069488e-05),
                 (500, 4, mix, 2.462956443559691e-05),
                 (0, 4, (0.1, 0.2, 0.3, 0.4), INF), (0, 4, (0.5, 0.5, 0, 0), N),
                 (N, 0, (N,) * 4, 0.0)]
        for t, nc, z, expected in cases:
            self.assertSameBits(expected, m.viscosity(nc, t, z), f"T {t} NC {nc} z {z}")
        exponents = m.viscosity_exponents(4, 300.0)
        for e, expected in zip(exponents, (-1.1937749370186421, -0.13049077082450414,
                                           -1.6560871261378414, -1.3780893203883495)):
            self.assertSameBits(expected, e, "exponent at 300 K")

    def test_inverse_loading(self):
        p = (3, 1, 4, 2)
        cases = [(4, (1, 1, 1, 0), p, (2, 0.5, 9999999866.485682, 0)),
                 (1, (1, 1, N, N), p, (2,)), (3, (1, 1, 1, N), p, (2, 0.5, 9999999866.485682)),
                 (0, (N,) * 4, (N,) * 4, ()), (-3, (N,) * 4, (N,) * 4, ()),
                 (6, (1, 1, 1, 0), p, (2, 0.5, 9999999866.485682, 0)),
                 (2, (1, 2, N, N), p, (-1, INF)), (2, (1, 1, N, N), (2, 1, 4, 2), (INF, 0.5)),
                 (4, (0, 0, 0, 0), (0, 0, 0, 0), (N, N, 0, 0)), (2, (1, 3, N, N), p, (-0.4, -1.5)),
                 (4, (1, 1, -1, 0.0025), p, (2, 0.5, -9999999866.485682, 24999999.666214205)),
                 (3, (1, 1, 1e-10, N), p, (2, 0.5, 0.9999999866485683)),
                 (2, (0.7, 0.1, N, N), (2.5, 0.3, 2.5, 0.1),
                  (0.3070175438596491, 0.040160642570281124))]
        for nout, w, params, expected in cases:
            got = m.inverse_loading(nout, [float(x) for x in w], [float(x) for x in params])
            self.assertEqual(len(expected), len(got), f"NOUT {nout}")
            for k, (e, a) in enumerate(zip(expected, got)):
                self.assertSameBits(float(e), a, f"NOUT {nout} w {w} Y({k + 1})")


class PowersOfTen(unittest.TestCase):
    def test_rounding_and_offsets(self):
        # (e, 10**e correctly rounded, where 10**e lies between its neighbours, in their gap)
        cases = [(0.0, 1.0, 0.0), (1.0, 10.0, 0.0), (22.0, 1e22, 0.0), (309.0, INF, 0.0),
                 (-INF, 0.0, 0.0), (N, N, 0.0),
                 # 0.1 is 0x1.999999999999ap-4, above the true tenth by 0.4 of its gap.
                 (-1.0, 0.1, -0.4),
                 # Subnormal: the least subnormal is 4.9406564584124654e-324.
                 (-324.0, 0.0, 1 / 4.9406564584124654), (-323.0, 1e-323, 10 / 4.9406564584124654 - 2)]
        for e, power, offset in cases:
            p, o = m.power_of_ten(e)
            self.assertTrue(p == power or (math.isnan(p) and math.isnan(power)), f"10**{e}")
            self.assertAlmostEqual(o, offset, places=12, msg=f"10**{e}")
        # 10**e for e = log10 of the midpoint between 1 and the next double is itself within
        # a hair of that midpoint, above it, so it rounds up.
        midpoint = decimal.Decimal(1) + decimal.Decimal(2) ** -53
        e = float(midpoint.log10(decimal.Context(prec=60)))
        p, o = m.power_of_ten(e)
        self.assertLess(0.5 - abs(o), 0.01)
        self.assertEqual(p, 1.0 if o > 0 else math.nextafter(1.0, 2.0))


if __name__ == "__main__":
    unittest.main()
