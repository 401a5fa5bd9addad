// Strong probable-prime tests of one odd modulus to many word bases at
// once on AVX-512 IFMA: one base per 64-bit lane, sixteen bases a pass,
// every lane with the same modulus and the same exponent, so that all
// lanes follow one sequence of squarings and products. Serves the prime
// walk, whose accepted candidate takes a strong test to each of thirty
// small bases; callers check UseStrongLanes() first.
#pragma once

#include <cstddef>
#include <cstdint>

// Whether the kernel holds a modulus of N words (2 to 8), whatever the
// processor.
bool StrongLanesFit(size_t N);

// Whether the kernel runs for a modulus of N words: it fits and the
// processor has IFMA (HasIfma()).
bool UseStrongLanes(size_t N);

// Results[k] := whether M is a strong probable prime to Bases[k], for k <
// Count: with M - 1 = d 2^s, d odd, a^d = 1 or a^(d 2^r) = M - 1 for some
// r < s (the test of TStrongTester::Passes). M[0..N): odd, top word
// non-zero, StrongLanesFit(N); each base 1 <= a < 2^52. Only where
// UseStrongLanes(N).
void StrongTestLanes(const uint64_t* M, size_t N, const uint64_t* Bases, size_t Count,
                     bool* Results);
