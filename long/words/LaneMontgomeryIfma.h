// Internal to the lane kernels (StrongLanesIfma, StrongModuliIfma):
// Montgomery arithmetic on sixteen numbers at once on AVX-512 IFMA, one
// number per 64-bit lane in 52-bit digits (digit j of every number in
// vector j), each lane with its own modulus or all with one. R = 2^(52 I).
// Include only from a file whose callers check HasIfma().
#pragma once

#include "words/IfmaIntrinsics.h"

#ifdef VANTOREL_IFMA_INTRINSICS
// Optimised builds unroll every loop over digits and inline every product,
// so that the digits live in registers; a sanitizer build keeps the loops
// and the calls, as instrumenting the unrolled kernels takes the compiler
// far longer than everything else.
#if defined(__SANITIZE_ADDRESS__)
#define VANTOREL_LANE_INSTRUMENTED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTOREL_LANE_INSTRUMENTED 1
#endif
#endif
#ifdef VANTOREL_LANE_INSTRUMENTED
#define VANTOREL_LANE_INLINE inline __attribute__((target(VANTOREL_IFMA_FEATURES)))
#define VANTOREL_LANE_UNROLL
#else
#define VANTOREL_LANE_INLINE inline __attribute__((always_inline, target(VANTOREL_IFMA_FEATURES)))
#define VANTOREL_LANE_UNROLL _Pragma("GCC unroll 32")
#endif
#endif

#include <cstddef>
#include <cstdint>

