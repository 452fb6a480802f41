// constants.h: the component constant table, exact doubles, indexed 0..3 for CO2, H2O, N2, O2.
// Each value is written as its exact hex float, with the decimal it stands for beside it.
#ifndef VK38IF_PROPS_CONSTANTS_H
#define VK38IF_PROPS_CONSTANTS_H

#include <cstdint>

namespace vk38if::props {

// Four components is the most any routine evaluates; a larger count is taken as four.
inline constexpr std::int64_t kComponents = 4;

// Molar mass, g/mol: the doubles nearest to the decimals.
inline constexpr double kMolarMass[4] = {
    0x1.60147ae147ae1p+5,  // 44.01
    0x1.203d70a3d70a4p+4,  // 18.015
    0x1.c0353f7ced917p+4,  // 28.013
    0x1.fffbe76c8b439p+4,  // 31.999
};

// Heat capacity Cp(T) = A + B*T + C*T^2 + D*T^3 in J/(mol K).
// A holds single-precision values widened to double, not the doubles nearest to the decimals:
// the enthalpy's last bits depend on these exact values.
inline constexpr double kCpA[4] = {
    0x1.3cb852p+4,  // 19.795f = 19.7950000762939453125
    0x1.01f1aap+5,  // 32.243f = 32.243000030517578125
    0x1.f26666p+4,  // 31.15f = 31.1499996185302734375
    0x1.c1b22ep+4,  // 28.106f = 28.1060009002685546875
};
// B, C and D: the doubles nearest to the decimals.
inline constexpr double kCpB[4] = {
    0x1.2cc4ef88b9778p-4,    // 0.07343
    0x1.f81a5870da5dbp-10,   // 0.001923
    -0x1.bc558644523f6p-7,   // -0.01356
    -0x1.edebd6525c993p-19,  // -3.68e-06
};
inline constexpr double kCpC[4] = {
    -0x1.d5d88f22c82c0p-15,  // -5.601e-05
    0x1.61ffcf5898479p-17,   // 1.055e-05
    0x1.c1762c821416ep-16,   // 2.679e-05
    0x1.24c32de799d7bp-16,   // 1.745e-05
};
inline constexpr double kCpD[4] = {
    0x1.26a27f670079bp-26,   // 1.715e-08
    -0x1.ee3b008521e7dp-29,  // -3.596e-09
    -0x1.91525dd2e76bap-27,  // -1.168e-08
    -0x1.6dee6404080dcp-27,  // -1.065e-08
};

// Viscosity: log10(mu / mPa s) = VISA * (1/T - 1/VISB), both in K; the doubles nearest to the
// decimals.
inline constexpr double kVisA[4] = {
    0x1.210a3d70a3d71p+9,  // 578.08
    0x1.492p+9,            // 658.25, exact
    0x1.6933333333333p+6,  // 90.3
    0x1.56b851eb851ecp+6,  // 85.68
};
inline constexpr double kVisB[4] = {
    0x1.727ae147ae148p+7,  // 185.24
    0x1.1b28f5c28f5c3p+8,  // 283.16
    0x1.711eb851eb852p+5,  // 46.14
    0x1.9cp+5,             // 51.5, exact
};
// 1/VISB, 1/K: the correctly rounded quotients, so no call pays for the division. At T = VISB
// the run-time 1/T is then this same double and the exponent is exactly 0.
inline constexpr double kVisBReciprocal[4] = {
    0x1.61ca285aa89a5p-8,  // 1 / 185.24 = 0.005398402072986396
    0x1.cee3e6af89626p-9,  // 1 / 283.16 = 0.003531572255968357
    0x1.6317db9a5ac55p-6,  // 1 / 46.14 = 0.021673168617251843
    0x1.3e22cbce4a902p-6,  // 1 / 51.5 = 0.019417475728155338
};
// Constant evaluation divides with the rounding of the run-time division.
static_assert(kVisBReciprocal[0] == 1.0 / kVisB[0] && kVisBReciprocal[1] == 1.0 / kVisB[1] &&
                  kVisBReciprocal[2] == 1.0 / kVisB[2] && kVisBReciprocal[3] == 1.0 / kVisB[3],
              "kVisBReciprocal must hold the correctly rounded 1 / kVisB");

// Enthalpy reference temperature, K: 273.15f widened to double, 273.149993896484375, so the
// enthalpy is exactly zero there and slightly positive at 273.15.
inline constexpr double kTRef = 0x1.112666p+8;

// Final multiplier (J -> kJ, mPa s -> Pa s): a multiplication by the double nearest to 0.001,
// 0.001000000000000000020816681711721685..., never a division by 1000, which differs in the
// last bit.
inline constexpr double kMilli = 0x1.0624dd2f1a9fcp-10;

// Slope of the linear loading relation of N2 and O2: 1e-10f widened to double,
// 1.00000001335143196001808973960578441619873046875e-10, divided by exactly, never multiplied
// by 1e10.
inline constexpr double kInertSlope = 0x1.b7cdfep-34;

}  // namespace vk38if::props

#endif  // VK38IF_PROPS_CONSTANTS_H
