#pragma once
// A loop over a whole array that the compiler builds three times, for plain
// x86-64, for AVX2 and for AVX-512, the processor choosing one when the
// program starts. All give the same results (the same operations in the
// same order, no fused multiply-add); the wider ones take four or eight
// elements at a time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QUORVIK_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define QUORVIK_VECTOR_CLONES
#endif
