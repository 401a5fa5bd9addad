#include "words/StrongModuliIfma.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "words/LaneMontgomeryIfma.h"
#include "words/ProcessorKernels.h"
#include "words/Words.h"
#include "words/WordsDiv.h"

namespace {

using namespace lanes;

#ifdef VANTOREL_IFMA_INTRINSICS

// Bits Low .. Low + Count - 1 of W[0..N) (Count <= 8), zeros above.
uint32_t BitsAt(const uint64_t* W, size_t N, int64_t Low, unsigned Count) {
    const size_t word = static_cast<size_t>(Low / 64);
    const unsigned offset = static_cast<unsigned>(Low % 64);
    uint64_t v = word < N ? W[word] >> offset : 0;
    if (offset + Count > 64 && word + 1 < N) v |= W[word + 1] << (64 - offset);
    return static_cast<uint32_t>(v & ((uint64_t{1} << Count) - 1));
}

constexpr unsigned Width = 4;  // bits of a window
constexpr size_t TableSize = size_t{1} << Width;

// The lanes' digits from Digits[j][k], digit j of lane k.
template <size_t I>
VANTOREL_LANE_INLINE TLanes<I> FromColumns(const uint64_t (*Digits)[Lanes]) {
    TLanes<I> r;
    for (size_t g = 0; g < Groups; ++g) {
        for (size_t j = 0; j < I; ++j) r.D[g][j] = _mm512_loadu_si512(Digits[j] + 8 * g);
    }
    return r;
}

// Lane k of Table[v] for the v with bit k of Masks[v] set (one v a lane).
template <size_t I>
VANTOREL_LANE_INLINE TLanes<I> Select(const TLanes<I>* Table, const uint32_t* Masks) {
    TLanes<I> r = Table[0];
    for (size_t v = 1; v < TableSize; ++v) {
        if (Masks[v] == 0) continue;
        for (size_t g = 0; g < Groups; ++g) {
            const __mmask8 m = static_cast<__mmask8>(Masks[v] >> (8 * g));
            for (size_t j = 0; j < I; ++j) {
                r.D[g][j] = _mm512_mask_mov_epi64(r.D[g][j], m, Table[v].D[g][j]);
            }
        }
    }
    return r;
}

// The powers A^(M - 1) lane by lane, left to right over M - 1 in windows
// of Width bits at the same places in every lane (HAC 14.82, the k-ary
// method; a lane's digit picks its own table entry), down to bit P, the
// largest s of the lanes; below it bit by bit, each lane checked once its
// power reaches its own d (bit s): the checks of the strong test (see
// StrongLanesIfma) on the way down.
template <size_t I>
VANTOREL_IFMA_TARGET void TestModuli(const uint64_t* const* Moduli, size_t N, uint64_t A,
                                     bool* Results) {
    uint64_t m[MaxDigits][Lanes], squared[MaxDigits][Lanes], inverse[Lanes];
    int64_t twos[Lanes];
    int64_t bits = 0, lowest = 1;  // the longest modulus; P
    {
        const size_t words = 104 * I / 64 + 1;
        std::vector<uint64_t> power(words, 0), remainder(N), scratch(DivRemScratch(words, N));
        uint64_t digits[MaxDigits];
        for (size_t k = 0; k < Lanes; ++k) {
            const uint64_t* mk = Moduli[k];
            ToDigits(digits, I, mk, N);
            for (size_t j = 0; j < I; ++j) m[j][k] = digits[j];
            // R^2 mod M by division, once a modulus.
            std::fill(power.begin(), power.end(), 0);
            power[104 * I / 64] = uint64_t{1} << (104 * I % 64);
            DivRemWords(nullptr, remainder.data(), power.data(), words, mk, N, scratch.data());
            ToDigits(digits, I, remainder.data(), N);
            for (size_t j = 0; j < I; ++j) squared[j][k] = digits[j];
            inverse[k] = NegatedInverse(mk[0]);
            int64_t s = 1;
            while (BitsAt(mk, N, s, 1) == 0) ++s;
            twos[k] = s;
            lowest = std::max(lowest, s);
            bits = std::max(bits, BitLengthOfWords(mk, N));
        }
    }
    TLaneRing<I> ring;
    ring.M = FromColumns<I>(m);
    for (size_t g = 0; g < Groups; ++g) ring.Inv[g] = _mm512_loadu_si512(inverse + 8 * g);
    const TLanes<I> rSquared = FromColumns<I>(squared);

    // 1 and A in every lane, then R mod M and M - (R mod M), fully reduced.
    const __m512i zero = _mm512_setzero_si512();
    TLanes<I> plainOne, plainA;
    for (size_t g = 0; g < Groups; ++g) {
        for (size_t j = 0; j < I; ++j) plainOne.D[g][j] = plainA.D[g][j] = zero;
        plainOne.D[g][0] = _mm512_set1_epi64(1);
        plainA.D[g][0] = _mm512_set1_epi64(static_cast<long long>(A));
    }
    TLanes<I> one = Multiply(rSquared, plainOne, ring);
    Reduce(one, ring);
    TLanes<I> minusOne;
    const __m512i mask = _mm512_set1_epi64(static_cast<long long>(DigitMask));
    for (size_t g = 0; g < Groups; ++g) {
        __m512i borrow = zero;
        for (size_t j = 0; j < I; ++j) {
            const __m512i d =
                _mm512_sub_epi64(_mm512_sub_epi64(ring.M.D[g][j], one.D[g][j]), borrow);
            borrow = _mm512_srli_epi64(d, 63);
            minusOne.D[g][j] = _mm512_and_si512(d, mask);
        }
    }

    TLanes<I> table[TableSize];  // A^v in Montgomery form
    table[0] = one;
    table[1] = Multiply(plainA, rSquared, ring);
    for (size_t v = 2; v < TableSize; ++v) table[v] = Multiply(table[v - 1], table[1], ring);

    // Above P the bits of M - 1 are those of M (P >= 1).
    TLanes<I> x;
    uint32_t masks[TableSize];
    bool first = true;
    for (int64_t high = bits - 1; high >= lowest;) {
        const int64_t low = std::max<int64_t>(high - Width + 1, lowest);
        const unsigned count = static_cast<unsigned>(high - low + 1);
        std::fill(masks, masks + TableSize, 0);
        for (size_t k = 0; k < Lanes; ++k) masks[BitsAt(Moduli[k], N, low, count)] |= 1u << k;
        if (first) {
            x = Select(table, masks);
            first = false;
        } else {
            for (unsigned b = 0; b < count; ++b) x = Square(x, ring);
            x = Multiply(x, Select(table, masks), ring);
        }
        high = low - 1;
    }

    uint32_t passed = 0;
    for (int64_t p = lowest;; --p) {
        // x = A^((M - 1) >> p) in every lane.
        Reduce(x, ring);
        uint32_t atD = 0, aboveD = 0;  // lanes with s = p, s > p
        for (size_t k = 0; k < Lanes; ++k) {
            if (twos[k] == p) atD |= 1u << k;
            if (twos[k] > p) aboveD |= 1u << k;
        }
        const uint32_t minus = EqualLanes(x, minusOne);
        passed |= (minus & (atD | aboveD)) | (EqualLanes(x, one) & atD);
        if (p == 1) break;
        x = Square(x, ring);
        uint32_t set = 0;  // lanes with bit p - 1 of M - 1 (of M, as p - 1 >= 1) set
        for (size_t k = 0; k < Lanes; ++k) {
            if (BitsAt(Moduli[k], N, p - 1, 1) != 0) set |= 1u << k;
        }
        if (set != 0) {
            const TLanes<I> product = Multiply(x, table[1], ring);
            for (size_t g = 0; g < Groups; ++g) {
                const __mmask8 lanes = static_cast<__mmask8>(set >> (8 * g));
                for (size_t j = 0; j < I; ++j) {
                    x.D[g][j] = _mm512_mask_mov_epi64(x.D[g][j], lanes, product.D[g][j]);
                }
            }
        }
    }
    for (size_t k = 0; k < Lanes; ++k) Results[k] = (passed >> k) & 1;
}

#endif

}  // namespace

