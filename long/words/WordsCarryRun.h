// Addition and subtraction runs for the product algorithms' evaluations and
// interpolations: the same results as AddWords and SubtractWords (Words.h),
// with the carry kept in the flag across an unrolled loop (ADC and SBB are
// in every x86-64, so no run-time choice), and the unequal-length forms
// that stop carrying as soon as the carry dies.
#pragma once

#include <cstddef>
#include <cstdint>

// R[0..N) := A[0..N) + B[0..N) + Carry (0 or 1), N >= 0; returns the carry
// out. R may equal A or B.
uint64_t AddRun(uint64_t* R, const uint64_t* A, const uint64_t* B, size_t N, uint64_t Carry = 0);

// R[0..N) := A[0..N) - B[0..N) - Borrow (0 or 1), N >= 0; returns the
// borrow out. R may equal A or B.
uint64_t SubRun(uint64_t* R, const uint64_t* A, const uint64_t* B, size_t N, uint64_t Borrow = 0);

// R[0..AN) := A[0..AN) + B[0..BN), AN >= BN; returns the carry out. R may
// equal A (then the words above the carry's reach are not touched).
uint64_t AddRunUnequal(uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* B, size_t BN);

// R[0..AN) := A[0..AN) - B[0..BN), AN >= BN; returns the borrow out. R may
// equal A.
uint64_t SubRunUnequal(uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* B, size_t BN);

// R[0..N) := X[0..N) + Y[0..N) + Z[0..N), or X + Y - Z when Subtract, N >= 0,
// the two carries kept apart so that a run can go on in the next call:
// XYCarry (0 or 1) comes in and goes out as the carry of X + Y, ZCarry as
// the carry of adding Z (the borrow of subtracting it). R may equal X or Y.
// On processors with ADX (see ProcessorKernels.h) the two chains run side
// by side on CF and OF.
void AddRunPlusMinus(uint64_t* R, const uint64_t* X, const uint64_t* Y, const uint64_t* Z, size_t N,
                     bool Subtract, uint64_t& XYCarry, uint64_t& ZCarry);
