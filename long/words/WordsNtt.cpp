// The product of two word arrays through a number-theoretic transform
// modulo three primes, the coefficients rebuilt by the Chinese remainder
// theorem.
#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "words/Words.h"
#include "words/WordsMulAlgorithms.h"
#include "words/WordsNttIfma.h"
#include "words/WordsNttPrime.h"

namespace {

using u128 = TDoubleWord;

// Three primes with 2^40 dividing P - 1, and a primitive root of each
// (checked by the tests through the products they give).
const std::array<TNttPrime, 3> Primes = {
    MakePrime(0x3fffc00000000001ull, 11),
    MakePrime(0x3fffbe0000000001ull, 3),
    MakePrime(0x3fff840000000001ull, 19),
};

const TResidueBasis Basis = MakeResidueBasis(Primes[0], Primes[1], Primes[2]);

// Shoup's product by a fixed factor W < P with WShoup = floor(W 2^64 / P):
// X W mod P up to one P, in [0, 2P), for any X < 2^64 (V. Shoup, NTL; D.
// Harvey, "Faster arithmetic for number-theoretic transforms", J. Symbolic
// Computation 60, 2014).
inline uint64_t MulShoup(uint64_t X, uint64_t W, uint64_t WShoup, uint64_t P) {
    const uint64_t q = static_cast<uint64_t>((static_cast<u128>(X) * WShoup) >> 64);
    return X * W - q * P;
}

// The factors of every level for transforms of up to Count points:
// Forward[Half + j] = w^j with w a primitive (2 Half)-th root of unity,
// Backward[Half + j] = w^-j, each with its Shoup quotient. A level's factors
// do not depend on the transform's size, so the tables of the largest size
// serve every smaller one.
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
    const auto shoup = [&Q](uint64_t W) {
        return static_cast<uint64_t>((static_cast<u128>(W) << 64) / Q.P);
    };
    for (size_t half = 1; half < Count; half *= 2) {
        const uint64_t root = Q.Power(Q.Generator, (Q.P - 1) / (2 * half));
        const uint64_t inverse = Q.Inverse(root);
        uint64_t w = 1, v = 1;
        for (size_t j = 0; j < half; ++j) {
            t->Forward[half + j] = w;
            t->ForwardShoup[half + j] = shoup(w);
            t->Backward[half + j] = v;
            t->BackwardShoup[half + j] = shoup(v);
            w = static_cast<uint64_t>(static_cast<u128>(w) * root % Q.P);
            v = static_cast<uint64_t>(static_cast<u128>(v) * inverse % Q.P);
        }
    }
    return t;
}

// The tables of prime Index for at least Count points, built once for the
// largest size asked so far and shared by every thread.
std::shared_ptr<const TTwiddles> TwiddlesFor(size_t Index, size_t Count) {
    static std::mutex lock;
    static std::array<std::shared_ptr<const TTwiddles>, 3> cache;
    const std::lock_guard<std::mutex> guard(lock);
    if (!cache[Index] || cache[Index]->Count < Count) {
        cache[Index] = MakeTwiddles(Primes[Index], Count);
    }
    return cache[Index];
}

// Forward transform, decimation in frequency (Gentleman-Sande): natural
// order in, bit-reversed order out; values in [0, 2P) in and out (Harvey's
// lazy reduction, P < 2^62).
void Forward(const TNttPrime& Q, uint64_t* X, size_t Count, const TTwiddles& T) {
    const uint64_t p = Q.P, p2 = 2 * Q.P;
    for (size_t half = Count / 2; half >= 1; half /= 2) {
        const uint64_t* w = T.Forward.data() + half;
        const uint64_t* ws = T.ForwardShoup.data() + half;
        for (size_t start = 0; start < Count; start += 2 * half) {
            uint64_t* x = X + start;
            uint64_t* y = x + half;
            for (size_t j = 0; j < half; ++j) {
                const uint64_t u = x[j], v = y[j];
                const uint64_t s = u + v;
                x[j] = s >= p2 ? s - p2 : s;
                y[j] = MulShoup(u + p2 - v, w[j], ws[j], p);
            }
        }
    }
}

// Inverse transform without the division by Count, decimation in time
// (Cooley-Tukey): bit-reversed order in, natural order out; values in
// [0, 2P) in and out.
void Backward(const TNttPrime& Q, uint64_t* X, size_t Count, const TTwiddles& T) {
    const uint64_t p = Q.P, p2 = 2 * Q.P;
    for (size_t half = 1; half < Count; half *= 2) {
        const uint64_t* w = T.Backward.data() + half;
        const uint64_t* ws = T.BackwardShoup.data() + half;
        for (size_t start = 0; start < Count; start += 2 * half) {
            uint64_t* x = X + start;
            uint64_t* y = x + half;
            for (size_t j = 0; j < half; ++j) {
                const uint64_t u = x[j];
                const uint64_t v = MulShoup(y[j], w[j], ws[j], p);
                const uint64_t s = u + v;
                const uint64_t d = u + p2 - v;
                x[j] = s >= p2 ? s - p2 : s;
                y[j] = d >= p2 ? d - p2 : d;
            }
        }
    }
}

