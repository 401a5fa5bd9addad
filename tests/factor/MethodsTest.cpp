// Each method of the ladder alone on numbers made for it: close primes for
// Fermat, a smooth p - 1 (and one prime beyond B1 for stage 2), a small
// factor of a large N for rho and ECM, semiprimes of 80 to 140 bits for
// the quadratic sieve, and the GF(2) step on a known matrix.
#include <gtest/gtest.h>

#include <random>

#include "FactorTestSupport.h"
#include "Gf2Solve.h"
#include "Methods.h"

namespace {

mpz_class NextPrime(const mpz_class& From) {
    mpz_class p;
    mpz_nextprime(p.get_mpz_t(), From.get_mpz_t());
    return p;
}

mpz_class RandomPrime(std::mt19937_64& Rng, int Bits) { return NextPrime(RandomMpz(Rng, Bits)); }

// A prime p = 2 * (product of random primes below Bound) * Extra + 1 of about
// Bits bits: p - 1 is Bound-smooth but for Extra.
mpz_class SmoothPrime(std::mt19937_64& Rng, int Bits, unsigned Bound, unsigned long Extra) {
    for (;;) {
        mpz_class m = 2 * Extra;
        while (mpz_sizeinbase(m.get_mpz_t(), 2) < size_t(Bits)) {
            const mpz_class q = NextPrime(mpz_class(static_cast<unsigned long>(Rng() % Bound)));
            if (q < Bound) m *= q;
        }
        const mpz_class p = m + 1;
        if (mpz_probab_prime_p(p.get_mpz_t(), 30) != 0) return p;
    }
}

void ExpectDivides(const TSplit& F, const mpz_class& N, const mpz_class& Expected) {
    ASSERT_TRUE(F.has_value());
    const mpz_class f = ToMpz(*F);
    EXPECT_TRUE(f == Expected || f == N / Expected) << f.get_str();
}

TEST(Methods, FermatFindsClosePrimes) {
    std::mt19937_64 rng(3);
    for (int bits : {64, 128, 256}) {
        const mpz_class p = RandomPrime(rng, bits / 2);
        const mpz_class q = NextPrime(p + (mpz_class(1) << (bits / 4 - 2)));
        TFactorRun run({});
        ExpectDivides(FermatSplit(FromMpz(p * q), 100, run), p * q, p);
    }
    // Far apart: the steps run out.
    const mpz_class n = RandomPrime(rng, 40) * RandomPrime(rng, 88);
    TFactorRun run({});
    EXPECT_FALSE(FermatSplit(FromMpz(n), 1000, run).has_value());
}

TEST(Methods, Pm1StageOneAndStageTwo) {
    std::mt19937_64 rng(5);
    struct TCase {
        unsigned long Extra;  // 1: stage 1 alone finds p; a prime in (B1, B2]: stage 2
    };
    for (const TCase c : {TCase{1}, TCase{7919}, TCase{49999}}) {
        const mpz_class p = SmoothPrime(rng, 90, 1000, c.Extra);
        const mpz_class q = RandomPrime(rng, 120);
        TFactorRun run({});
        ExpectDivides(Pm1Split(FromMpz(p * q), 1000, 60000, run), p * q, p);
    }
    // p - 1 with a prime beyond B2: nothing to find (q - 1 is random too).
    const mpz_class p = SmoothPrime(rng, 90, 1000, 1000003);
    const mpz_class q = RandomPrime(rng, 120);
    TFactorRun run({});
    EXPECT_FALSE(Pm1Split(FromMpz(p * q), 1000, 60000, run).has_value());
}

TEST(Methods, RhoAndEcmFindSmallFactorOfLargeN) {
    std::mt19937_64 rng(7);
    const mpz_class p = RandomPrime(rng, 32);
    const mpz_class n = p * RandomPrime(rng, 300);
    TFactorRun run({});
    ExpectDivides(RhoSplit(FromMpz(n), 0, run), n, p);
    const mpz_class p2 = RandomPrime(rng, 40);
    const mpz_class n2 = p2 * RandomPrime(rng, 470);
    ExpectDivides(EcmSplit(FromMpz(n2), 2000, 200000, 200, run), n2, p2);
}

TEST(Methods, RhoAndPm1OnEveryRingSize) {
    // Rho and p - 1 run on a fixed-size ring at 2 and 3 words and on the
    // general one beyond: N on both sides of each change of size.
    std::mt19937_64 rng(37);
    struct TCase {
        int Bits;
        size_t Words;
    };
    for (const TCase c : {TCase{100, 2}, TCase{127, 2}, TCase{131, 3}, TCase{190, 3}, TCase{196, 4},
                          TCase{250, 4}, TCase{300, 5}}) {
        SCOPED_TRACE(testing::Message() << c.Bits << " bits");
        TFactorOptions one;
        one.Threads = 1;
        TFactorRun run(one);
        const mpz_class p = RandomPrime(rng, 24);
        const mpz_class n = p * RandomPrime(rng, c.Bits - 24);
        ASSERT_EQ(FromMpz(n).Words().size(), c.Words);
        ExpectDivides(RhoSplit(FromMpz(n), 0, run), n, p);
        // p - 1 divides lcm(1, ..., 1000) * 7919: stage 2 finds it, stage 1
        // cannot (a drawn prime may repeat beyond its power below 1000).
        mpz_class lcm;
        mpz_primorial_ui(lcm.get_mpz_t(), 1000);
        for (int q : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31})
            for (int power = q * q; power <= 1000; power *= q) lcm *= q;
        mpz_class s;
        do {
            s = SmoothPrime(rng, 50, 1000, 7919);
        } while (!mpz_divisible_p(mpz_class(lcm * 7919).get_mpz_t(), mpz_class(s - 1).get_mpz_t()));
        const mpz_class m =
            s * RandomPrime(rng, c.Bits - static_cast<int>(mpz_sizeinbase(s.get_mpz_t(), 2)));
        ASSERT_EQ(FromMpz(m).Words().size(), c.Words);
        ExpectDivides(Pm1Split(FromMpz(m), 1000, 60000, run), m, s);
        EXPECT_FALSE(Pm1Split(FromMpz(m), 1000, 5000, run).has_value());
    }
}

