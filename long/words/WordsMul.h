// Multiplication kernels over little-endian arrays of 64-bit words: one-word
// rows, schoolbook products and squares, and the product of any lengths
// (words/WordsMulAlgorithms.h holds the algorithms behind it). Lengths are
// explicit; no kernel but MulWords allocates.
#pragma once

#include <cstddef>
#include <cstdint>

#include "words/Words.h"

// R[0..N) := A[0..N) * B; returns the high word. R may equal A. Uses the
// processor-specific kernel as AddMulWordRow does.
uint64_t MulWordRow(uint64_t* R, const uint64_t* A, size_t N, uint64_t B);

// R[0..N) += A[0..N) * B; returns the word carried out of the top. On
// x86-64 processors with BMI2 and ADX (checked at run time, see
// ProcessorKernels.h) the row runs in an assembly kernel.
uint64_t AddMulWordRow(uint64_t* R, const uint64_t* A, size_t N, uint64_t B);

// R[0..N) -= A[0..N) * B; returns the word borrowed from above the top.
// Uses the processor-specific kernel as AddMulWordRow does.
uint64_t SubMulWordRow(uint64_t* R, const uint64_t* A, size_t N, uint64_t B);

// R[0..AN+BN) := A[0..AN) * B[0..BN), schoolbook; AN, BN >= 1. R must not
// overlap A or B.
void MulWordsBasecase(uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* B, size_t BN);

// R[0..2N) := A[0..N)^2: each cross product once, doubled, plus the
// diagonal; N >= 1. R must not overlap A.
void SquareWordsBasecase(uint64_t* R, const uint64_t* A, size_t N);

// R[0..AN+BN) := A[0..AN) * B[0..BN) for any lengths >= 1: schoolbook,
// Karatsuba, Toom-3 or the number-theoretic transform by the shorter
// length (see MulBalanced); B == A with AN == BN squares. Allocates its
// scratch. R must not overlap A or B.
void MulWords(uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* B, size_t BN);
