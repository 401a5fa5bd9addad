// The AVX-512 IFMA intrinsics for the files that compile kernels for them.
// Kernels get the instruction set per function (VANTOREL_IFMA_TARGET), not
// per build, so every caller checks HasIfma() before entering one.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VANTOREL_IFMA_INTRINSICS 1
// GCC 12 reports its own "undefined" vectors inside the intrinsics as used
// uninitialised; the warnings point into the header, so they are silenced
// there.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
// The set ProcessorHasIfma() checks.
#define VANTOREL_IFMA_FEATURES "avx512f,avx512vl,avx512bw,avx512ifma"
#define VANTOREL_IFMA_TARGET __attribute__((target(VANTOREL_IFMA_FEATURES)))
#define VANTOREL_IFMA_INLINE inline __attribute__((always_inline, target(VANTOREL_IFMA_FEATURES)))
#endif
