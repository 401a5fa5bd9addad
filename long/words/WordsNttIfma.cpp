#include "words/WordsNttIfma.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "words/IfmaIntrinsics.h"
#include "words/ProcessorKernels.h"
#include "words/WordsNttPrime.h"

namespace {

constexpr size_t SmallestCount = 16;
constexpr size_t LargestCount = size_t{1} << 21;

size_t CountFor(size_t AN, size_t BN) {
    size_t count = 2;
    while (count < AN + BN - 1) count *= 2;
    return count;
}

}  // namespace

#ifndef VANTOREL_IFMA_INTRINSICS

bool NttIfmaFits(size_t, size_t) { return false; }
void MulNttIfma(uint64_t*, const uint64_t*, size_t, const uint64_t*, size_t) {}

#else

namespace {

using u128 = TDoubleWord;
using V = __m512i;

constexpr uint64_t Mask52 = (uint64_t{1} << 52) - 1;

// Three primes c 2^26 + 1 just below 2^50 and a primitive root of each:
// 4 P < 2^52 leaves the lazy values of the butterflies in the multipliers'
// 52 bits, and P0 P1 P2 > 2^149 holds a coefficient of 2^21 products of two
// words.
const std::array<TNttPrime, 3> Primes = {
    MakePrime(0x3ffffe4000001ull, 5),
    MakePrime(0x3ffffdc000001ull, 3),
    MakePrime(0x3ffffdb000001ull, 5),
};

// The constants of Garner's digits, plain (not in Montgomery form): P0^-1
// mod P1, P0 mod P2, (P0 P1)^-1 mod P2.
struct TDigitConstants {
    uint64_t Inverse01, P0Mod2, Inverse012;
};

TDigitConstants MakeDigitConstants() {
    const TNttPrime& q1 = Primes[1];
    const TNttPrime& q2 = Primes[2];
    return TDigitConstants{
        q1.Inverse(Primes[0].P % q1.P), Primes[0].P % q2.P,
        q2.Inverse(static_cast<uint64_t>(static_cast<u128>(Primes[0].P) * q1.P % q2.P))};
}

const TDigitConstants Digits = MakeDigitConstants();

// floor(W 2^52 / P), the Shoup quotient of a factor W < P.
uint64_t Shoup52(uint64_t W, uint64_t P) {
    return static_cast<uint64_t>((static_cast<u128>(W) << 52) / P);
}

// The factors of every level, as in the 64-bit transform (WordsNtt.cpp):
// Forward[Half + j] = w^j for a primitive (2 Half)-th root w, Backward the
// inverses, each with its 52-bit Shoup quotient.
struct TTwiddles {
    size_t Count = 0;
    std::vector<uint64_t> Forward, ForwardShoup, Backward, BackwardShoup;
};

std::shared_ptr<const TTwiddles> MakeTwiddles(const TNttPrime& Q, size_t Count) {
    auto t = std::make_shared<TTwiddles>();
    t->Count = Count;
    t->Forward.resize(Count);
    t->ForwardShoup.resize(Count);
    t->Backward.resize(Count);
    t->BackwardShoup.resize(Count);
    for (size_t half = 1; half < Count; half *= 2) {
        const uint64_t root = Q.Power(Q.Generator, (Q.P - 1) / (2 * half));
        const uint64_t inverse = Q.Inverse(root);
        uint64_t w = 1, v = 1;
        for (size_t j = 0; j < half; ++j) {
            t->Forward[half + j] = w;
            t->ForwardShoup[half + j] = Shoup52(w, Q.P);
            t->Backward[half + j] = v;
            t->BackwardShoup[half + j] = Shoup52(v, Q.P);
            w = static_cast<uint64_t>(static_cast<u128>(w) * root % Q.P);
            v = static_cast<uint64_t>(static_cast<u128>(v) * inverse % Q.P);
        }
    }
    return t;
}

std::shared_ptr<const TTwiddles> TwiddlesFor(size_t Index, size_t Count) {
    static std::mutex lock;
    static std::array<std::shared_ptr<const TTwiddles>, 3> cache;
    const std::lock_guard<std::mutex> guard(lock);
    if (!cache[Index] || cache[Index]->Count < Count) {
        cache[Index] = MakeTwiddles(Primes[Index], Count);
    }
    return cache[Index];
}

// Per-lane constants of one prime.
struct TLanes {
    V P, P2, Zero;
};

// X W mod P up to one P, in [0, 2P), for X < 2^52 and WShoup = floor(W
// 2^52 / P) (Shoup's product; Harvey, "Faster arithmetic for
// number-theoretic transforms", 2014): the true remainder is below 2P <
// 2^52, so the low 52 bits of X W - q P are all of it.
VANTOREL_IFMA_INLINE V MulShoup(V X, V W, V WShoup, const TLanes& L) {
    const V q = _mm512_madd52hi_epu64(L.Zero, X, WShoup);
    const V r = _mm512_sub_epi64(_mm512_madd52lo_epu64(L.Zero, X, W),
                                 _mm512_madd52lo_epu64(L.Zero, q, L.P));
    return _mm512_and_si512(r, _mm512_set1_epi64(static_cast<long long>(Mask52)));
}

VANTOREL_IFMA_INLINE V Broadcast(uint64_t X) {
    return _mm512_set1_epi64(static_cast<long long>(X));
}

// S in [0, 2 M) reduced to [0, M): S - M wraps above S when S < M.
VANTOREL_IFMA_INLINE V ReduceBelow(V S, V M) { return _mm512_min_epu64(S, _mm512_sub_epi64(S, M)); }

// The Gentleman-Sande butterfly on values in [0, 2P): U + V and (U - V) W.
VANTOREL_IFMA_INLINE void ForwardButterfly(V& U, V& Vv, V W, V WShoup, const TLanes& L) {
    const V s = ReduceBelow(_mm512_add_epi64(U, Vv), L.P2);
    const V d = _mm512_sub_epi64(_mm512_add_epi64(U, L.P2), Vv);
    U = s;
    Vv = MulShoup(d, W, WShoup, L);
}

// The Cooley-Tukey butterfly on values in [0, 2P): U + V W and U - V W.
VANTOREL_IFMA_INLINE void BackwardButterfly(V& U, V& Vv, V W, V WShoup, const TLanes& L) {
    const V t = MulShoup(Vv, W, WShoup, L);
    const V s = ReduceBelow(_mm512_add_epi64(U, t), L.P2);
    const V d = ReduceBelow(_mm512_sub_epi64(_mm512_add_epi64(U, L.P2), t), L.P2);
    U = s;
    Vv = d;
}

// For the levels whose pairs lie inside a vector (Half 1, 2, 4): the lane
// indices that gather the upper and lower halves of two vectors' pairs,
// those that scatter them back, and the factor index of each gathered lane.
struct TSmallLevel {
    V GatherU, GatherV, Scatter0, Scatter1;
};

VANTOREL_IFMA_INLINE TSmallLevel SmallLevel(size_t Half) {
    alignas(64) uint64_t gu[8], gv[8], s0[8], s1[8];
    for (size_t i = 0; i < 8; ++i) {
        // Lane i of U is pair i: block i / Half of the 16 words, offset i % Half.
        const size_t block = i / Half, offset = i % Half;
        gu[i] = 2 * Half * block + offset;
        gv[i] = gu[i] + Half;
    }
    for (size_t i = 0; i < 16; ++i) {
        // Word i of the 16 is pair (i / (2 Half)) Half + i % Half, upper or lower.
        const size_t pair = (i / (2 * Half)) * Half + i % Half;
        const uint64_t lane = (i / Half) % 2 == 0 ? pair : 8 + pair;
        (i < 8 ? s0[i] : s1[i - 8]) = lane;
    }
    return TSmallLevel{_mm512_load_si512(gu), _mm512_load_si512(gv), _mm512_load_si512(s0),
                       _mm512_load_si512(s1)};
}

VANTOREL_IFMA_INLINE V SmallFactors(const uint64_t* Table, size_t Half) {
    alignas(64) uint64_t w[8];
    for (size_t i = 0; i < 8; ++i) w[i] = Table[Half + i % Half];
    return _mm512_load_si512(w);
}

// Forward transform, decimation in frequency: natural order in, bit-reversed
// order out, values in [0, 2P) in and out, Count >= 16.
VANTOREL_IFMA_TARGET void Forward(uint64_t* X, size_t Count, const TTwiddles& T, const TLanes& L) {
    size_t half = Count / 2;
    for (; half >= 8; half /= 2) {
        const uint64_t* w = T.Forward.data() + half;
        const uint64_t* ws = T.ForwardShoup.data() + half;
        for (size_t start = 0; start < Count; start += 2 * half) {
            uint64_t* x = X + start;
            uint64_t* y = x + half;
            for (size_t j = 0; j < half; j += 8) {
                V u = _mm512_loadu_si512(x + j), v = _mm512_loadu_si512(y + j);
                ForwardButterfly(u, v, _mm512_loadu_si512(w + j), _mm512_loadu_si512(ws + j), L);
                _mm512_storeu_si512(x + j, u);
                _mm512_storeu_si512(y + j, v);
            }
        }
    }
    for (; half >= 1; half /= 2) {
        const TSmallLevel s = SmallLevel(half);
        const V w = SmallFactors(T.Forward.data(), half);
        const V ws = SmallFactors(T.ForwardShoup.data(), half);
        for (size_t start = 0; start < Count; start += 16) {
            const V a = _mm512_loadu_si512(X + start), b = _mm512_loadu_si512(X + start + 8);
            V u = _mm512_permutex2var_epi64(a, s.GatherU, b);
            V v = _mm512_permutex2var_epi64(a, s.GatherV, b);
            ForwardButterfly(u, v, w, ws, L);
            _mm512_storeu_si512(X + start, _mm512_permutex2var_epi64(u, s.Scatter0, v));
            _mm512_storeu_si512(X + start + 8, _mm512_permutex2var_epi64(u, s.Scatter1, v));
        }
    }
}

// Inverse transform without the division by Count, decimation in time:
// bit-reversed order in, natural order out, values in [0, 2P).
VANTOREL_IFMA_TARGET void Backward(uint64_t* X, size_t Count, const TTwiddles& T, const TLanes& L) {
    size_t half = 1;
    for (; half < 8; half *= 2) {
        const TSmallLevel s = SmallLevel(half);
        const V w = SmallFactors(T.Backward.data(), half);
        const V ws = SmallFactors(T.BackwardShoup.data(), half);
        for (size_t start = 0; start < Count; start += 16) {
            const V a = _mm512_loadu_si512(X + start), b = _mm512_loadu_si512(X + start + 8);
            V u = _mm512_permutex2var_epi64(a, s.GatherU, b);
            V v = _mm512_permutex2var_epi64(a, s.GatherV, b);
            BackwardButterfly(u, v, w, ws, L);
            _mm512_storeu_si512(X + start, _mm512_permutex2var_epi64(u, s.Scatter0, v));
            _mm512_storeu_si512(X + start + 8, _mm512_permutex2var_epi64(u, s.Scatter1, v));
        }
    }
    for (; half < Count; half *= 2) {
        const uint64_t* w = T.Backward.data() + half;
        const uint64_t* ws = T.BackwardShoup.data() + half;
        for (size_t start = 0; start < Count; start += 2 * half) {
            uint64_t* x = X + start;
            uint64_t* y = x + half;
            for (size_t j = 0; j < half; j += 8) {
                V u = _mm512_loadu_si512(x + j), v = _mm512_loadu_si512(y + j);
                BackwardButterfly(u, v, _mm512_loadu_si512(w + j), _mm512_loadu_si512(ws + j), L);
                _mm512_storeu_si512(x + j, u);
                _mm512_storeu_si512(y + j, v);
            }
        }
    }
}

// Out[0..Count) := the words X[0..N) modulo P in [0, 2P), zeros above:
// x = h 2^52 + l, with l and h (2^52 mod P) each by Shoup's product.
VANTOREL_IFMA_TARGET void LoadReduced(uint64_t* Out, const uint64_t* X, size_t N, size_t Count,
                                      const TNttPrime& Q, const TLanes& L) {
    const uint64_t high = (uint64_t{1} << 52) % Q.P;
    const V one = _mm512_set1_epi64(1),
            oneShoup = _mm512_set1_epi64(static_cast<long long>(Shoup52(1, Q.P)));
    const V h = _mm512_set1_epi64(static_cast<long long>(high));
    const V hShoup = _mm512_set1_epi64(static_cast<long long>(Shoup52(high, Q.P)));
    const V mask = _mm512_set1_epi64(static_cast<long long>(Mask52));
    size_t i = 0;
    for (; i + 8 <= N; i += 8) {
        const V x = _mm512_loadu_si512(X + i);
        const V lo = MulShoup(_mm512_and_si512(x, mask), one, oneShoup, L);
        const V hi = MulShoup(_mm512_srli_epi64(x, 52), h, hShoup, L);
        _mm512_storeu_si512(Out + i, ReduceBelow(_mm512_add_epi64(lo, hi), L.P2));
    }
    for (; i < N; ++i) Out[i] = X[i] % Q.P;
    std::fill(Out + N, Out + Count, 0);
}

// X[i] := X[i] Y[i] Scale / 2^52 mod P in [0, 2P) for X, Y in [0, 2P): Y
// times Scale by Shoup's product, then Montgomery's product in radix 2^52
// (HAC 14.36), whose result X Y' / 2^52 < (4 P^2 + 2^52 P) / 2^52 < 2 P.
VANTOREL_IFMA_TARGET void Pointwise(uint64_t* X, const uint64_t* Y, size_t Count, uint64_t Scale,
                                    const TNttPrime& Q, const TLanes& L) {
    const V scale = _mm512_set1_epi64(static_cast<long long>(Scale));
    const V scaleShoup = _mm512_set1_epi64(static_cast<long long>(Shoup52(Scale, Q.P)));
    const V negInverse = _mm512_set1_epi64(static_cast<long long>(Q.NegInverse & Mask52));
    for (size_t i = 0; i < Count; i += 8) {
        const V x = _mm512_loadu_si512(X + i);
        const V y = MulShoup(_mm512_loadu_si512(Y + i), scale, scaleShoup, L);
        const V lo = _mm512_madd52lo_epu64(L.Zero, x, y);
        const V hi = _mm512_madd52hi_epu64(L.Zero, x, y);
        const V m = _mm512_madd52lo_epu64(L.Zero, lo, negInverse);
        // lo + low(m P) is 0 or 2^52: the carry into the high half.
        const V carry = _mm512_srli_epi64(_mm512_madd52lo_epu64(lo, m, L.P), 52);
        _mm512_storeu_si512(X + i, _mm512_madd52hi_epu64(_mm512_add_epi64(hi, carry), m, L.P));
    }
}

// Residues modulo prime Index of the Count coefficients of A * B, in [0, P).
VANTOREL_IFMA_TARGET void CyclicProduct(size_t Index, uint64_t* Out, const uint64_t* A, size_t AN,
                                        const uint64_t* B, size_t BN, size_t Count,
                                        std::vector<uint64_t>& Other) {
    const TNttPrime& q = Primes[Index];
    const std::shared_ptr<const TTwiddles> twiddles = TwiddlesFor(Index, Count);
    const TLanes lanes{_mm512_set1_epi64(static_cast<long long>(q.P)),
                       _mm512_set1_epi64(static_cast<long long>(2 * q.P)), _mm512_setzero_si512()};
    // 2^52 / Count mod P: Montgomery's product divides by 2^52.
    const uint64_t scale =
        static_cast<uint64_t>((static_cast<u128>(InverseOfCount(q, Count)) << 52) % q.P);
    LoadReduced(Out, A, AN, Count, q, lanes);
    Forward(Out, Count, *twiddles, lanes);
    if (A == B && AN == BN) {
        Pointwise(Out, Out, Count, scale, q, lanes);
    } else {
        Other.resize(Count);
        LoadReduced(Other.data(), B, BN, Count, q, lanes);
        Forward(Other.data(), Count, *twiddles, lanes);
        Pointwise(Out, Other.data(), Count, scale, q, lanes);
    }
    Backward(Out, Count, *twiddles, lanes);
    for (size_t i = 0; i < Count; i += 8) {
        _mm512_storeu_si512(Out + i, ReduceBelow(_mm512_loadu_si512(Out + i), lanes.P));
    }
}

// Garner's digits of the Count residues, eight at a time: V1 := (R1 - R0)
// P0^-1 mod P1 in place of R1, V2 := (R2 - R0 - V1 P0) (P0 P1)^-1 mod P2
// in place of R2, each in [0, P) (R0 < P0 < 2 P1 < 4 P2, see Primes).
VANTOREL_IFMA_TARGET void MixedRadixDigits(const uint64_t* R0, uint64_t* R1, uint64_t* R2,
                                           size_t Count) {
    const TLanes l1{_mm512_set1_epi64(static_cast<long long>(Primes[1].P)),
                    _mm512_set1_epi64(static_cast<long long>(2 * Primes[1].P)),
                    _mm512_setzero_si512()};
    const TLanes l2{_mm512_set1_epi64(static_cast<long long>(Primes[2].P)),
                    _mm512_set1_epi64(static_cast<long long>(2 * Primes[2].P)),
                    _mm512_setzero_si512()};
    const uint64_t inv01 = Digits.Inverse01, p0mod2 = Digits.P0Mod2, inv012 = Digits.Inverse012;
    const TNttPrime& q1 = Primes[1];
    const TNttPrime& q2 = Primes[2];
    const V inv01v = Broadcast(inv01), inv01s = Broadcast(Shoup52(inv01, q1.P));
    const V p0mod2v = Broadcast(p0mod2), p0mod2s = Broadcast(Shoup52(p0mod2, q2.P));
    const V inv012v = Broadcast(inv012), inv012s = Broadcast(Shoup52(inv012, q2.P));
    for (size_t i = 0; i < Count; i += 8) {
        const V v0 = _mm512_loadu_si512(R0 + i);
        // R1 + 2 P1 - v0 in (0, 3 P1), below 2^52.
        const V d1 = _mm512_sub_epi64(_mm512_add_epi64(_mm512_loadu_si512(R1 + i), l1.P2), v0);
        const V v1 = ReduceBelow(MulShoup(d1, inv01v, inv01s, l1), l1.P);
        const V t = ReduceBelow(_mm512_add_epi64(MulShoup(v1, p0mod2v, p0mod2s, l2), v0), l2.P2);
        const V d2 = _mm512_sub_epi64(_mm512_add_epi64(_mm512_loadu_si512(R2 + i), l2.P2), t);
        _mm512_storeu_si512(R1 + i, v1);
        _mm512_storeu_si512(R2 + i, ReduceBelow(MulShoup(d2, inv012v, inv012s, l2), l2.P));
    }
}

}  // namespace

bool NttIfmaFits(size_t AN, size_t BN) {
    const size_t count = CountFor(AN, BN);
    return count >= SmallestCount && count <= LargestCount && HasIfma();
}

void MulNttIfma(uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* B, size_t BN) {
    const size_t count = CountFor(AN, BN);
    std::vector<uint64_t> residues(3 * count);
    std::vector<uint64_t> other;
    for (size_t p = 0; p < 3; ++p) {
        CyclicProduct(p, residues.data() + p * count, A, AN, B, BN, count, other);
    }
    MixedRadixDigits(residues.data(), residues.data() + count, residues.data() + 2 * count, count);
    AssembleMixedRadix(R, AN + BN, AN + BN - 1, residues.data(), residues.data() + count,
                       residues.data() + 2 * count, Primes[0].P, Primes[1].P);
}

#endif
