#include "words/MontgomeryIfma.h"

#include <algorithm>
#include <array>
#include <utility>

#include "words/IfmaIntrinsics.h"
#include "words/LaneCarries.h"
#include "words/ProcessorKernels.h"
#include "words/Words.h"
#include "words/WordsDiv.h"
#include "words/WordsMul.h"

namespace {

constexpr uint64_t DigitMask = (uint64_t{1} << 52) - 1;
// Up to about 30 vectors the accumulator keeps its registers (the factors
// are memory operands); above, it spills, yet at 40 vectors (16,384 bits)
// a power still takes a quarter of the 64-bit ring's time. Pairs are
// measured up to 8 vectors.
constexpr size_t MaxVectors = 40;
constexpr size_t MaxPairVectors = 8;
// A lane gains less than 1.5 2^54 a row (2^54 in a product) for at most
// 8 V rows before it leaves at lane 0: the sums must stay below 2^64.
static_assert(8 * MaxVectors * 3 < (size_t{1} << 11));

// I: the digits that hold 4M (the bound of the almost-Montgomery products)
// for a modulus of N words; pipelined, the modulus is M k with k < 2^52.
size_t DigitsFor(size_t N, bool Pipelined) { return (64 * N + (Pipelined ? 52 : 0) + 2 + 51) / 52; }
size_t VectorsFor(size_t N, bool Pipelined) { return (DigitsFor(N, Pipelined) + 7) / 8; }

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

// W[0..N) := the value of the digits D[0..L), which must fit in N words.
void FromDigits(uint64_t* W, size_t N, const uint64_t* D, size_t L) {
    std::fill(W, W + N, 0);
    for (size_t j = 0; j < L; ++j) {
        const size_t bit = 52 * j, word = bit / 64;
        const unsigned offset = static_cast<unsigned>(bit % 64);
        if (word < N) W[word] |= D[j] << offset;
        if (offset > 12 && word + 1 < N) W[word + 1] |= D[j] >> (64 - offset);
    }
}

#ifdef VANTOREL_IFMA_INTRINSICS

// The unroll hints are for the fixed vector counts (up to MaxVectors): a
// loop left rolled would index the accumulator and move it to memory. A
// sanitizer build keeps the loops and the calls, as instrumenting the
// unrolled kernels of every vector count takes the compiler far longer
// than everything else.
#if defined(__SANITIZE_ADDRESS__)
#define VANTOREL_MONTGOMERY_INSTRUMENTED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTOREL_MONTGOMERY_INSTRUMENTED 1
#endif
#endif
#ifdef VANTOREL_MONTGOMERY_INSTRUMENTED
#define VANTOREL_ROW_INLINE inline __attribute__((target(VANTOREL_IFMA_FEATURES)))
#define VANTOREL_ROW_UNROLL
#else
#define VANTOREL_ROW_INLINE VANTOREL_IFMA_INLINE
#define VANTOREL_ROW_UNROLL _Pragma("GCC unroll 64")
#endif
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wpass-failed"
#endif

// One product's state: the accumulator, the factor A and the modulus, each
// also moved up one lane (AUp, MUp) so that the high halves of the products
// land on their own digit before the accumulator moves down. When the I
// digits fill every lane, the high halves of the top digit's products
// belong one lane above the last vector: ATop and MTop hold those digits
// (zero otherwise) to add them as the accumulator moves down.
// Carry is lane 0's carry from the last row, not yet added: it joins the
// next row's A B[i], off the chain of the accumulator. P0 is the next row's
// A B[i] in vector 0 and Low that row's low digit t0 in every lane, both
// found ahead while the accumulator moves down.
template <size_t V>
struct TChain {
    __m512i Acc[V], A[V], AUp[V], M[V], MUp[V];
    __m128i ATop, MTop;
    __m512i Inv;  // -M^-1 mod 2^52 in every lane
    __m512i Carry, P0, Low;
    const uint64_t* B;
    size_t Digits;
};

// A's digits in vector K times the digit B: the low halves in place, the
// high ones a lane up.
template <size_t V>
VANTOREL_ROW_INLINE __m512i RowProduct(const TChain<V>& C, size_t K, __m512i B) {
    const __m512i zero = _mm512_setzero_si512();
    return _mm512_madd52hi_epu64(_mm512_madd52lo_epu64(zero, C.A[K], B), C.AUp[K], B);
}

// From this many vectors one chain of rows is bound by the vector unit's
// throughput rather than by its latency (measured on Zen 4: 3% faster at 5
// vectors, 9% at 10, 1% slower at 4): the products then accumulate
// straight into the accumulator (Chained), one addition fewer each, except
// in vector 0, which holds the chain. Two chains at once keep the
// additions.
constexpr size_t ChainedFrom = 5;

// Acc[K] := Acc[K] + M's digits in vector K times Y, the high halves a
// lane up.
template <size_t V>
VANTOREL_ROW_INLINE void AddModulusRow(TChain<V>& C, size_t K, __m512i Y, bool Chained) {
    if (Chained && K > 0) {
        C.Acc[K] = _mm512_madd52hi_epu64(_mm512_madd52lo_epu64(C.Acc[K], C.M[K], Y), C.MUp[K], Y);
        return;
    }
    const __m512i high = _mm512_madd52hi_epu64(_mm512_setzero_si512(), C.MUp[K], Y);
    C.Acc[K] = _mm512_add_epi64(_mm512_madd52lo_epu64(C.Acc[K], C.M[K], Y), high);
}

template <size_t V>
VANTOREL_ROW_INLINE void Start(TChain<V>& C, const uint64_t* A, const uint64_t* B,
                               const uint64_t* M, size_t Digits, uint64_t Inv) {
    const __m512i zero = _mm512_setzero_si512();
    VANTOREL_ROW_UNROLL
    for (size_t k = 0; k < V; ++k) {
        C.A[k] = _mm512_loadu_si512(A + 8 * k);
        C.M[k] = _mm512_loadu_si512(M + 8 * k);
        C.Acc[k] = zero;
    }
    VANTOREL_ROW_UNROLL
    for (size_t k = 0; k < V; ++k) {
        C.AUp[k] = _mm512_alignr_epi64(C.A[k], k == 0 ? zero : C.A[k - 1], 7);
        C.MUp[k] = _mm512_alignr_epi64(C.M[k], k == 0 ? zero : C.M[k - 1], 7);
    }
    C.ATop = _mm_set1_epi64x(static_cast<long long>(A[8 * V - 1]));
    C.MTop = _mm_set1_epi64x(static_cast<long long>(M[8 * V - 1]));
    C.Inv = _mm512_set1_epi64(static_cast<long long>(Inv));
    C.Carry = zero;
    C.B = B;
    C.Digits = Digits;
    C.P0 = RowProduct(C, 0, _mm512_set1_epi64(static_cast<long long>(B[0])));
    C.Low = _mm512_broadcastq_epi64(_mm512_castsi512_si128(C.P0));
}

// One row of word-by-word Montgomery multiplication in radix 2^52 (HAC
// 14.36): Acc := (Acc + A B[i] + Y M) / 2^52 with Y chosen to clear the low
// digit. The digits stay unnormalised; a lane gains less than 2^54 a row.
// Y is found in the vector unit (the low half of t0 Inv, from the low 52
// bits of t0 alone): no trip through a general register on the chain.
// Pipelined (the modulus a multiple M k = -1 mod 2^52, Orup's quotient
// pipelining), Y is t0 itself and the product for it leaves the chain.
template <size_t V, bool Pipelined, bool Chained = (V >= ChainedFrom)>
VANTOREL_ROW_INLINE void Step(TChain<V>& C, size_t I) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i b = _mm512_set1_epi64(static_cast<long long>(C.B[I]));
    // A B[i] does not depend on the accumulator: in vector 0 found ahead
    // (P0), in the others computed aside and added once unless Chained.
    C.Acc[0] = _mm512_add_epi64(C.Acc[0], _mm512_add_epi64(C.P0, C.Carry));
    VANTOREL_ROW_UNROLL
    for (size_t k = 1; k < V; ++k) {
        if (Chained) {
            C.Acc[k] =
                _mm512_madd52hi_epu64(_mm512_madd52lo_epu64(C.Acc[k], C.A[k], b), C.AUp[k], b);
        } else {
            C.Acc[k] = _mm512_add_epi64(C.Acc[k], RowProduct(C, k, b));
        }
    }
    const __m512i y = Pipelined ? C.Low : _mm512_madd52lo_epu64(zero, C.Low, C.Inv);
    VANTOREL_ROW_UNROLL
    for (size_t k = 0; k < V; ++k) AddModulusRow(C, k, y, Chained);
    // Down one digit: lane 0 is a multiple of 2^52 now; its carry goes to
    // the new lane 0 (with the next row, or in Finish).
    C.Carry = _mm512_maskz_srli_epi64(1, C.Acc[0], 52);
    // The next row's t0 straight from lanes 1 and 0, ahead of the move.
    const __m512i next =
        _mm512_set1_epi64(static_cast<long long>(I + 1 < C.Digits ? C.B[I + 1] : 0));
    C.P0 = RowProduct(C, 0, next);
    C.Low = _mm512_add_epi64(
        _mm512_add_epi64(_mm512_permutexvar_epi64(_mm512_set1_epi64(1), C.Acc[0]),
                         _mm512_broadcastq_epi64(_mm512_castsi512_si128(C.P0))),
        _mm512_broadcastq_epi64(_mm512_castsi512_si128(_mm512_srli_epi64(C.Acc[0], 52))));
    VANTOREL_ROW_UNROLL
    for (size_t k = 0; k + 1 < V; ++k) C.Acc[k] = _mm512_alignr_epi64(C.Acc[k + 1], C.Acc[k], 1);
    const __m128i top = _mm_madd52hi_epu64(
        _mm_madd52hi_epu64(_mm_setzero_si128(), C.ATop, _mm512_castsi512_si128(b)), C.MTop,
        _mm512_castsi512_si128(y));
    C.Acc[V - 1] = _mm512_alignr_epi64(_mm512_castsi128_si512(top), C.Acc[V - 1], 1);
}

