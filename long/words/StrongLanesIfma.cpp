#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VANTOREL_IFMA_KERNEL 1
// GCC 12 reports its own "undefined" vectors inside the intrinsics as used
// uninitialised; the warnings point into the header, so they are silenced
// there.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#define VANTOREL_IFMA_FEATURES "avx512f,avx512vl,avx512bw,avx512ifma"
#define VANTOREL_IFMA_TARGET __attribute__((target(VANTOREL_IFMA_FEATURES)))
#define VANTOREL_IFMA_INLINE inline __attribute__((always_inline, target(VANTOREL_IFMA_FEATURES)))
#endif

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <vector>

#include "words/ProcessorKernels.h"
#include "words/StrongLanesIfma.h"
#include "words/Words.h"
#include "words/WordsDiv.h"

namespace {

constexpr uint64_t DigitMask = (uint64_t{1} << 52) - 1;
constexpr size_t MaxDigits = 10;

// I: the digits of R = 2^(52 I), enough that 4M < R (the bound of the
// almost-Montgomery products) for a modulus of N words.
size_t DigitsFor(size_t N) { return (64 * N + 2 + 51) / 52; }

// D[0..L) := the 52-bit digits of W[0..N), zeros above.
void ToDigits(uint64_t* D, size_t L, const uint64_t* W, size_t N) {
    for (size_t j = 0; j < L; ++j) {
        const size_t bit = 52 * j, word = bit / 64;
        const unsigned offset = static_cast<unsigned>(bit % 64);
        uint64_t v = word < N ? W[word] >> offset : 0;
        if (offset > 12 && word + 1 < N) v |= W[word + 1] << (64 - offset);
        D[j] = v & DigitMask;
    }
}

bool Bit(const uint64_t* W, int64_t Index) { return (W[Index / 64] >> (Index % 64)) & 1; }

// What every lane shares: the modulus and the constants of its Montgomery
// arithmetic, in digits.
struct TLaneModulus {
    uint64_t M[MaxDigits] = {};
    uint64_t One[MaxDigits] = {};       // R mod M
    uint64_t MinusOne[MaxDigits] = {};  // M - (R mod M)
    uint64_t RSquared[MaxDigits] = {};  // R^2 mod M
    uint64_t Inv = 0;                   // -M^-1 mod 2^52
};

// 2^Bits mod M[0..N) by division (once per modulus).
std::vector<uint64_t> PowerOfTwoMod(size_t Bits, const uint64_t* M, size_t N) {
    const size_t words = std::max(Bits / 64 + 1, N);
    std::vector<uint64_t> power(words, 0), remainder(N, 0), scratch(DivRemScratch(words, N));
    power[Bits / 64] = uint64_t{1} << (Bits % 64);
    DivRemWords(nullptr, remainder.data(), power.data(), words, M, N, scratch.data());
    return remainder;
}

TLaneModulus PrepareModulus(const uint64_t* M, size_t N) {
    TLaneModulus mod;
    const size_t digits = DigitsFor(N);
    ToDigits(mod.M, digits, M, N);
    std::vector<uint64_t> one = PowerOfTwoMod(52 * digits, M, N);
    ToDigits(mod.One, digits, one.data(), N);
    std::vector<uint64_t> minusOne(N);
    SubtractWords(minusOne.data(), M, one.data(), N);
    ToDigits(mod.MinusOne, digits, minusOne.data(), N);
    const std::vector<uint64_t> squared = PowerOfTwoMod(104 * digits, M, N);
    ToDigits(mod.RSquared, digits, squared.data(), N);
    // Newton's iteration for M^-1 mod 2^64: M is its own inverse to 3 bits,
    // and each step doubles the correct bits.
    uint64_t inverse = M[0];
    for (int i = 0; i < 5; ++i) inverse *= 2 - M[0] * inverse;
    mod.Inv = (0 - inverse) & DigitMask;
    return mod;
}

#ifdef VANTOREL_IFMA_KERNEL

// Vectors of bases a pass: two independent chains of products hide each
// other's latency.
constexpr size_t Groups = 2;
constexpr size_t Lanes = 8 * Groups;

// Sixteen numbers of I digits, digit j of each in lane k of vector j.
template <size_t I>
struct TLanes {
    __m512i D[Groups][I];
};

template <size_t I>
struct TLaneRing {
    __m512i M[I], One[I], MinusOne[I];
    TLanes<I> RSquared;
    __m512i Inv;
};

// R := A B / R mod M for A, B below 2M, lane by lane, below 2M again
// (almost Montgomery: 4M < R), every digit below 2^52. Word-by-word
// Montgomery multiplication in radix 2^52 (HAC 14.36): each row adds A
// B[i] and Y M with Y clearing the low digit, then moves down one digit.
// The digits stay unnormalised inside: a lane gains less than 2^54 a row
// and lives at most I rows, so it holds below 2^58.
template <size_t I>
VANTOREL_IFMA_INLINE TLanes<I> Multiply(const TLanes<I>& A, const TLanes<I>& B,
                                        const TLaneRing<I>& Ring) {
    const __m512i zero = _mm512_setzero_si512();
    __m512i t[Groups][I + 1];
#pragma GCC unroll 16
    for (size_t g = 0; g < Groups; ++g) {
#pragma GCC unroll 16
        for (size_t j = 0; j <= I; ++j) t[g][j] = zero;
    }
#pragma GCC unroll 16
    for (size_t i = 0; i < I; ++i) {
#pragma GCC unroll 16
        for (size_t g = 0; g < Groups; ++g) {
            const __m512i b = B.D[g][i];
#pragma GCC unroll 16
            for (size_t j = 0; j < I; ++j) t[g][j] = _mm512_madd52lo_epu64(t[g][j], A.D[g][j], b);
            const __m512i y = _mm512_madd52lo_epu64(zero, t[g][0], Ring.Inv);
#pragma GCC unroll 16
            for (size_t j = 0; j < I; ++j) {
                t[g][j + 1] = _mm512_madd52hi_epu64(t[g][j + 1], A.D[g][j], b);
            }
#pragma GCC unroll 16
            for (size_t j = 0; j < I; ++j) t[g][j] = _mm512_madd52lo_epu64(t[g][j], Ring.M[j], y);
#pragma GCC unroll 16
            for (size_t j = 0; j < I; ++j) {
                t[g][j + 1] = _mm512_madd52hi_epu64(t[g][j + 1], Ring.M[j], y);
            }
            // The low digit is a multiple of 2^52 now: its carry joins the
            // digit above as everything moves down.
            const __m512i carry = _mm512_srli_epi64(t[g][0], 52);
#pragma GCC unroll 16
            for (size_t j = 0; j < I; ++j) t[g][j] = t[g][j + 1];
            t[g][0] = _mm512_add_epi64(t[g][0], carry);
            t[g][I] = zero;
        }
    }
    const __m512i mask = _mm512_set1_epi64(static_cast<long long>(DigitMask));
    TLanes<I> r;
#pragma GCC unroll 16
    for (size_t g = 0; g < Groups; ++g) {
#pragma GCC unroll 16
        for (size_t j = 0; j + 1 < I; ++j) {
            t[g][j + 1] = _mm512_add_epi64(t[g][j + 1], _mm512_srli_epi64(t[g][j], 52));
            r.D[g][j] = _mm512_and_si512(t[g][j], mask);
        }
        // The value is below 2M < 2^(52 I): the top digit needs no mask.
        r.D[g][I - 1] = t[g][I - 1];
    }
    return r;
}

// X := X mod M lane by lane, for X below 2M with digits below 2^52.
template <size_t I>
VANTOREL_IFMA_INLINE void Reduce(TLanes<I>& X, const TLaneRing<I>& Ring) {
    const __m512i mask = _mm512_set1_epi64(static_cast<long long>(DigitMask));
#pragma GCC unroll 16
    for (size_t g = 0; g < Groups; ++g) {
        __m512i difference[I];
        __m512i borrow = _mm512_setzero_si512();
#pragma GCC unroll 16
        for (size_t j = 0; j < I; ++j) {
            const __m512i d = _mm512_sub_epi64(_mm512_sub_epi64(X.D[g][j], Ring.M[j]), borrow);
            borrow = _mm512_srli_epi64(d, 63);
            difference[j] = _mm512_and_si512(d, mask);
        }
        const __mmask8 atLeastM = _mm512_cmpeq_epi64_mask(borrow, _mm512_setzero_si512());
#pragma GCC unroll 16
        for (size_t j = 0; j < I; ++j) {
            X.D[g][j] = _mm512_mask_mov_epi64(X.D[g][j], atLeastM, difference[j]);
        }
    }
}

// The lanes (bit 8 g + k for lane k of vector g) where X, fully reduced,
// equals the shared value C.
template <size_t I>
VANTOREL_IFMA_INLINE uint32_t EqualLanes(const TLanes<I>& X, const __m512i (&C)[I]) {
    uint32_t lanes = 0;
#pragma GCC unroll 16
    for (size_t g = 0; g < Groups; ++g) {
        __mmask8 equal = 0xFF;
#pragma GCC unroll 16
        for (size_t j = 0; j < I; ++j) equal &= _mm512_cmpeq_epi64_mask(X.D[g][j], C[j]);
        lanes |= uint32_t{equal} << (8 * g);
    }
    return lanes;
}

// Results[k] for Lanes bases: the powers a^d by a left-to-right sliding
// window over d (HAC 14.85), whose windows every lane shares, then the
// squarings up to a^(d 2^(s-1)) while some lane has not yet passed. Bits of
// d: bit i is bit i + s of M, as M - 1 differs from M only in bit 0.
template <size_t I>
VANTOREL_IFMA_TARGET void TestLanes(const TLaneModulus& Mod, const uint64_t* M, size_t N,
                                    const uint64_t* Bases, bool* Results) {
    TLaneRing<I> ring;
    for (size_t j = 0; j < I; ++j) {
        ring.M[j] = _mm512_set1_epi64(static_cast<long long>(Mod.M[j]));
        ring.One[j] = _mm512_set1_epi64(static_cast<long long>(Mod.One[j]));
        ring.MinusOne[j] = _mm512_set1_epi64(static_cast<long long>(Mod.MinusOne[j]));
        for (size_t g = 0; g < Groups; ++g) {
            ring.RSquared.D[g][j] = _mm512_set1_epi64(static_cast<long long>(Mod.RSquared[j]));
        }
    }
    ring.Inv = _mm512_set1_epi64(static_cast<long long>(Mod.Inv));

    const int64_t bits = BitLengthOfWords(M, N);
    int64_t twos = 1;
    while (!Bit(M, twos)) ++twos;
    const unsigned width = I <= 5 ? 4 : 5;

    // The odd powers a^1, a^3, ..., a^(2^width - 1), in Montgomery form.
    TLanes<I> base{};
    for (size_t g = 0; g < Groups; ++g) {
        for (size_t j = 0; j < I; ++j) base.D[g][j] = _mm512_setzero_si512();
        base.D[g][0] = _mm512_loadu_si512(Bases + 8 * g);
    }
    TLanes<I> table[16];
    table[0] = Multiply(base, ring.RSquared, ring);
    const TLanes<I> square = Multiply(table[0], table[0], ring);
    for (size_t v = 1; v < (size_t{1} << (width - 1)); ++v) {
        table[v] = Multiply(table[v - 1], square, ring);
    }

    auto dBit = [M, twos](int64_t Index) { return Bit(M, Index + twos); };
    int64_t i = bits - twos - 1;  // d's bits i .. 0 remain
    TLanes<I> x{};
    bool first = true;
    while (i >= 0) {
        if (!dBit(i)) {
            x = Multiply(x, x, ring);
            --i;
            continue;
        }
        int64_t low = std::max<int64_t>(i - static_cast<int64_t>(width) + 1, 0);
        while (!dBit(low)) ++low;
        size_t value = 0;
        for (int64_t b = i; b >= low; --b) value = 2 * value + dBit(b);
        if (first) {
            x = table[value / 2];
            first = false;
        } else {
            for (int64_t b = i; b >= low; --b) x = Multiply(x, x, ring);
            x = Multiply(x, table[value / 2], ring);
        }
        i = low - 1;
    }

    constexpr uint32_t all = (uint32_t{1} << Lanes) - 1;
    Reduce(x, ring);
    uint32_t passed = EqualLanes(x, ring.One) | EqualLanes(x, ring.MinusOne);
    // Once a power is 1 every later one is, and 1 is not M - 1: a lane
    // passes exactly when some power up to a^(d 2^(s-1)) is M - 1.
    for (int64_t r = 1; r < twos && passed != all; ++r) {
        x = Multiply(x, x, ring);
        Reduce(x, ring);
        passed |= EqualLanes(x, ring.MinusOne);
    }
    for (size_t k = 0; k < Lanes; ++k) Results[k] = (passed >> k) & 1;
}

#endif

}  // namespace