// Residues modulo prime Index of the Count coefficients of A * B (Count a
// power of two not below AN + BN - 1), in [0, P).
void CyclicProduct(size_t Index, uint64_t* Out, const uint64_t* A, size_t AN, const uint64_t* B,
                   size_t BN, size_t Count, std::vector<uint64_t>& Other) {
    const TNttPrime& q = Primes[Index];
    const std::shared_ptr<const TTwiddles> twiddles = TwiddlesFor(Index, Count);
    for (size_t i = 0; i < AN; ++i) Out[i] = q.Reduce(A[i]);
    std::fill(Out + AN, Out + Count, 0);
    Forward(q, Out, Count, *twiddles);
    // Pointwise a b / 2^64 (Montgomery), then times 2^64 / Count (Shoup).
    const uint64_t scale = q.ToMontgomery(InverseOfCount(q, Count));
    const uint64_t scaleShoup = static_cast<uint64_t>((static_cast<u128>(scale) << 64) / q.P);
    if (A == B && AN == BN) {
        for (size_t i = 0; i < Count; ++i) {
            Out[i] = MulShoup(q.Mul(Out[i], Out[i]), scale, scaleShoup, q.P);
        }
    } else {
        Other.resize(Count);
        for (size_t i = 0; i < BN; ++i) Other[i] = q.Reduce(B[i]);
        std::fill(Other.begin() + static_cast<ptrdiff_t>(BN), Other.end(), 0);
        Forward(q, Other.data(), Count, *twiddles);
        for (size_t i = 0; i < Count; ++i) {
            Out[i] = MulShoup(q.Mul(Out[i], Other[i]), scale, scaleShoup, q.P);
        }
    }
    Backward(q, Out, Count, *twiddles);
    for (size_t i = 0; i < Count; ++i) Out[i] = q.Reduce(Out[i]);
}

}  // namespace

// Each coefficient of the product is below (AN + BN) 2^128 < P0 P1 P2, so
// the residues rebuild it exactly.
void MulNtt(uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* B, size_t BN) {
    if (NttIfmaFits(AN, BN)) {
        MulNttIfma(R, A, AN, B, BN);
        return;
    }
    const size_t coefficients = AN + BN - 1;
    size_t count = 2;
    while (count < coefficients) count *= 2;
    std::vector<uint64_t> residues(3 * count);
    std::vector<uint64_t> other;
    for (size_t p = 0; p < 3; ++p) {
        CyclicProduct(p, residues.data() + p * count, A, AN, B, BN, count, other);
    }
    RebuildFromResidues(R, AN + BN, coefficients, residues.data(), residues.data() + count,
                        residues.data() + 2 * count, Basis);
}

TResidueBasis MakeResidueBasis(const TNttPrime& Q0, const TNttPrime& Q1, const TNttPrime& Q2) {
    TResidueBasis b{Q0, Q1, Q2};
    b.Inverse01 = Q1.ToMontgomery(Q1.Inverse(Q0.P % Q1.P));
    b.P0Mod2 = Q2.ToMontgomery(Q0.P);
    b.Inverse012 =
        Q2.ToMontgomery(Q2.Inverse(static_cast<uint64_t>(static_cast<u128>(Q0.P) * Q1.P % Q2.P)));
    return b;
}

void RebuildFromResidues(uint64_t* R, size_t Total, size_t Coefficients, const uint64_t* R0,
                         uint64_t* R1, uint64_t* R2, const TResidueBasis& Basis) {
    const TNttPrime& q1 = Basis.Q1;
    const TNttPrime& q2 = Basis.Q2;
    for (size_t i = 0; i < Coefficients; ++i) {
        const uint64_t v0 = R0[i];
        const uint64_t v1 = q1.Mul(q1.Sub(R1[i], q1.Reduce(v0)), Basis.Inverse01);
        // v0 + v1 P0 modulo P2.
        const uint64_t t = q2.Add(q2.Reduce(v0), q2.Mul(v1, Basis.P0Mod2));
        R1[i] = v1;
        R2[i] = q2.Mul(q2.Sub(R2[i], t), Basis.Inverse012);
    }
    AssembleMixedRadix(R, Total, Coefficients, R0, R1, R2, Basis.Q0.P, Basis.Q1.P);
}

void AssembleMixedRadix(uint64_t* R, size_t Total, size_t Coefficients, const uint64_t* V0,
                        const uint64_t* V1, const uint64_t* V2, uint64_t P0, uint64_t P1) {
    const u128 p01 = static_cast<u128>(P0) * P1;
    const uint64_t p01Low = static_cast<uint64_t>(p01), p01High = static_cast<uint64_t>(p01 >> 64);
    u128 carry = 0;  // below 2^123
    for (size_t i = 0; i < Total; ++i) {
        uint64_t x0 = 0, x1 = 0, x2 = 0;
        if (i < Coefficients) {
            // x = v0 + v1 P0 + v2 P0 P1 in three words: P0 P1 is two words,
            // so v2 P0 P1 = v2 low(P0 P1) + v2 high(P0 P1) 2^64.
            const u128 low = static_cast<u128>(V1[i]) * P0 + V0[i];   // below 2^125
            const u128 s0 = low + static_cast<u128>(V2[i]) * p01Low;  // below 2^127
            const u128 s1 = (s0 >> 64) + static_cast<u128>(V2[i]) * p01High;
            x0 = static_cast<uint64_t>(s0);
            x1 = static_cast<uint64_t>(s1);
            x2 = static_cast<uint64_t>(s1 >> 64);
        }
        // R[i] := low word of x + carry; the rest carried on.
        const u128 sum = carry + x0;
        R[i] = static_cast<uint64_t>(sum);
        carry = (sum >> 64) + x1 + (static_cast<u128>(x2) << 64);
    }
}