bool UseStrongModuli(size_t N) {
#ifdef VANTOREL_IFMA_INTRINSICS
    return N >= 2 && DigitsFor(N) <= MaxDigits && HasIfma();
#else
    (void)N;
    return false;
#endif
}

void StrongTestModuli(const uint64_t* const* Moduli, size_t N, size_t Count, uint64_t A,
                      bool* Results) {
#ifdef VANTOREL_IFMA_INTRINSICS
    // Unused lanes repeat the first modulus; their results are dropped.
    const uint64_t* moduli[Lanes];
    bool results[Lanes];
    for (size_t k = 0; k < Lanes; ++k) moduli[k] = Moduli[k < Count ? k : 0];
    switch (DigitsFor(N)) {
        case 3:
            TestModuli<3>(moduli, N, A, results);
            break;
        case 4:
            TestModuli<4>(moduli, N, A, results);
            break;
        case 5:
            TestModuli<5>(moduli, N, A, results);
            break;
        case 7:
            TestModuli<7>(moduli, N, A, results);
            break;
        case 8:
            TestModuli<8>(moduli, N, A, results);
            break;
        case 9:
            TestModuli<9>(moduli, N, A, results);
            break;
        default:
            TestModuli<10>(moduli, N, A, results);
            break;
    }
    std::copy(results, results + Count, Results);
#else
    // Unreachable: UseStrongModuli() is false in such a build.
    (void)Moduli, (void)N, (void)Count, (void)A, (void)Results;
    std::abort();
#endif
}