// One row of Step for A^2 (B = A, the row's digit a_i): a_i a_j lands on
// lane j, so lanes below i take nothing, lane i the square a_i^2 once and
// each lane above the cross product doubled, found once (each pair a_i a_j
// counts in row min(i, j) only). The vectors below i are skipped: about a
// quarter of the products of a row go. No later row adds to lane 0, so the
// next row's t0 needs no product ahead (P0 is unused). A lane gains less
// than 1.5 2^54 a row.
template <size_t V, bool Pipelined>
VANTOREL_ROW_INLINE void SquareStep(TChain<V>& C, size_t I) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i a = _mm512_set1_epi64(static_cast<long long>(C.B[I]));
    const size_t first = I / 8;
    const unsigned lane = static_cast<unsigned>(I % 8);
    // Vector I / 8: the cross products' low halves from lane i + 1, high
    // ones from i + 2, the square's halves at i and i + 1 (the high one
    // in the next vector when i is its top lane).
    const auto lowCross = static_cast<__mmask8>(0xff << (lane + 1));
    const auto highCross = static_cast<__mmask8>(0xff << (lane + 2));
    const auto squareLow = static_cast<__mmask8>(1 << lane);
    const auto squareHigh = static_cast<__mmask8>(2 << lane);
    const __mmask8 nextHighCross = lane == 7 ? 0xfe : 0xff;
    const __mmask8 nextSquareHigh = lane == 7 ? 1 : 0;
    C.Acc[0] = _mm512_add_epi64(C.Acc[0], C.Carry);
    VANTOREL_ROW_UNROLL
    for (size_t k = 0; k < V; ++k) {
        if (k < first) continue;
        __m512i cross;
        if (k == first) {
            cross = _mm512_maskz_madd52lo_epu64(lowCross, zero, C.A[k], a);
            cross = _mm512_mask_madd52hi_epu64(cross, highCross, C.AUp[k], a);
        } else if (k == first + 1) {
            cross = _mm512_madd52lo_epu64(zero, C.A[k], a);
            cross = _mm512_mask_madd52hi_epu64(cross, nextHighCross, C.AUp[k], a);
        } else {
            cross = RowProduct(C, k, a);
        }
        cross = _mm512_add_epi64(cross, cross);
        if (k == first) {
            cross = _mm512_mask_madd52lo_epu64(cross, squareLow, C.A[k], a);
            cross = _mm512_mask_madd52hi_epu64(cross, squareHigh, C.AUp[k], a);
        } else if (k == first + 1) {
            cross = _mm512_mask_madd52hi_epu64(cross, nextSquareHigh, C.AUp[k], a);
        }
        C.Acc[k] = _mm512_add_epi64(C.Acc[k], cross);
    }
    const __m512i y = Pipelined ? C.Low : _mm512_madd52lo_epu64(zero, C.Low, C.Inv);
    VANTOREL_ROW_UNROLL
    for (size_t k = 0; k < V; ++k) AddModulusRow(C, k, y, V >= ChainedFrom);
    C.Carry = _mm512_maskz_srli_epi64(1, C.Acc[0], 52);
    C.Low = _mm512_add_epi64(
        _mm512_permutexvar_epi64(_mm512_set1_epi64(1), C.Acc[0]),
        _mm512_broadcastq_epi64(_mm512_castsi512_si128(_mm512_srli_epi64(C.Acc[0], 52))));
    VANTOREL_ROW_UNROLL
    for (size_t k = 0; k + 1 < V; ++k) C.Acc[k] = _mm512_alignr_epi64(C.Acc[k + 1], C.Acc[k], 1);
    // The top digit's product, doubled but in its own row (the square).
    __m128i topA = _mm_madd52hi_epu64(_mm_setzero_si128(), C.ATop, _mm512_castsi512_si128(a));
    if (I + 1 < 8 * V) topA = _mm_add_epi64(topA, topA);
    const __m128i top = _mm_madd52hi_epu64(topA, C.MTop, _mm512_castsi512_si128(y));
    C.Acc[V - 1] = _mm512_alignr_epi64(_mm512_castsi128_si512(top), C.Acc[V - 1], 1);
}