TEST(Methods, EcmOnCurveGroupSmoothByConstruction) {
    // With p of 24 bits every group order is below 2^25: B1 = 3000 and B2 =
    // 300000 catch most curves, so a handful suffice.
    std::mt19937_64 rng(11);
    const mpz_class p = RandomPrime(rng, 24);
    const mpz_class n = p * RandomPrime(rng, 200);
    TFactorRun run({});
    ExpectDivides(EcmSplit(FromMpz(n), 3000, 300000, 20, run), n, p);
}

TEST(Methods, QuadraticSieveOnSemiprimes) {
    std::mt19937_64 rng(13);
    // The last two below the size where the sieve threshold's margin stops
    // shrinking (92 bits).
    for (int bits : {100, 120, 140, 80, 90}) {
        const mpz_class p = RandomPrime(rng, bits / 2), q = RandomPrime(rng, bits - bits / 2);
        TFactorOptions options;
        options.Method = TFactorMethod::Qs;
        const TLongInteger n = FromMpz(p * q);
        const TFactorization f = Factorize(n, options);
        ExpectProvenFactorisation(n, f);
        ASSERT_EQ(f.Factors.size(), 2u);
        EXPECT_EQ(f.Factors[0].Method, TFactorMethod::Qs);
        EXPECT_EQ(f.Factors[1].Method, TFactorMethod::Qs);
    }
}

TEST(Methods, SingleMethodLeavesWhatItCannotSplit) {
    // Trial division alone on a product of two 40-bit primes and a small one.
    std::mt19937_64 rng(17);
    const mpz_class p = RandomPrime(rng, 40), q = RandomPrime(rng, 40);
    TFactorOptions options;
    options.Method = TFactorMethod::Trial;
    const TLongInteger n = FromMpz(101 * p * q);
    const TFactorization f = Factorize(n, options);
    EXPECT_FALSE(f.Complete);
    ASSERT_EQ(f.Factors.size(), 2u);
    EXPECT_EQ(f.Factors[0].Prime.ToString10(), "101");
    EXPECT_EQ(ToMpz(f.Factors[1].Prime), p * q);
    EXPECT_EQ(f.Factors[1].Method, TFactorMethod::Auto);
}

TEST(Methods, Gf2DependenciesAreSquares) {
    // Rows over 6 columns; the known dependencies multiply to even exponents.
    const std::vector<std::vector<uint32_t>> rows = {
        {0, 1}, {1, 2}, {0, 2}, {3, 3, 4}, {4}, {5}, {1, 1}, {2, 5, 0, 1},
    };
    const auto deps = Gf2Dependencies(rows, 6, [] {});
    ASSERT_FALSE(deps.empty());
    for (const auto& dep : deps) {
        std::vector<int> count(6, 0);
        for (size_t r : dep)
            for (uint32_t c : rows[r]) ++count[c];
        for (int c : count) EXPECT_EQ(c % 2, 0);
    }
}

TEST(Methods, NamesBothWays) {
    for (TFactorMethod m :
         {TFactorMethod::Auto, TFactorMethod::Trial, TFactorMethod::Fermat, TFactorMethod::Rho,
          TFactorMethod::Pm1, TFactorMethod::Ecm, TFactorMethod::Qs})
        EXPECT_EQ(FactorMethodFromName(FactorMethodName(m)), m);
    EXPECT_EQ(FactorMethodName(TFactorMethod::Pm1), "pm1");
    EXPECT_FALSE(FactorMethodFromName("QS").has_value());
    EXPECT_FALSE(FactorMethodFromName("").has_value());
}

}  // namespace
