#pragma once
// Borrow steps shared by the recursive divisions.
#include <cstddef>
#include <cstdint>

#include "words/Words.h"

// X[0..XN) -= T[0..TN) with TN <= XN + 1; returns the amount borrowed from
// above X (a small count of 2^(64 XN)).
inline uint64_t SubtractAt(uint64_t* X, size_t XN, const uint64_t* T, size_t TN) {
    if (TN <= XN) return SubtractWordsUnequal(X, X, XN, T, TN);
    return SubtractWords(X, X, T, XN) + T[XN];
}

// X[0..N) -= 1; returns 1 when X was zero (the borrow out).
inline uint64_t Decrement(uint64_t* X, size_t N) {
    for (size_t i = 0; i < N; ++i) {
        if (X[i]-- != 0) return 0;
    }
    return 1;
}
