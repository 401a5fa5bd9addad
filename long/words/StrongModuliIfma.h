// Strong probable-prime tests of sixteen odd moduli to one word base at
// once on AVX-512 IFMA: one modulus per 64-bit lane, each with its own
// exponent, the lanes sharing the squarings and fixed windows of the
// exponent's bits. Serves the prime walk, which tests the survivors of its
// sieve to base 3 until one passes; callers check UseStrongModuli() first.
#pragma once

#include <cstddef>
#include <cstdint>

// The lanes of one call.
constexpr size_t StrongModuliLanes = 16;

// Whether the kernel runs for moduli of N words (2 to 8): the processor
// has IFMA (HasIfma()).
bool UseStrongModuli(size_t N);

// Results[k] := whether Moduli[k] is a strong probable prime to A, for k <
// Count <= StrongModuliLanes: with M - 1 = d 2^s, d odd, A^d = 1 or
// A^(d 2^r) = M - 1 for some r < s (the test of TStrongTester::Passes).
// Each modulus: N words, odd, top word non-zero; 2 <= A < 2^52. Only where
// UseStrongModuli(N).
void StrongTestModuli(const uint64_t* const* Moduli, size_t N, size_t Count, uint64_t A,
                      bool* Results);
