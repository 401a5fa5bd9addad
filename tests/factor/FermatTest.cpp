// Fermat's method against a plain reference that takes the square root at
// every step: the same divisor or the same miss, for products of close
// primes of many sizes, for steps that end just before and just at the hit,
// and for the small and degenerate inputs (squares, primes).
#include <gtest/gtest.h>

#include <random>

#include "FactorTestSupport.h"
#include "Methods.h"

namespace {

// x from ceil(sqrt(N)) for Steps values, each x^2 - N tested for a square:
// x - y on the first square y^2 (when 1 < x - y < N), N's root when N is a
// square, 2 for an even N, else nothing.
std::optional<mpz_class> ReferenceFermat(const mpz_class& N, uint64_t Steps) {
    if (N % 2 == 0) return mpz_class(2);
    mpz_class x;
    mpz_sqrt(x.get_mpz_t(), N.get_mpz_t());
    if (x * x == N) return x;
    ++x;
    for (uint64_t i = 0; i < Steps; ++i, ++x) {
        const mpz_class r = x * x - N;
        if (mpz_perfect_square_p(r.get_mpz_t()) != 0) {
            mpz_class y;
            mpz_sqrt(y.get_mpz_t(), r.get_mpz_t());
            const mpz_class f = x - y;
            if (f > 1 && f < N) return f;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void ExpectSameAsReference(const mpz_class& N, uint64_t Steps) {
    TFactorRun run({});
    const TSplit got = FermatSplit(FromMpz(N), Steps, run);
    const std::optional<mpz_class> want = ReferenceFermat(N, Steps);
    ASSERT_EQ(got.has_value(), want.has_value()) << N.get_str() << " steps " << Steps;
    if (want) {
        EXPECT_EQ(ToMpz(*got), *want) << N.get_str();
    }
}

mpz_class NextPrime(const mpz_class& From) {
    mpz_class p;
    mpz_nextprime(p.get_mpz_t(), From.get_mpz_t());
    return p;
}

// The step (counted from ceil(sqrt(N)) + 1 as 0, as both walks count) at
// which x reaches (p + q) / 2 for N = p q, p < q odd, N no square.
uint64_t HitStep(const mpz_class& P, const mpz_class& Q) {
    const mpz_class n = P * Q;
    mpz_class x;
    mpz_sqrt(x.get_mpz_t(), n.get_mpz_t());
    const mpz_class k = (P + Q) / 2 - (x + 1);
    return k.get_ui();
}

TEST(Fermat, SmallAndDegenerateInputs) {
    // Primes (the only hit is x - y = 1), squares, tiny products, even N.
    for (unsigned long n : {7ul, 9ul, 15ul, 21ul, 25ul, 35ul, 77ul, 121ul, 143ul, 1000001ul,
                            1018081ul, 65537ul, 4294967297ul, 30ul})
        for (uint64_t steps : {1ull, 2ull, 10ull, 1000000ull}) ExpectSameAsReference(n, steps);
}

TEST(Fermat, HitAtTheLastStepOrJustBeyond) {
    // q - p chosen so the hit lands after a known number of steps: Steps one
    // short misses it, Steps just enough finds it, on both walks.
    std::mt19937_64 rng(23);
    struct TCase {
        int Bits;
        int GapBits;
    };
    // The hit comes after about (q - p)^2 / (8 sqrt(N)) steps: a few thousand.
    for (const TCase c : {TCase{64, 23}, TCase{128, 39}, TCase{128, 40}, TCase{160, 47},
                          TCase{192, 55}, TCase{256, 71}}) {
        const mpz_class p = NextPrime(RandomMpz(rng, c.Bits / 2));
        const mpz_class q = NextPrime(p + RandomMpz(rng, c.GapBits));
        const uint64_t hit = HitStep(p, q);
        SCOPED_TRACE(testing::Message() << c.Bits << " bits, hit at step " << hit);
        ASSERT_LT(hit, 200000u);
        ExpectSameAsReference(p * q, hit);
        ExpectSameAsReference(p * q, hit + 1);
        TFactorRun run({});
        EXPECT_FALSE(FermatSplit(FromMpz(p * q), hit, run).has_value());
        const TSplit f = FermatSplit(FromMpz(p * q), hit + 1, run);
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(ToMpz(*f), p);
    }
}

TEST(Fermat, RandomCloseProductsAgainstReference) {
    // Gaps around where 300 steps stop reaching, so both hits and misses.
    std::mt19937_64 rng(29);
    for (int bits = 40; bits <= 320; bits += 8) {
        for (int round = 0; round < 4; ++round) {
            const mpz_class p = NextPrime(RandomMpz(rng, bits / 2));
            const int gapBits = bits / 4 + 3 + round;
            const mpz_class q = NextPrime(p + RandomMpz(rng, gapBits));
            ExpectSameAsReference(p * q, 300);
        }
    }
}

}  // namespace
