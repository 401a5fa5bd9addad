#include "words/Words.h"

#include <bit>
#include <stdexcept>

uint64_t AddWordsUnequal(uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* B, size_t BN) {
    uint64_t carry = AddWords(R, A, B, BN);
    for (size_t i = BN; i < AN; ++i) {
        uint64_t t = A[i] + carry;
        carry = t < carry;
        R[i] = t;
    }
    return carry;
}

uint64_t SubtractWordsUnequal(uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* B,
                              size_t BN) {
    uint64_t borrow = SubtractWords(R, A, B, BN);
    for (size_t i = BN; i < AN; ++i) {
        uint64_t a = A[i];
        R[i] = a - borrow;
        borrow = a < borrow;
    }
    return borrow;
}

uint64_t ShiftWordsLeft(uint64_t* R, const uint64_t* A, size_t N, unsigned Bits) {
    if (N == 0) return 0;
    if (Bits == 0) {
        for (size_t i = N; i-- > 0;) R[i] = A[i];
        return 0;
    }
    // Top down, so that R == A works.
    uint64_t out = A[N - 1] >> (64 - Bits);
    for (size_t i = N - 1; i > 0; --i) R[i] = (A[i] << Bits) | (A[i - 1] >> (64 - Bits));
    R[0] = A[0] << Bits;
    return out;
}

uint64_t ShiftWordsRight(uint64_t* R, const uint64_t* A, size_t N, unsigned Bits) {
    if (N == 0) return 0;
    if (Bits == 0) {
        for (size_t i = 0; i < N; ++i) R[i] = A[i];
        return 0;
    }
    // Bottom up, so that R == A works.
    uint64_t out = A[0] << (64 - Bits);
    for (size_t i = 0; i + 1 < N; ++i) R[i] = (A[i] >> Bits) | (A[i + 1] << (64 - Bits));
    R[N - 1] = A[N - 1] >> Bits;
    return out;
}

int64_t BitLengthOfWords(const uint64_t* A, size_t N) {
    for (size_t i = N; i-- > 0;) {
        if (A[i] != 0) return static_cast<int64_t>(i) * 64 + std::bit_width(A[i]);
    }
    return 0;
}

int32_t CheckedBitCount(int64_t Bits) {
    if (Bits > INT32_MAX) throw std::length_error("TLongInteger: more than 2^31 - 1 bits");
    return static_cast<int32_t>(Bits);
}
