// constants.h: the component constant table, exact doubles, indexed 0..3 for CO2, H2O, N2, O2.
#ifndef VK38IF_PROPS_CONSTANTS_H
#define VK38IF_PROPS_CONSTANTS_H

#include <cstdint>

namespace vk38if::props {

// Four components is the most any routine evaluates; a larger count is taken as four.
inline constexpr std::int64_t kComponents = 4;

// Molar mass, g/mol: the doubles nearest to the decimals.
inline constexpr double kMolarMass[4] = {44.01, 18.015, 28.013, 31.999};

// Heat capacity Cp(T) = A + B*T + C*T^2 + D*T^3 in J/(mol K).
// A holds single-precision values widened to double (19.7950000762939453125, ...), not the
// doubles nearest to the decimals: the enthalpy's last bits depend on these exact values.
inline constexpr double kCpA[4] = {static_cast<double>(19.795f), static_cast<double>(32.243f),
                                   static_cast<double>(31.15f), static_cast<double>(28.106f)};
inline constexpr double kCpB[4] = {0.07343, 0.001923, -0.01356, -3.68e-06};
inline constexpr double kCpC[4] = {-5.601e-05, 1.055e-05, 2.679e-05, 1.745e-05};
inline constexpr double kCpD[4] = {1.715e-08, -3.596e-09, -1.168e-08, -1.065e-08};

// Viscosity: log10(mu / mPa s) = VISA * (1/T - 1/VISB), both in K.
inline constexpr double kVisA[4] = {578.08, 658.25, 90.3, 85.68};
inline constexpr double kVisB[4] = {185.24, 283.16, 46.14, 51.5};
// 1/VISB, 1/K: the correctly rounded quotients, divided out when the library is compiled
// (constant evaluation rounds exactly as the run-time division would), so no call pays for them.
inline constexpr double kVisBReciprocal[4] = {1.0 / kVisB[0], 1.0 / kVisB[1], 1.0 / kVisB[2],
                                              1.0 / kVisB[3]};

// Enthalpy reference temperature, K: 273.15 as a single-precision value widened to double,
// 273.149993896484375, so the enthalpy is exactly zero there and slightly positive at 273.15.
inline constexpr double kTRef = static_cast<double>(273.15f);

// Final multiplier (J -> kJ, mPa s -> Pa s): a multiplication by the double nearest to 0.001,
// never a division by 1000, which differs in the last bit.
inline constexpr double kMilli = 0.001;

// Slope of the linear loading relation of N2 and O2: 1e-10 as a single-precision value
// widened to double (0x3DDB7CDFE0000000), divided by exactly, never multiplied by 1e10.
inline constexpr double kInertSlope = static_cast<double>(1e-10f);

}  // namespace vk38if::props

#endif  // VK38IF_PROPS_CONSTANTS_H