// R := the accumulator with every digit below 2^52. One pass moves each
// lane's carry up; after it a lane exceeds 2^52 - 1 by less than 2^12, so
// the remaining carries are single bits, rippling through lanes equal to
// 2^52 - 1: one integer addition over the lane masks finds them all (the
// carry-lookahead of Gueron and Krasnov).
template <size_t V>
VANTOREL_ROW_INLINE void Finish(TChain<V>& C, uint64_t* R) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i mask = _mm512_set1_epi64(static_cast<long long>(DigitMask));
    C.Acc[0] = _mm512_add_epi64(C.Acc[0], C.Carry);
    __m512i carry[V];
    VANTOREL_ROW_UNROLL
    for (size_t k = 0; k < V; ++k) {
        carry[k] = _mm512_srli_epi64(C.Acc[k], 52);
        C.Acc[k] = _mm512_and_si512(C.Acc[k], mask);
    }
    // Lane masks, 64 lanes a word.
    constexpr size_t MaskWords = (V + 7) / 8;
    uint64_t above[MaskWords] = {}, equal[MaskWords] = {};
    VANTOREL_ROW_UNROLL
    for (size_t k = 0; k < V; ++k) {
        C.Acc[k] = _mm512_add_epi64(C.Acc[k],
                                    _mm512_alignr_epi64(carry[k], k == 0 ? zero : carry[k - 1], 7));
        above[k / 8] |= uint64_t{_mm512_cmpgt_epu64_mask(C.Acc[k], mask)} << (8 * (k % 8));
        equal[k / 8] |= uint64_t{_mm512_cmpeq_epu64_mask(C.Acc[k], mask)} << (8 * (k % 8));
    }
    // The value is below 2^(52 I), so no carry leaves the top lane.
    uint64_t incoming[MaskWords];
    LaneCarriesIn(incoming, above, equal, MaskWords);
    const __m512i one = _mm512_set1_epi64(1);
    VANTOREL_ROW_UNROLL
    for (size_t k = 0; k < V; ++k) {
        const __mmask8 in = static_cast<__mmask8>(incoming[k / 8] >> (8 * (k % 8)));
        const __m512i sum = _mm512_mask_add_epi64(C.Acc[k], in, C.Acc[k], one);
        _mm512_storeu_si512(R + 8 * k, _mm512_and_si512(sum, mask));
    }
}

