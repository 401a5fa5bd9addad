// What the sieve fixes before it sieves, against plain references on GMP:
// the Knuth-Schroeppel multiplier by the sum written out term by term, and
// the factor base of kN (every prime in order with kN a square modulo it,
// each with a square root of kN).
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "FactorTestSupport.h"
#include "SiqsSetup.h"

namespace {

// The square-free k < 100 with the largest expected contribution of the
// small primes to kN's values, less half of log k (Silverman, 1987); the
// first such k on a tie.
uint32_t ReferenceMultiplier(const mpz_class& N) {
    double best = -1e9;
    uint32_t bestK = 1;
    for (uint32_t k = 1; k < 100; ++k) {
        bool squareFree = true;
        for (uint32_t d = 2; d * d <= k; ++d)
            if (k % (d * d) == 0) squareFree = false;
        if (!squareFree) continue;
        const mpz_class kn = N * k;
        const unsigned long kn8 = mpz_class(kn % 8).get_ui();
        double f = -0.5 * std::log(double(k));
        if (kn8 == 1)
            f += 2 * std::log(2.0);
        else if (kn8 == 5)
            f += std::log(2.0);
        else if (kn8 == 3 || kn8 == 7)
            f += 0.5 * std::log(2.0);
        for (unsigned long p = 3; p < 1000; p += 2) {
            if (mpz_probab_prime_p(mpz_class(p).get_mpz_t(), 30) == 0) continue;
            const int j = mpz_kronecker_ui(kn.get_mpz_t(), p);
            if (j == 0)
                f += std::log(double(p)) / p;
            else if (j == 1)
                f += 2 * std::log(double(p)) / (p - 1);
        }
        if (f > best) {
            best = f;
            bestK = k;
        }
    }
    return bestK;
}

TEST(FactorBase, MultiplierAgainstReference) {
    std::mt19937_64 rng(59);
    std::vector<mpz_class> values;
    // Every class of N mod 8 and products that share primes with many k.
    for (int bits : {64, 100, 128, 160, 192, 256, 400})
        for (int i = 0; i < 8; ++i) values.push_back(RandomMpz(rng, bits) | 1);
    values.push_back(mpz_class(3 * 5 * 7 * 11 * 13) * RandomMpz(rng, 120) + 2);
    values.push_back(mpz_class("340282366920938463463374607431768211507"));
    for (const mpz_class& n : values)
        EXPECT_EQ(ChooseMultiplier(FromMpz(n)), ReferenceMultiplier(n)) << n.get_str();
}

TEST(FactorBase, PrimesAndRootsOfKN) {
    std::mt19937_64 rng(61);
    for (int bits : {60, 100, 128, 160, 192, 240}) {
        const mpz_class n = RandomMpz(rng, bits) | 1;
        const TSiqsSetup s = MakeSiqsSetup(FromMpz(n));
        SCOPED_TRACE(testing::Message() << bits << " bits, k = " << s.Multiplier);
        const mpz_class kn = n * s.Multiplier;
        ASSERT_EQ(ToMpz(s.KN), kn);
        ASSERT_EQ(s.Primes.size(), s.Roots.size());
        ASSERT_GT(s.Primes.size(), 10u);
        size_t i = 1;
        for (unsigned long p = 2; i < s.Primes.size(); ++p) {
            if (mpz_probab_prime_p(mpz_class(p).get_mpz_t(), 30) == 0) continue;
            const unsigned long r = mpz_class(kn % p).get_ui();
            if (p != 2 && r != 0 && mpz_kronecker_ui(kn.get_mpz_t(), p) != 1) continue;
            ASSERT_EQ(s.Primes[i], p);
            ASSERT_LT(s.Roots[i], std::max(p, 2ul));
            EXPECT_EQ(uint64_t{s.Roots[i]} * s.Roots[i] % p, r) << p;
            ++i;
        }
    }
}

}  // namespace
