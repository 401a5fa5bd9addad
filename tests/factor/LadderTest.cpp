// The automatic ladder below 200 bits: on each side of every change of the
// cheap methods' effort, close primes go to Fermat, a small factor to rho
// and a prime with a smooth p - 1 to p - 1, before the sieve is reached.
#include <gtest/gtest.h>

#include <random>

#include "FactorTestSupport.h"

namespace {

mpz_class NextPrime(const mpz_class& From) {
    mpz_class p;
    mpz_nextprime(p.get_mpz_t(), From.get_mpz_t());
    return p;
}

// A prime p of about Bits bits with p - 1 dividing lcm(1, ..., Bound): the
// product of random primes below Bound, each at most to its power below
// Bound, times 2, plus 1.
mpz_class SmoothPrime(std::mt19937_64& Rng, int Bits, unsigned Bound) {
    for (;;) {
        mpz_class m = 2;
        std::vector<unsigned long> used;
        while (mpz_sizeinbase(m.get_mpz_t(), 2) < size_t(Bits)) {
            mpz_class q;
            const unsigned long from = 3 + Rng() % (Bound - 3);
            mpz_nextprime(q.get_mpz_t(), mpz_class(from).get_mpz_t());
            const unsigned long qi = q.get_ui();
            if (qi >= Bound || std::find(used.begin(), used.end(), qi) != used.end()) continue;
            used.push_back(qi);
            m *= qi;
        }
        const mpz_class p = m + 1;
        if (mpz_probab_prime_p(p.get_mpz_t(), 30) != 0) return p;
    }
}

void ExpectSplitBy(const mpz_class& P, const mpz_class& Q, TFactorMethod Method) {
    TFactorOptions options;
    options.Threads = 2;
    const TLongInteger n = FromMpz(P * Q);
    const TFactorization f = Factorize(n, options);
    ExpectProvenFactorisation(n, f);
    ASSERT_EQ(f.Factors.size(), 2u);
    EXPECT_EQ(ToMpz(f.Factors[0].Prime), std::min(P, Q));
    for (const auto& factor : f.Factors)
        EXPECT_EQ(FactorMethodName(factor.Method), FactorMethodName(Method));
}

TEST(Ladder, CheapMethodsCatchTheirNumbersAtEveryEffort) {
    std::mt19937_64 rng(41);
    // The effort changes at 110, 144, 168, 180 and 200 bits.
    for (int bits : {112, 143, 145, 167, 169, 179, 181, 199}) {
        SCOPED_TRACE(testing::Message() << bits << " bits");
        // q - p about N^(1/4): Fermat's first steps.
        const mpz_class p = NextPrime(RandomMpz(rng, bits / 2));
        ExpectSplitBy(p, NextPrime(p + RandomMpz(rng, bits / 4)), TFactorMethod::Fermat);
        // A factor of 18 bits: rho within a few hundred steps of its 2^12.
        const mpz_class small = NextPrime(RandomMpz(rng, 18));
        ExpectSplitBy(small, NextPrime(RandomMpz(rng, bits - 18)), TFactorMethod::Rho);
        // A 60-bit prime with p - 1 smooth to 2000, the smallest B1: out of
        // reach of Fermat and rho.
        const mpz_class smooth = SmoothPrime(rng, 60, 2000);
        ExpectSplitBy(smooth, NextPrime(RandomMpz(rng, bits - 60)), TFactorMethod::Pm1);
    }
}

}  // namespace