template <size_t V, bool Pipelined>
VANTOREL_IFMA_TARGET void MultiplyOf(uint64_t* R, const uint64_t* A, const uint64_t* B,
                                     const uint64_t* M, size_t Digits, uint64_t Inv) {
    TChain<V> c;
    Start(c, A, B, M, Digits, Inv);
    for (size_t i = 0; i < Digits; ++i) Step<V, Pipelined>(c, i);
    Finish(c, R);
}

// Below this many vectors the rows are bound by their latency, and the
// plain product's are shorter than SquareStep's (measured on Zen 4: powers
// 4% slower at 3 and 4 vectors with SquareStep, 10% faster at 5 and 6).
constexpr size_t SquareFrom = 5;

template <size_t V, bool Pipelined>
VANTOREL_IFMA_TARGET void SquareOf(uint64_t* R, const uint64_t* A, const uint64_t* M, size_t Digits,
                                   uint64_t Inv) {
    TChain<V> c;
    Start(c, A, A, M, Digits, Inv);
    for (size_t i = 0; i < Digits; ++i) {
        if (V >= SquareFrom) {
            SquareStep<V, Pipelined>(c, i);
        } else {
            Step<V, Pipelined>(c, i);
        }
    }
    Finish(c, R);
}

template <size_t V, bool Pipelined>
VANTOREL_IFMA_TARGET void MultiplyPairOf(uint64_t* RX, const uint64_t* AX, const uint64_t* BX,
                                         const uint64_t* MX, size_t DigitsX, uint64_t InvX,
                                         uint64_t* RY, const uint64_t* AY, const uint64_t* BY,
                                         const uint64_t* MY, size_t DigitsY, uint64_t InvY) {
    TChain<V> x, y;
    Start(x, AX, BX, MX, DigitsX, InvX);
    Start(y, AY, BY, MY, DigitsY, InvY);
    const size_t both = std::min(DigitsX, DigitsY);
    for (size_t i = 0; i < both; ++i) {
        Step<V, Pipelined, false>(x, i);
        Step<V, Pipelined, false>(y, i);
    }
    for (size_t i = both; i < DigitsX; ++i) Step<V, Pipelined, false>(x, i);
    for (size_t i = both; i < DigitsY; ++i) Step<V, Pipelined, false>(y, i);
    Finish(x, RX);
    Finish(y, RY);
}

