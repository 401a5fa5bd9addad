// Division by an odd word known (or suspected) to divide exactly, with no
// division instruction: cheap enough to try a divisor that fails.
#pragma once

#include <cstddef>
#include <cstdint>

// P^-1 mod 2^64 for odd P: Newton's iteration doubles the correct low bits
// from the 3 that P itself gives (P P = 1 mod 8).
inline uint64_t InverseMod2To64(uint64_t P) {
    uint64_t x = P;
    for (int i = 0; i < 5; ++i) x *= 2 - P * x;
    return x;
}

// If the odd P divides W[0..N) (N >= 1, least significant word first), Q
// gets W / P and the result is true; otherwise false, Q then undefined. Q
// may be W. Hensel's exact division from the low end (Jebelean, "An
// algorithm for exact division", J. Symbolic Computation 15, 1993): the
// quotient words are (W_i - borrow) P^-1 mod 2^64, and P divides W exactly
// when no borrow is left past the top word, as then Q P = W. Inverse is
// InverseMod2To64(P).
inline bool DivideExactWords(uint64_t* Q, const uint64_t* W, size_t N, uint64_t P,
                             uint64_t Inverse) {
    __extension__ typedef unsigned __int128 TWide;
    uint64_t borrow = 0;
    for (size_t i = 0; i < N; ++i) {
        const uint64_t w = W[i];
        const uint64_t t = w - borrow;
        const uint64_t q = t * Inverse;
        Q[i] = q;
        // P q = t + k 2^64; k is the borrow into the next word.
        borrow = static_cast<uint64_t>((static_cast<TWide>(q) * P) >> 64) + (w < borrow);
    }
    return borrow == 0;
}
