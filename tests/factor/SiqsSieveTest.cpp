// The sieve's relations checked one by one: (A x + B)^2 - kN = A Q(x), so
// X^2 must equal, modulo N, the sign, the factor-base primes and the large
// primes each relation lists. The blocks, the buckets and the second large
// prime all feed that list.
#include <gtest/gtest.h>

#include <random>

#include "GmpOracle.h"
#include "SiqsSetup.h"
#include "SiqsSieve.h"

namespace {

mpz_class RandomPrimeOf(std::mt19937_64& Rng, int Bits) {
    mpz_class p;
    const mpz_class start = RandomMpz(Rng, Bits);
    mpz_nextprime(p.get_mpz_t(), start.get_mpz_t());
    return p;
}

struct TSieved {
    size_t Relations = 0, WithTwoLarge = 0, Wrong = 0;
};

// Sieves Families polynomial families of N and checks every relation.
TSieved SieveAndCheck(const mpz_class& N, const TSiqsSetup& Setup, int Families) {
    TSieved out;
    TSiqsSieve sieve(Setup, 7);
    int used = 0;
    for (int i = 0; i < Families; ++i) {
        sieve.SieveFamily([&](const TLongInteger&) { return ++used > 0; },
                          [&](TSiqsRelation&& R) {
                              mpz_class rhs = 1;
                              for (uint32_t idx : R.Factors)
                                  rhs *= idx == 0 ? mpz_class(-1) : mpz_class(Setup.Primes[idx]);
                              rhs *= mpz_class(std::to_string(R.Large));
                              rhs *= mpz_class(std::to_string(R.Large2));
                              const mpz_class x = ToMpz(R.X);
                              mpz_class lhs = x * x - rhs;
                              mpz_mod(lhs.get_mpz_t(), lhs.get_mpz_t(), N.get_mpz_t());
                              ++out.Relations;
                              if (R.Large2 > 1) ++out.WithTwoLarge;
                              if (lhs != 0) ++out.Wrong;
                          },
                          [] { return false; });
    }
    return out;
}

}  // namespace

TEST(SiqsSieve, EveryRelationIsACongruence) {
    std::mt19937_64 rng(29);
    for (int bits : {120, 180}) {
        const mpz_class n = RandomPrimeOf(rng, bits / 2) * RandomPrimeOf(rng, bits / 2);
        TSiqsSetup setup = MakeSiqsSetup(FromMpz(n));
        const TSieved one = SieveAndCheck(n, setup, 2);
        EXPECT_GT(one.Relations, 10u) << bits;
        EXPECT_EQ(one.WithTwoLarge, 0u);
        EXPECT_EQ(one.Wrong, 0u);
        // The same with a second large prime: a lower threshold (a higher start)
        // lets the values carrying two through.
        setup.LargeBound2 = setup.LargeBound * setup.LargeBound / 4;
        setup.Threshold = static_cast<uint8_t>(setup.Threshold + 20);
        const TSieved two = SieveAndCheck(n, setup, 2);
        EXPECT_GT(two.WithTwoLarge, 0u) << bits;
        EXPECT_EQ(two.Wrong, 0u);
    }
}