#if defined(__clang__)
#pragma clang diagnostic pop
#endif

using TMultiplyKernel = void (*)(uint64_t*, const uint64_t*, const uint64_t*, const uint64_t*,
                                 size_t, uint64_t);
using TSquareKernel = void (*)(uint64_t*, const uint64_t*, const uint64_t*, size_t, uint64_t);
using TPairKernel = void (*)(uint64_t*, const uint64_t*, const uint64_t*, const uint64_t*, size_t,
                             uint64_t, uint64_t*, const uint64_t*, const uint64_t*, const uint64_t*,
                             size_t, uint64_t);

template <bool Pipelined, size_t... K>
constexpr auto MultiplyKernelsOf(std::index_sequence<K...>) {
    return std::array<TMultiplyKernel, sizeof...(K)>{MultiplyOf<K + 1, Pipelined>...};
}
template <bool Pipelined, size_t... K>
constexpr auto SquareKernelsOf(std::index_sequence<K...>) {
    return std::array<TSquareKernel, sizeof...(K)>{SquareOf<K + 1, Pipelined>...};
}
template <bool Pipelined, size_t... K>
constexpr auto PairKernelsOf(std::index_sequence<K...>) {
    return std::array<TPairKernel, sizeof...(K)>{MultiplyPairOf<K + 1, Pipelined>...};
}

constexpr std::array<TMultiplyKernel, MaxVectors> MultiplyKernels[2] = {
    MultiplyKernelsOf<false>(std::make_index_sequence<MaxVectors>()),
    MultiplyKernelsOf<true>(std::make_index_sequence<MaxVectors>())};
constexpr std::array<TSquareKernel, MaxVectors> SquareKernels[2] = {
    SquareKernelsOf<false>(std::make_index_sequence<MaxVectors>()),
    SquareKernelsOf<true>(std::make_index_sequence<MaxVectors>())};
constexpr std::array<TPairKernel, MaxPairVectors> PairKernels[2] = {
    PairKernelsOf<false>(std::make_index_sequence<MaxPairVectors>()),
    PairKernelsOf<true>(std::make_index_sequence<MaxPairVectors>())};

#endif  // VANTOREL_IFMA_INTRINSICS

}  // namespace

bool IfmaMontgomeryFits(size_t N, bool Pipelined) {
    return N >= 1 && VectorsFor(N, Pipelined) <= MaxVectors;
}

// Measured on Zen 4: one chain is faster pipelined at every size, even
// with the extra vector the scaled modulus may need (a row is bound by its
// latency); two chains only up to 4 vectors and without an extra one
// (above, by the products).
bool IfmaPipelinedPays(size_t N, bool Pair) {
    if (!IfmaMontgomeryFits(N, true)) return false;
    const size_t v = VectorsFor(N, true);
    return !Pair || (v <= 4 && v == VectorsFor(N, false));
}

bool UseIfmaMontgomery(size_t N) { return N >= 9 && IfmaMontgomeryFits(N) && HasIfma(); }

