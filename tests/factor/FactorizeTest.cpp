// The whole ladder: known factorisations of every shape (small factors,
// prime powers, squares, three or more factors, twin primes), the edges of
// the input, and random semiprimes checked by GMP.
#include <gtest/gtest.h>

#include <random>

#include "FactorTestSupport.h"

namespace {

struct TKnown {
    const char* N;
    std::vector<std::string> Factors;
};

TEST(Factorize, KnownFactorisations) {
    const TKnown cases[] = {
        {"1", {}},
        {"2", {"2"}},
        {"97", {"97"}},
        {"1024", std::vector<std::string>(10, "2")},
        // Products of known primes, one beyond the first trial division.
        {"600851475143", {"71", "839", "1471", "6857"}},
        {"999962000357", {"999979", "999983"}},
        // Prime powers and squares.
        {"3486784401", std::vector<std::string>(20, "3")},
        {"1000036000099", {"1000003", "1000033"}},
        {"10000033772089", {"3162283", "3162283"}},  // a square
        {"1000009000027000027", {"1000003", "1000003", "1000003"}},
        {"1209018056149790439571457", std::vector<std::string>(5, "65537")},
        {"1000039000207000297", {"1000003", "1000003", "1000033"}},
        {"5317087441235107095898613339587339302683233",
         {"1000033", "2305843009213693951", "2305843009213693951"}},
        {"2305843009213693951", {"2305843009213693951"}},  // 2^61 - 1, prime
        // 2^64 + 1 = 274177 * 67280421310721
        {"18446744073709551617", {"274177", "67280421310721"}},
        {"1000000016000000063", {"1000000007", "1000000009"}},
        // Three and more factors of mixed sizes.
        {"12345678987654321", {"3", "3", "3", "3", "37", "37", "333667", "333667"}},
        // P (P + 2), twin primes: Fermat's first step.
        {"1000000000000000000000000003364000000000000000000000002829123",
         {"1000000000000000000000000001681", "1000000000000000000000000001683"}},
    };
    for (const auto& c : cases) {
        const TLongInteger n = Dec(c.N);
        const TFactorization f = Factorize(n);
        ExpectProvenFactorisation(n, f);
        EXPECT_EQ(FactorTexts(f), c.Factors) << c.N;
    }
}

TEST(Factorize, RejectsZeroAndNegative) {
    EXPECT_THROW(Factorize(TLongInteger(int32_t{0})), std::invalid_argument);
    EXPECT_THROW(Factorize(TLongInteger(int32_t{-15})), std::invalid_argument);
}

TEST(Factorize, RandomSemiprimesAgainstGmp) {
    std::mt19937_64 rng(19);
    for (int bits : {40, 64, 80, 128, 160}) {
        for (int round = 0; round < (bits <= 80 ? 2 : 1); ++round) {
            mpz_class p, q;
            const mpz_class a = RandomMpz(rng, bits / 2), b = RandomMpz(rng, bits / 2);
            mpz_nextprime(p.get_mpz_t(), a.get_mpz_t());
            mpz_nextprime(q.get_mpz_t(), b.get_mpz_t());
            const TLongInteger n = FromMpz(p * q);
            const TFactorization f = Factorize(n);
            ExpectProvenFactorisation(n, f);
            ASSERT_EQ(f.Factors.size(), 2u) << n.ToString10();
            EXPECT_EQ(ToMpz(f.Factors[0].Prime), std::min(p, q));
        }
    }
}

}  // namespace
