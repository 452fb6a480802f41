// fp_rules.h: refuses to compile the property steps where the compiler may change their last bits.
// Every result is a fixed sequence of IEEE-754 double operations; fast-math reorders, fuses and
// replaces divisions, and excess precision (FLT_EVAL_METHOD != 0) rounds twice.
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

#endif  // VK38IF_PROPS_FP_RULES_H