bool IfmaPairFits(size_t N, bool Pipelined) {
    return N >= 1 && VectorsFor(N, Pipelined) <= MaxPairVectors;
}

bool UseIfmaMontgomeryPair(size_t N) { return N >= 6 && IfmaPairFits(N) && HasIfma(); }

TIfmaMontgomery::TIfmaMontgomery(const uint64_t* M, size_t N, bool Pipelined)
    : FWords(M, M + N), FDigits(DigitsFor(N, Pipelined)), FPipelined(Pipelined) {
    FM.assign((FDigits + 7) / 8 * 8, 0);
    // Newton's iteration for M^-1 modulo 2^64 (see TMontgomery), cut to 52
    // bits.
    uint64_t inv = M[0];
    for (int i = 0; i < 5; ++i) inv *= 2 - M[0] * inv;
    FInv = (0 - inv) & DigitMask;
    if (Pipelined) {
        // M FInv = -1 mod 2^52: the row's Y is then the low digit itself.
        std::vector<uint64_t> scaled(N + 1);
        scaled[N] = MulWordRow(scaled.data(), M, N, FInv);
        ToDigits(FM.data(), FM.size(), scaled.data(), N + 1);
        FInv = 1;
    } else {
        ToDigits(FM.data(), FM.size(), M, N);
    }
}

void TIfmaMontgomery::Multiply(uint64_t* R, const uint64_t* A, const uint64_t* B) const {
#ifdef VANTOREL_IFMA_INTRINSICS
    MultiplyKernels[FPipelined][Vectors() - 1](R, A, B, FM.data(), FDigits, FInv);
#else
    (void)R, (void)A, (void)B;
#endif
}

void TIfmaMontgomery::Square(uint64_t* R, const uint64_t* A) const {
#ifdef VANTOREL_IFMA_INTRINSICS
    SquareKernels[FPipelined][Vectors() - 1](R, A, FM.data(), FDigits, FInv);
#else
    (void)R, (void)A;
#endif
}

void TIfmaMontgomery::MultiplyPair(const TIfmaMontgomery& X, uint64_t* RX, const uint64_t* AX,
                                   const uint64_t* BX, const TIfmaMontgomery& Y, uint64_t* RY,
                                   const uint64_t* AY, const uint64_t* BY) {
#ifdef VANTOREL_IFMA_INTRINSICS
    PairKernels[X.FPipelined][X.Vectors() - 1](RX, AX, BX, X.FM.data(), X.FDigits, X.FInv, RY, AY,
                                               BY, Y.FM.data(), Y.FDigits, Y.FInv);
#else
    (void)X, (void)RX, (void)AX, (void)BX, (void)Y, (void)RY, (void)AY, (void)BY;
#endif
}

void TIfmaMontgomery::Enter(uint64_t* R, const uint64_t* A, size_t AN) const {
    const size_t n = FWords.size();
    // (A << 52 I) mod M by one division.
    const size_t bits = 52 * FDigits, wordShift = bits / 64;
    std::vector<uint64_t> shifted(std::max(AN + wordShift + 1, n), 0);
    shifted[AN + wordShift] =
        ShiftWordsLeft(shifted.data() + wordShift, A, AN, static_cast<unsigned>(bits % 64));
    std::vector<uint64_t> residue(n), scratch(DivRemScratch(shifted.size(), n));
    DivRemWords(nullptr, residue.data(), shifted.data(), shifted.size(), FWords.data(), n,
                scratch.data());
    ToDigits(R, Size(), residue.data(), n);
}

void TIfmaMontgomery::Leave(uint64_t* R, const uint64_t* A) const {
    const size_t n = FWords.size();
    std::vector<uint64_t> one(Size(), 0), digits(Size());
    one[0] = 1;
    Multiply(digits.data(), A, one.data());
    if (!FPipelined) {
        // A / R is at most M (equal only for A = 0 mod M): one subtraction.
        FromDigits(R, n, digits.data(), FDigits);
        if (CompareWords(R, FWords.data(), n) >= 0) SubtractWords(R, R, FWords.data(), n);
        return;
    }
    // At most M k, below 2^52 M: one word more, then one division.
    std::vector<uint64_t> wide(n + 1), scratch(DivRemScratch(n + 1, n));
    FromDigits(wide.data(), n + 1, digits.data(), FDigits);
    DivRemWords(nullptr, R, wide.data(), n + 1, FWords.data(), n, scratch.data());
}
