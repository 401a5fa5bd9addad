// Multiplication kernels over little-endian arrays of 64-bit words: one-word
// rows, schoolbook products and squares, and Karatsuba for long operands.
// Lengths are explicit; no kernel but MulWords allocates.
#pragma once

#include <cstddef>
#include <cstdint>

// Double-word product type of the kernels (a compiler extension of GCC and
// Clang on 64-bit targets).
__extension__ typedef unsigned __int128 TDoubleWord;

// Switches the processor-specific kernels (see AddMulWordRow) on or off for
// the whole process; on by default. Lets tests run the portable loops on a
// processor that has the fast ones.
void EnableProcessorKernels(bool Enabled);

// R[0..N) := A[0..N) * B; returns the high word. R may equal A.
uint64_t MulWordRow(uint64_t* R, const uint64_t* A, size_t N, uint64_t B);

// R[0..N) += A[0..N) * B; returns the word carried out of the top. On
// x86-64 processors with BMI2 and ADX (checked at run time) the rows of four
// or more words run in an assembly kernel.
uint64_t AddMulWordRow(uint64_t* R, const uint64_t* A, size_t N, uint64_t B);

// The same without the processor-specific kernel that AddMulWordRow uses
// where the processor has it; for comparison in tests.
uint64_t AddMulWordRowPortable(uint64_t* R, const uint64_t* A, size_t N, uint64_t B);

// R[0..N) -= A[0..N) * B; returns the word borrowed from above the top.
// Uses the processor-specific kernel as AddMulWordRow does.
uint64_t SubMulWordRow(uint64_t* R, const uint64_t* A, size_t N, uint64_t B);
uint64_t SubMulWordRowPortable(uint64_t* R, const uint64_t* A, size_t N, uint64_t B);

// R[0..AN+BN) := A[0..AN) * B[0..BN), schoolbook; AN, BN >= 1. R must not
// overlap A or B.
void MulWordsBasecase(uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* B, size_t BN);

// R[0..2N) := A[0..N)^2: each cross product once, doubled, plus the
// diagonal; N >= 1. R must not overlap A.
void SquareWordsBasecase(uint64_t* R, const uint64_t* A, size_t N);

// R[0..AN+BN) := A[0..AN) * B[0..BN) for any lengths >= 1, Karatsuba
// (Knuth, TAOCP vol. 2, 4.3.3) above a threshold; allocates its scratch.
// R must not overlap A or B.
void MulWords(uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* B, size_t BN);
