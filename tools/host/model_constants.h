// model_constants.h: the reference model's constants as bit patterns, each with the
// double it stands for in shortest decimal and exact hex. Generated, do not edit:
//   python3 tools/refmodel/generate_constants.py --out tools/host/model_constants.h
#ifndef VK38IF_TOOLS_MODEL_CONSTANTS_H
#define VK38IF_TOOLS_MODEL_CONSTANTS_H

#include <cstdint>

namespace vk38if::model {

// molar mass, g/mol
inline constexpr std::uint64_t kMW[4] = {
    0x40460147AE147AE1u,  // 44.01 = 0x1.60147ae147ae1p+5
    0x403203D70A3D70A4u,  // 18.015 = 0x1.203d70a3d70a4p+4
    0x403C0353F7CED917u,  // 28.013 = 0x1.c0353f7ced917p+4
    0x403FFFBE76C8B439u,  // 31.999 = 0x1.fffbe76c8b439p+4
};

// Cp coefficient of T^0: single-precision values widened
inline constexpr std::uint64_t kCPA[4] = {
    0x4033CB8520000000u,  // 19.795000076293945 = 0x1.3cb8520000000p+4
    0x40401F1AA0000000u,  // 32.24300003051758 = 0x1.01f1aa0000000p+5
    0x403F266660000000u,  // 31.149999618530273 = 0x1.f266660000000p+4
    0x403C1B22E0000000u,  // 28.106000900268555 = 0x1.c1b22e0000000p+4
};

// Cp coefficient of T^1
inline constexpr std::uint64_t kCPB[4] = {
    0x3FB2CC4EF88B9778u,  // 0.07343 = 0x1.2cc4ef88b9778p-4
    0x3F5F81A5870DA5DBu,  // 0.001923 = 0x1.f81a5870da5dbp-10
    0xBF8BC558644523F6u,  // -0.01356 = -0x1.bc558644523f6p-7
    0xBECEDEBD6525C993u,  // -3.68e-06 = -0x1.edebd6525c993p-19
};

// Cp coefficient of T^2
inline constexpr std::uint64_t kCPC[4] = {
    0xBF0D5D88F22C82C0u,  // -5.601e-05 = -0x1.d5d88f22c82c0p-15
    0x3EE61FFCF5898479u,  // 1.055e-05 = 0x1.61ffcf5898479p-17
    0x3EFC1762C821416Eu,  // 2.679e-05 = 0x1.c1762c821416ep-16
    0x3EF24C32DE799D7Bu,  // 1.745e-05 = 0x1.24c32de799d7bp-16
};

// Cp coefficient of T^3
inline constexpr std::uint64_t kCPD[4] = {
    0x3E526A27F670079Bu,  // 1.715e-08 = 0x1.26a27f670079bp-26
    0xBE2EE3B008521E7Du,  // -3.596e-09 = -0x1.ee3b008521e7dp-29
    0xBE491525DD2E76BAu,  // -1.168e-08 = -0x1.91525dd2e76bap-27
    0xBE46DEE6404080DCu,  // -1.065e-08 = -0x1.6dee6404080dcp-27
};

// viscosity constant A, K
inline constexpr std::uint64_t kVISA[4] = {
    0x408210A3D70A3D71u,  // 578.08 = 0x1.210a3d70a3d71p+9
    0x4084920000000000u,  // 658.25 = 0x1.4920000000000p+9
    0x4056933333333333u,  // 90.3 = 0x1.6933333333333p+6
    0x40556B851EB851ECu,  // 85.68 = 0x1.56b851eb851ecp+6
};

// viscosity constant B, K
inline constexpr std::uint64_t kVISB[4] = {
    0x406727AE147AE148u,  // 185.24 = 0x1.727ae147ae148p+7
    0x4071B28F5C28F5C3u,  // 283.16 = 0x1.1b28f5c28f5c3p+8
    0x404711EB851EB852u,  // 46.14 = 0x1.711eb851eb852p+5
    0x4049C00000000000u,  // 51.5 = 0x1.9c00000000000p+5
};

// 1 / VISB, correctly rounded
inline constexpr std::uint64_t kVISBReciprocal[4] = {
    0x3F761CA285AA89A5u,  // 0.005398402072986396 = 0x1.61ca285aa89a5p-8
    0x3F6CEE3E6AF89626u,  // 0.003531572255968357 = 0x1.cee3e6af89626p-9
    0x3F96317DB9A5AC55u,  // 0.021673168617251843 = 0x1.6317db9a5ac55p-6
    0x3F93E22CBCE4A902u,  // 0.019417475728155338 = 0x1.3e22cbce4a902p-6
};

// reference temperature, K: single-precision 273.15 widened
inline constexpr std::uint64_t kTREF[1] = {
    0x4071126660000000u,  // 273.1499938964844 = 0x1.1126660000000p+8
};

// the final factor 0.001
inline constexpr std::uint64_t kFactor[1] = {
    0x3F50624DD2F1A9FCu,  // 0.001 = 0x1.0624dd2f1a9fcp-10
};

// slope of the inert loading relation: single 1e-10 widened
inline constexpr std::uint64_t kKINERT[1] = {
    0x3DDB7CDFE0000000u,  // 1.000000013351432e-10 = 0x1.b7cdfe0000000p-34
};

}  // namespace vk38if::model

#endif  // VK38IF_TOOLS_MODEL_CONSTANTS_H
