// fp_rules.h: refuses to compile the property steps where the compiler may change their last bits,
// and turns contraction into FMA off from here to the end of the translation unit, whatever the
// command line says where the compiler lets a pragma say so. Every result is a fixed sequence of
// IEEE-754 double operations; fast-math reorders, fuses and replaces divisions, a fused
// multiply-add rounds once where the proofs count two roundings, and excess precision
// (FLT_EVAL_METHOD != 0) rounds twice. The first include of every source of the library, so that
// every function of its translation unit is defined after the pragma, which marks only the
// functions that follow it.
#ifndef VK38IF_PROPS_FP_RULES_H
#define VK38IF_PROPS_FP_RULES_H

#include <cfloat>

#if defined(__FAST_MATH__) || defined(__ASSOCIATIVE_MATH__) || defined(__RECIPROCAL_MATH__) || \
    (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "vk38if refuses to build with -ffast-math (or -Ofast, -fassociative-math, -freciprocal-math, -ffinite-math-only): results must be bit-exact"
#endif

#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "vk38if needs FLT_EVAL_METHOD == 0 (SSE2 doubles): x87 excess precision rounds twice and changes last bits"
#endif

// No contraction. GCC (whose default outside ISO C is -ffp-contract=fast) takes an optimize
// pragma, which marks every function defined after it; clang honours the standard pragma in its
// default mode (-ffp-contract=on) but by design disregards every pragma under an explicit
// -ffp-contract=fast, which the build never passes and no macro reveals; MSVC has its own.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#elif defined(_MSC_VER)
#pragma fp_contract(off)
#endif

#endif  // VK38IF_PROPS_FP_RULES_H
