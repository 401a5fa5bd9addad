// The number-theoretic transform product on AVX-512 IFMA: eight butterflies
// at once with 52-bit multiply-adds, modulo three primes below 2^50.
#pragma once

#include <cstddef>
#include <cstdint>

// Whether MulNttIfma takes a product of AN + BN words: the processor has
// IFMA (HasIfma) and the transform's length lies where its primes hold
// every coefficient (16 to 2^21 points).
bool NttIfmaFits(size_t AN, size_t BN);

// R[0..AN+BN) := A[0..AN) * B[0..BN), as MulNtt (WordsMulAlgorithms.h),
// for NttIfmaFits(AN, BN); B == A with AN == BN squares. Allocates its own
// buffers. R must not overlap A or B.
void MulNttIfma(uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* B, size_t BN);