bool StrongLanesFit(size_t N) { return N >= 2 && DigitsFor(N) <= MaxDigits; }

bool UseStrongLanes(size_t N) {
#ifdef VANTOREL_IFMA_KERNEL
    return StrongLanesFit(N) && HasIfma();
#else
    return false;
#endif
}

void StrongTestLanes(const uint64_t* M, size_t N, const uint64_t* Bases, size_t Count,
                     bool* Results) {
#ifdef VANTOREL_IFMA_KERNEL
    const TLaneModulus mod = PrepareModulus(M, N);
    for (size_t first = 0; first < Count; first += Lanes) {
        // Unused lanes test base 1, which passes; their results are dropped.
        uint64_t bases[Lanes];
        bool results[Lanes];
        const size_t used = std::min(Lanes, Count - first);
        for (size_t k = 0; k < Lanes; ++k) bases[k] = k < used ? Bases[first + k] : 1;
        switch (DigitsFor(N)) {
            case 3:
                TestLanes<3>(mod, M, N, bases, results);
                break;
            case 4:
                TestLanes<4>(mod, M, N, bases, results);
                break;
            case 5:
                TestLanes<5>(mod, M, N, bases, results);
                break;
            case 7:
                TestLanes<7>(mod, M, N, bases, results);
                break;
            case 8:
                TestLanes<8>(mod, M, N, bases, results);
                break;
            case 9:
                TestLanes<9>(mod, M, N, bases, results);
                break;
            default:
                TestLanes<10>(mod, M, N, bases, results);
                break;
        }
        std::copy(results, results + used, Results + first);
    }
#else
    // Unreachable: UseStrongLanes() is false in such a build.
    (void)M, (void)N, (void)Bases, (void)Count, (void)Results;
    std::abort();
#endif
}
