// Division kernels over little-endian arrays of 64-bit words: division by
// one word with a precomputed reciprocal, and schoolbook long division
// (Knuth, TAOCP vol. 2, 4.3.1, algorithm D) with a 3-by-2 word quotient
// estimate (Moller and Granlund, "Improved division by invariant integers",
// IEEE Trans. Computers 60(2), 2011).
#pragma once

#include <cstddef>
#include <cstdint>

#include "words/Words.h"

// floor((2^128 - 1) / D) - 2^64 for a normalised D (top bit set).
uint64_t WordReciprocal(uint64_t D);

// Quotient of NH:NL by the normalised D (top bit set) with NH < D, DInv =
// WordReciprocal(D); the remainder goes to R (Moller-Granlund, algorithm 4).
// Always inline: it is the inner step of every division by one word, and
// once inlined, a caller that keeps only R sheds the quotient's updates.
[[gnu::always_inline]] inline uint64_t DivTwoByOne(uint64_t NH, uint64_t NL, uint64_t D,
                                                   uint64_t DInv, uint64_t& R) {
    TDoubleWord q = static_cast<TDoubleWord>(NH) * DInv;
    q += (static_cast<TDoubleWord>(NH + 1) << 64) | NL;
    uint64_t q1 = static_cast<uint64_t>(q >> 64);
    const uint64_t q0 = static_cast<uint64_t>(q);
    uint64_t r = NL - q1 * D;
    if (r > q0) {
        --q1;
        r += D;
    }
    if (r >= D) {
        ++q1;
        r -= D;
    }
    R = r;
    return q1;
}

// The reciprocal of the two-word normalised divisor D1:D0 (D1 top bit set)
// for the 3-by-2 quotient step.
uint64_t TwoWordReciprocal(uint64_t D1, uint64_t D0);

// A divisor of one word prepared once for many divisions.
struct TWordDivisor {
    uint64_t Divisor = 0;     // D, non-zero
    unsigned Shift = 0;       // leading zero bits of D
    uint64_t Normalised = 0;  // D << Shift
    uint64_t Inverse = 0;     // WordReciprocal(Normalised)
    explicit TWordDivisor(uint64_t D);
};

// Q[0..N) := A[0..N) div D; returns A mod D. Q may equal A; Q may be null
// when only the remainder is wanted.
uint64_t DivRemWord(uint64_t* Q, const uint64_t* A, size_t N, const TWordDivisor& D);

// Scratch words that DivRemWords needs for AN and DN.
size_t DivRemScratch(size_t AN, size_t DN);

// Q[0..AN-DN+1) := A div D and R[0..DN) := A mod D for A[0..AN), D[0..DN),
// AN >= DN >= 1, D[DN-1] != 0. Q may be null (remainder only), or R
// (quotient only), not both. A and D are read whole before a result word is
// written, so Q may be A itself and R may lie over A or D (not over Q);
// Scratch holds DivRemScratch(AN, DN) words.
void DivRemWords(uint64_t* Q, uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* D,
                 size_t DN, uint64_t* Scratch);

// The core of algorithm D on prepared operands: U[0..UN) (UN > DN, top word
// below D's top word pair so every quotient word fits) is divided by the
// normalised D[0..DN) (DN >= 2, D[DN-1] top bit set, DInv its
// TwoWordReciprocal). U[0..DN) becomes the remainder; Q, when not null,
// receives the UN - DN quotient words.
void DivRemNormalised(uint64_t* Q, uint64_t* U, size_t UN, const uint64_t* D, size_t DN,
                      uint64_t DInv);