namespace lanes {

constexpr uint64_t DigitMask = (uint64_t{1} << 52) - 1;
constexpr size_t MaxDigits = 10;

// I: the digits of R = 2^(52 I), enough that 4M < R (the bound of the
// almost-Montgomery products) for a modulus of N words.
inline size_t DigitsFor(size_t N) { return (64 * N + 2 + 51) / 52; }

// D[0..L) := the 52-bit digits of W[0..N), zeros above.
inline void ToDigits(uint64_t* D, size_t L, const uint64_t* W, size_t N) {
    for (size_t j = 0; j < L; ++j) {
        const size_t bit = 52 * j, word = bit / 64;
        const unsigned offset = static_cast<unsigned>(bit % 64);
        uint64_t v = word < N ? W[word] >> offset : 0;
        if (offset > 12 && word + 1 < N) v |= W[word + 1] << (64 - offset);
        D[j] = v & DigitMask;
    }
}

// -M^-1 mod 2^52 for odd M0 (the low word of M) by Newton's iteration: M0
// is its own inverse to 3 bits, and each step doubles the correct bits.
inline uint64_t NegatedInverse(uint64_t M0) {
    uint64_t inverse = M0;
    for (int i = 0; i < 5; ++i) inverse *= 2 - M0 * inverse;
    return (0 - inverse) & DigitMask;
}

#ifdef VANTOREL_IFMA_INTRINSICS

// Vectors of numbers a pass: two independent chains of products hide each
// other's latency.
constexpr size_t Groups = 2;
constexpr size_t Lanes = 8 * Groups;

// Sixteen numbers of I digits, digit j of each in lane k of vector j.
template <size_t I>
struct TLanes {
    __m512i D[Groups][I];
};

// The modulus of each lane (all alike or each its own) and -M^-1 mod 2^52.
template <size_t I>
struct TLaneRing {
    TLanes<I> M;
    __m512i Inv[Groups];
};

// R := A B / R mod M for A, B below 2M, lane by lane, below 2M again
// (almost Montgomery: 4M < R), every digit below 2^52. Word-by-word
// Montgomery multiplication in radix 2^52 (HAC 14.36): each row adds A
// B[i] and Y M with Y clearing the low digit, then moves down one digit.
// The digits stay unnormalised inside: a lane gains less than 2^54 a row
// and lives at most I rows, so it holds below 2^58.
template <size_t I>
VANTOREL_LANE_INLINE TLanes<I> Multiply(const TLanes<I>& A, const TLanes<I>& B,
                                        const TLaneRing<I>& Ring) {
    const __m512i zero = _mm512_setzero_si512();
    __m512i t[Groups][I + 1];
    VANTOREL_LANE_UNROLL
    for (size_t g = 0; g < Groups; ++g) {
        VANTOREL_LANE_UNROLL
        for (size_t j = 0; j <= I; ++j) t[g][j] = zero;
    }
    VANTOREL_LANE_UNROLL
    for (size_t i = 0; i < I; ++i) {
        VANTOREL_LANE_UNROLL
        for (size_t g = 0; g < Groups; ++g) {
            const __m512i b = B.D[g][i];
            VANTOREL_LANE_UNROLL
            for (size_t j = 0; j < I; ++j) t[g][j] = _mm512_madd52lo_epu64(t[g][j], A.D[g][j], b);
            const __m512i y = _mm512_madd52lo_epu64(zero, t[g][0], Ring.Inv[g]);
            VANTOREL_LANE_UNROLL
            for (size_t j = 0; j < I; ++j) {
                t[g][j + 1] = _mm512_madd52hi_epu64(t[g][j + 1], A.D[g][j], b);
            }
            VANTOREL_LANE_UNROLL
            for (size_t j = 0; j < I; ++j)
                t[g][j] = _mm512_madd52lo_epu64(t[g][j], Ring.M.D[g][j], y);
            VANTOREL_LANE_UNROLL
            for (size_t j = 0; j < I; ++j) {
                t[g][j + 1] = _mm512_madd52hi_epu64(t[g][j + 1], Ring.M.D[g][j], y);
            }
            // The low digit is a multiple of 2^52 now: its carry joins the
            // digit above as everything moves down.
            const __m512i carry = _mm512_srli_epi64(t[g][0], 52);
            VANTOREL_LANE_UNROLL
            for (size_t j = 0; j < I; ++j) t[g][j] = t[g][j + 1];
            t[g][0] = _mm512_add_epi64(t[g][0], carry);
            t[g][I] = zero;
        }
    }
    const __m512i mask = _mm512_set1_epi64(static_cast<long long>(DigitMask));
    TLanes<I> r;
    VANTOREL_LANE_UNROLL
    for (size_t g = 0; g < Groups; ++g) {
        VANTOREL_LANE_UNROLL
        for (size_t j = 0; j + 1 < I; ++j) {
            t[g][j + 1] = _mm512_add_epi64(t[g][j + 1], _mm512_srli_epi64(t[g][j], 52));
            r.D[g][j] = _mm512_and_si512(t[g][j], mask);
        }
        // The value is below 2M < 2^(52 I): the top digit needs no mask.
        r.D[g][I - 1] = t[g][I - 1];
    }
    return r;
}

// R := A^2 / R mod M as Multiply(A, A), with each cross product once: the
// whole square first (the cross products doubled, then the squares of the
// digits added), then the I rows of the reduction. A digit gathers less
// than 4I + 2 halves of the square and 2I + 1 of the reduction, below 2^59.
template <size_t I>
VANTOREL_LANE_INLINE TLanes<I> Square(const TLanes<I>& A, const TLaneRing<I>& Ring) {
    const __m512i zero = _mm512_setzero_si512();
    __m512i t[Groups][2 * I];
    VANTOREL_LANE_UNROLL
    for (size_t g = 0; g < Groups; ++g) {
        VANTOREL_LANE_UNROLL
        for (size_t k = 0; k < 2 * I; ++k) t[g][k] = zero;
        VANTOREL_LANE_UNROLL
        for (size_t i = 0; i < I; ++i) {
            VANTOREL_LANE_UNROLL
            for (size_t j = i + 1; j < I; ++j) {
                t[g][i + j] = _mm512_madd52lo_epu64(t[g][i + j], A.D[g][i], A.D[g][j]);
                t[g][i + j + 1] = _mm512_madd52hi_epu64(t[g][i + j + 1], A.D[g][i], A.D[g][j]);
            }
        }
        VANTOREL_LANE_UNROLL
        for (size_t k = 1; k < 2 * I; ++k) t[g][k] = _mm512_add_epi64(t[g][k], t[g][k]);
        VANTOREL_LANE_UNROLL
        for (size_t i = 0; i < I; ++i) {
            t[g][2 * i] = _mm512_madd52lo_epu64(t[g][2 * i], A.D[g][i], A.D[g][i]);
            t[g][2 * i + 1] = _mm512_madd52hi_epu64(t[g][2 * i + 1], A.D[g][i], A.D[g][i]);
        }
    }
    VANTOREL_LANE_UNROLL
    for (size_t i = 0; i < I; ++i) {
        VANTOREL_LANE_UNROLL
        for (size_t g = 0; g < Groups; ++g) {
            const __m512i y = _mm512_madd52lo_epu64(zero, t[g][i], Ring.Inv[g]);
            VANTOREL_LANE_UNROLL
            for (size_t j = 0; j < I; ++j) {
                t[g][i + j] = _mm512_madd52lo_epu64(t[g][i + j], Ring.M.D[g][j], y);
            }
            VANTOREL_LANE_UNROLL
            for (size_t j = 0; j < I; ++j) {
                t[g][i + j + 1] = _mm512_madd52hi_epu64(t[g][i + j + 1], Ring.M.D[g][j], y);
            }
            t[g][i + 1] = _mm512_add_epi64(t[g][i + 1], _mm512_srli_epi64(t[g][i], 52));
        }
    }
    const __m512i mask = _mm512_set1_epi64(static_cast<long long>(DigitMask));
    TLanes<I> r;
    VANTOREL_LANE_UNROLL
    for (size_t g = 0; g < Groups; ++g) {
        VANTOREL_LANE_UNROLL
        for (size_t j = 0; j + 1 < I; ++j) {
            t[g][I + j + 1] = _mm512_add_epi64(t[g][I + j + 1], _mm512_srli_epi64(t[g][I + j], 52));
            r.D[g][j] = _mm512_and_si512(t[g][I + j], mask);
        }
        r.D[g][I - 1] = t[g][2 * I - 1];
    }
    return r;
}

// X := X mod M lane by lane, for X below 2M with digits below 2^52.
template <size_t I>
VANTOREL_LANE_INLINE void Reduce(TLanes<I>& X, const TLaneRing<I>& Ring) {
    const __m512i mask = _mm512_set1_epi64(static_cast<long long>(DigitMask));
    VANTOREL_LANE_UNROLL
    for (size_t g = 0; g < Groups; ++g) {
        __m512i difference[I];
        __m512i borrow = _mm512_setzero_si512();
        VANTOREL_LANE_UNROLL
        for (size_t j = 0; j < I; ++j) {
            const __m512i d = _mm512_sub_epi64(_mm512_sub_epi64(X.D[g][j], Ring.M.D[g][j]), borrow);
            borrow = _mm512_srli_epi64(d, 63);
            difference[j] = _mm512_and_si512(d, mask);
        }
        const __mmask8 atLeastM = _mm512_cmpeq_epi64_mask(borrow, _mm512_setzero_si512());
        VANTOREL_LANE_UNROLL
        for (size_t j = 0; j < I; ++j) {
            X.D[g][j] = _mm512_mask_mov_epi64(X.D[g][j], atLeastM, difference[j]);
        }
    }
}

// The lanes (bit 8 g + k for lane k of vector g) where X and C, both fully
// reduced, are equal.
template <size_t I>
VANTOREL_LANE_INLINE uint32_t EqualLanes(const TLanes<I>& X, const TLanes<I>& C) {
    uint32_t lanes = 0;
    VANTOREL_LANE_UNROLL
    for (size_t g = 0; g < Groups; ++g) {
        __mmask8 equal = 0xFF;
        VANTOREL_LANE_UNROLL
        for (size_t j = 0; j < I; ++j) equal &= _mm512_cmpeq_epi64_mask(X.D[g][j], C.D[g][j]);
        lanes |= uint32_t{equal} << (8 * g);
    }
    return lanes;
}

// Every lane of every group set to V.
template <size_t I>
VANTOREL_LANE_INLINE TLanes<I> Broadcast(const uint64_t* V) {
    TLanes<I> r;
    for (size_t g = 0; g < Groups; ++g) {
        for (size_t j = 0; j < I; ++j) r.D[g][j] = _mm512_set1_epi64(static_cast<long long>(V[j]));
    }
    return r;
}

#endif

}  // namespace lanes
