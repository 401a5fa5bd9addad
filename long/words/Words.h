// Word kernels: the loops over little-endian arrays of 64-bit words that the
// value class and the division and power routines are built on. Every kernel
// takes explicit lengths, allocates nothing and returns its carry, borrow or
// shifted-out bits. An output may coincide with an input of the same start
// (each index is read before it is written).
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

// Double-word product type of the kernels (a compiler extension of GCC and
// Clang on 64-bit targets).
__extension__ typedef unsigned __int128 TDoubleWord;

// Sum := A + B + CarryIn (CarryIn 0 or 1); returns the carry out. On x86-64
// a single ADC, so that a loop of them keeps its carry in the flag.
inline unsigned char AddWithCarry(unsigned char CarryIn, uint64_t A, uint64_t B, uint64_t& Sum) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    unsigned long long sum;
    const unsigned char carry = _addcarry_u64(CarryIn, A, B, &sum);
    Sum = sum;
    return carry;
#else
    const uint64_t s = A + B;
    const uint64_t t = s + CarryIn;
    Sum = t;
    return static_cast<unsigned char>((s < A) | (t < s));
#endif
}

// R[0..N) := A[0..N) + B[0..N) + Carry (Carry 0 or 1); returns the carry out.
// Inline: Montgomery reduction ends in it.
inline uint64_t AddWords(uint64_t* R, const uint64_t* A, const uint64_t* B, size_t N,
                         uint64_t Carry = 0) {
    unsigned char carry = static_cast<unsigned char>(Carry);
    for (size_t i = 0; i < N; ++i) carry = AddWithCarry(carry, A[i], B[i], R[i]);
    return carry;
}

// R[0..AN) := A[0..AN) + B[0..BN) with AN >= BN; returns the carry out.
uint64_t AddWordsUnequal(uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* B, size_t BN);

// R[0..N) := A[0..N) - B[0..N) - Borrow (Borrow 0 or 1); returns the borrow
// out (1 when the true difference is negative). Inline, as CompareWords is.
inline uint64_t SubtractWords(uint64_t* R, const uint64_t* A, const uint64_t* B, size_t N,
                              uint64_t Borrow = 0) {
    for (size_t i = 0; i < N; ++i) {
        const uint64_t a = A[i];
        const uint64_t b = B[i];
        const uint64_t d = a - b;
        const uint64_t b1 = a < b;
        const uint64_t t = d - Borrow;
        const uint64_t b2 = d < Borrow;
        R[i] = t;
        Borrow = b1 | b2;
    }
    return Borrow;
}

// R[0..AN) := A[0..AN) - B[0..BN) with AN >= BN; returns the borrow out.
uint64_t SubtractWordsUnequal(uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* B,
                              size_t BN);

// Compares A[0..N) with B[0..N) as numbers: -1, 0 or 1. Inline: the
// Montgomery steps end in it, and at their unrolled sizes it unrolls too.
inline int CompareWords(const uint64_t* A, const uint64_t* B, size_t N) {
    for (size_t i = N; i-- > 0;) {
        if (A[i] != B[i]) return A[i] > B[i] ? 1 : -1;
    }
    return 0;
}

// R[0..N) := A[0..N) shifted left by Bits (0 to 63) within the N words;
// returns the bits pushed out at the top (in the low Bits bits of the
// result). R may equal A.
uint64_t ShiftWordsLeft(uint64_t* R, const uint64_t* A, size_t N, unsigned Bits);

// R[0..N) := A[0..N) shifted right by Bits (0 to 63), zeros entering at the
// top; returns the bits pushed out at the bottom (in the high Bits bits of
// the result). R may equal A.
uint64_t ShiftWordsRight(uint64_t* R, const uint64_t* A, size_t N, unsigned Bits);

// The bit length of A[0..N): the index of the top set bit plus one, or 0
// when every word is zero.
int64_t BitLengthOfWords(const uint64_t* A, size_t N);

// Bits as a stored bit count; throws std::length_error when it exceeds the
// 32-bit signed count that Digit() reports.
int32_t CheckedBitCount(int64_t Bits);
