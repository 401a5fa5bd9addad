// The table of small primes and the strong probable-prime test: fixed cases,
// then the test against a plain model (fresh modular powers from GMP) and
// GMP's own primality verdict on random candidates across word boundaries.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "GmpOracle.h"
#include "Prime.h"
#include "PrimeModels.h"
#include "words/ProcessorKernels.h"

namespace {

TLongInteger L(int64_t V) { return TLongInteger(V); }

std::vector<int64_t> Values(const std::vector<TLongInteger>& Table) {
    std::vector<int64_t> values;
    for (const auto& v : Table) {
        EXPECT_TRUE(v.Symb());
        values.push_back(std::stoll(v.ToString10()));
    }
    return values;
}

TEST(SmallPrimes, TablesOfEachSize) {
    const std::vector<int64_t> first32 = {2,  3,  5,  7,   11,  13,  17,  19,  23,  29, 31,
                                          37, 41, 43, 47,  53,  59,  61,  67,  71,  73, 79,
                                          83, 89, 97, 101, 103, 107, 109, 113, 127, 131};
    for (int count : {0, 1, 2, 3, 4, 5, 6, 31, 32}) {
        const std::vector<int64_t> expected(first32.begin(), first32.begin() + count);
        EXPECT_EQ(Values(SmallPrimes(count)), expected) << "count " << count;
    }
    EXPECT_TRUE(SmallPrimes(-1).empty());
    const auto primes = FirstPrimesMpz(2000);
    const auto table = SmallPrimes(2000);
    ASSERT_EQ(table.size(), primes.size());
    for (size_t i = 0; i < table.size(); ++i) EXPECT_MPZ_EQ(ToMpz(table[i]), primes[i]);
}

TEST(MillerRabinTest, FixedCases) {
    struct TCase {
        int64_t Base, Candidate;
        bool Expected;
    };
    const TCase cases[] = {
        {3, 7, true},    {3, 9, false},  {3, 15, false}, {3, 121, true},  {5, 5, false},
        {7, 7, false},   {2, 9, true},   {2, 15, true},  {3, 4, false},   {2, 4, false},
        {3, 2, true},    {3, 3, true},   {2, 2, true},   {2, 3, true},    {131, 2, true},
        {131, 3, true},  {0, 3, true},   {5, 3, true},   {1, 9, true},    {0, 9, false},
        {3, 5, true},    {3, 703, true}, {5, 781, true}, {3, 3281, true}, {3, 1, false},
        {2, 1, false},   {3, 0, false},  {2, 0, false},  {3, -7, false},  {2, -7, false},
        {3, -3, false},  {3, 25, false}, {7, 25, true},  {10, 9, true},   {9, 7, true},
        {16, 15, true},  {14, 15, true}, {-3, 7, true},  {-3, 9, false},  {-2, 9, true},
        {-3, 121, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MillerRabinTest(L(c.Base), L(c.Candidate)), c.Expected)
            << c.Base << " / " << c.Candidate;
        if (c.Candidate >= 2 && c.Base >= 0) {
            EXPECT_EQ(PlainStrongTest(c.Base, c.Candidate), c.Expected)
                << "model " << c.Base << " / " << c.Candidate;
        }
    }
}

TEST(MillerRabinTest, LeavesArgumentsUnchanged) {
    TLongInteger base = L(3);
    TLongInteger candidate;
    candidate.FromString16("1000000000000000000000000000000000000000000000003");
    const std::string before = candidate.ToString16();
    MillerRabinTest(base, candidate);
    EXPECT_EQ(base.ToString16(), "3");
    EXPECT_EQ(candidate.ToString16(), before);
}

// Every candidate size around the word boundaries, primes (from GMP) and
// random odd numbers (mostly composite), with small, large and over-sized
// bases; the answers must equal the plain model's, and a prime must pass
// every base below it.
TEST(MillerRabinTest, AgreesWithPlainModelAndGmp) {
    std::mt19937_64 rng(20261216);
    const int sizes[] = {3,   5,   8,   17,  31,  32,  33,  63,  64,  65,  100, 127, 128,
                         129, 191, 192, 193, 255, 256, 257, 320, 511, 512, 513, 1024};
    for (int bits : sizes) {
        for (int round = 0; round < 6; ++round) {
            mpz_class n = RandomMpz(rng, bits);
            n |= 1;
            const bool wantPrime = round % 2 == 0;
            if (wantPrime) mpz_nextprime(n.get_mpz_t(), n.get_mpz_t());
            const bool prime = mpz_probab_prime_p(n.get_mpz_t(), 30) != 0;
            std::vector<mpz_class> bases = {2,
                                            3,
                                            5,
                                            7,
                                            131,
                                            1,
                                            0,
                                            n - 1,
                                            n,
                                            n + 3,
                                            RandomMpz(rng, 70),
                                            RandomMpz(rng, bits + 40)};
            if (bits > 40) bases.push_back(RandomMpz(rng, 33));
            for (const mpz_class& a : bases) {
                const bool got = MillerRabinTest(FromMpz(a), FromMpz(n));
                EXPECT_EQ(got, PlainStrongTest(a, n)) << a.get_str() << " / " << n.get_str();
                if (prime && a % n != 0) {
                    EXPECT_TRUE(got) << a.get_str() << " / " << n.get_str();
                }
            }
        }
    }
}

// Candidates of 32 words and more (above the unrolled sizes): one prime and
// one odd composite each, small and long bases, with the MULX/ADX rows where
// the processor has them and with the portable product scanning.
TEST(MillerRabinTest, LongCandidates) {
    for (bool fast : {true, false}) {
        EnableProcessorKernels(fast);
        std::mt19937_64 rng(4096);
        for (int bits : {2048, 2049, 2200}) {
            mpz_class prime = RandomMpz(rng, bits);
            mpz_nextprime(prime.get_mpz_t(), prime.get_mpz_t());
            const mpz_class composite = prime * 3 + 2 * (prime % 2 == 0);  // odd
            for (const mpz_class& n : {prime, composite}) {
                for (const mpz_class& a :
                     {mpz_class(3), mpz_class(131), RandomMpz(rng, bits + 7)}) {
                    EXPECT_EQ(MillerRabinTest(FromMpz(a), FromMpz(n)), PlainStrongTest(a, n))
                        << bits << " bits, base " << a.get_str() << (fast ? "" : ", portable");
                }
            }
            EXPECT_TRUE(MillerRabinTest(TLongInteger(int64_t{5}), FromMpz(prime)));
        }
    }
    EnableProcessorKernels(true);
}

// Composites built to fool single bases: strong pseudoprimes to 2, 3, 5, 7
// (3215031751) and to the first primes up to 37 (318665857834031151167461)
// pass those bases and fail a later one.
TEST(MillerRabinTest, StrongPseudoprimes) {
    struct TCase {
        const char* Candidate;
        std::vector<int> Passing;
        int Failing;
    };
    const TCase cases[] = {
        {"3215031751", {2, 3, 5, 7}, 11},
        {"318665857834031151167461", {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37}, 41},
        {"3317044064679887385961981", {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41}, 43},
    };
    for (const auto& c : cases) {
        const TLongInteger n = FromMpz(mpz_class(c.Candidate));
        for (int a : c.Passing) {
            EXPECT_TRUE(MillerRabinTest(L(a), n)) << a << " / " << c.Candidate;
        }
        EXPECT_MPZ_EQ(MillerRabinTest(L(c.Failing), n), PlainStrongTest(c.Failing, ToMpz(n)));
    }
    // Random products of two primes whose strong test is decided by the
    // plain model: a mix of passes and failures at small sizes.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 300; ++i) {
        mpz_class p = RandomMpz(rng, 8 + i % 12), q = RandomMpz(rng, 8 + i % 9);
        mpz_nextprime(p.get_mpz_t(), p.get_mpz_t());
        mpz_nextprime(q.get_mpz_t(), q.get_mpz_t());
        const mpz_class n = p * q;
        for (int a : {3, 5, 7}) {
            EXPECT_EQ(MillerRabinTest(L(a), FromMpz(n)), PlainStrongTest(a, n)) << n.get_str();
        }
    }
}

}  // namespace
