// The sieve's relations checked one by one: (A x + B)^2 - kN = A Q(x), so
// X^2 must equal, modulo N, the sign, the factor-base primes and the large
// primes each relation lists. The blocks, the buckets and the second large
// prime all feed that list.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "GmpOracle.h"
#include "KernelModes.h"
#include "SiqsRootHits.h"
#include "SiqsSetup.h"
#include "SiqsSieve.h"
#include "WordMath.h"

namespace {

// One relation as text: X, the factor indices in increasing order and the
// large primes; the relations of a run sorted, for comparing runs.
std::vector<std::string> RelationTexts(const TSiqsSetup& Setup, int Families,
                                       TLargePrimeCheck Check) {
    std::vector<std::string> out;
    TSiqsSieve sieve(Setup, 11);
    sieve.SetLargePrimeCheck(Check);
    for (int i = 0; i < Families; ++i)
        sieve.SieveFamily([](const TLongInteger&) { return true; },
                          [&](TSiqsRelation&& R) {
                              std::sort(R.Factors.begin(), R.Factors.end());
                              std::string text = R.X.ToString10();
                              text += ':';
                              for (uint32_t f : R.Factors) {
                                  text += ' ';
                                  text += std::to_string(f);
                              }
                              text += " /";
                              text +=
                                  " / " + std::to_string(R.Large) + " " + std::to_string(R.Large2);
                              out.push_back(text);
                          },
                          [] { return false; });
    std::sort(out.begin(), out.end());
    return out;
}

mpz_class RandomPrimeOf(std::mt19937_64& Rng, int Bits) {
    mpz_class p;
    const mpz_class start = RandomMpz(Rng, Bits);
    mpz_nextprime(p.get_mpz_t(), start.get_mpz_t());
    return p;
}

struct TSieved {
    size_t Relations = 0, WithTwoLarge = 0, Wrong = 0;
    // Relations whose large prime a sieved factor-base prime divides: a hit
    // the checking of a candidate missed.
    size_t Missed = 0;
};

// Sieves Families polynomial families of N and checks every relation.
TSieved SieveAndCheck(const mpz_class& N, const TSiqsSetup& Setup, int Families) {
    TSieved out;
    TSiqsSieve sieve(Setup, 7);
    int used = 0;
    for (int i = 0; i < Families; ++i) {
        sieve.SieveFamily(
            [&](const TLongInteger&) { return ++used > 0; },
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
                for (size_t i = 1; i < Setup.Primes.size(); ++i)
                    if (R.Large % Setup.Primes[i] == 0 || R.Large2 % Setup.Primes[i] == 0)
                        ++out.Missed;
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
        EXPECT_EQ(one.Missed, 0u);
        // The same with a second large prime: a lower threshold (a higher start)
        // lets the values carrying two through.
        setup.LargeBound2 = setup.LargeBound * setup.LargeBound / 4;
        setup.Threshold = static_cast<uint8_t>(setup.Threshold + 20);
        const TSieved two = SieveAndCheck(n, setup, 2);
        EXPECT_GT(two.WithTwoLarge, 0u) << bits;
        EXPECT_EQ(two.Wrong, 0u);
        EXPECT_EQ(two.Missed, 0u);
    }
}

TEST(SiqsSieve, TheSetupsOwnSecondLargePrimeGivesRightRelations) {
    // From about 220 bits the setup itself asks for a second large prime:
    // one family of a 230-bit N with the setup as made.
    std::mt19937_64 rng(41);
    const mpz_class n = RandomPrimeOf(rng, 115) * RandomPrimeOf(rng, 115);
    const TSiqsSetup setup = MakeSiqsSetup(FromMpz(n));
    ASSERT_GT(setup.LargeBound2, setup.LargeBound);
    const TSieved sieved = SieveAndCheck(n, setup, 1);
    EXPECT_GT(sieved.WithTwoLarge, 0u);
    EXPECT_EQ(sieved.Wrong, 0u);
    EXPECT_EQ(sieved.Missed, 0u);
}

TEST(SiqsSieve, EveryIntervalLengthFillsItsBucketsRight) {
    // The bucket primes go by ranges of p against the interval's length
    // (more hits a root than eight, eight down to one, at most one): shorter intervals
    // than the usual one put the factor base into every range, and a length
    // off the block size leaves a short last block.
    std::mt19937_64 rng(31);
    const mpz_class n = RandomPrimeOf(rng, 90) * RandomPrimeOf(rng, 90);
    for (uint32_t half : {12288u, 16384u, 20480u, 40960u}) {
        TSiqsSetup setup = MakeSiqsSetup(FromMpz(n));
        setup.SieveHalf = half;
        const TSieved sieved = SieveAndCheck(n, setup, 2);
        EXPECT_GT(sieved.Relations, 10u) << half;
        EXPECT_EQ(sieved.Wrong, 0u) << half;
        EXPECT_EQ(sieved.Missed, 0u) << half;
    }
}

TEST(SiqsSieve, BucketPrimesFromTheBucketOrFromTheirRootsAlike) {
    // The bucket primes of a candidate found from the bucket's entries or
    // from their roots, with the AVX-512 test and the portable one: the
    // same relations each way. 160 and 190 bits: factor bases reaching well
    // past the bucket primes' start.
    std::mt19937_64 rng(71);
    for (int bits : {160, 190}) {
        const mpz_class n = RandomPrimeOf(rng, bits / 2) * RandomPrimeOf(rng, bits / 2);
        const TSiqsSetup setup = MakeSiqsSetup(FromMpz(n));
        ASSERT_GT(setup.Primes.back(), 16384u) << bits;
        const auto want = RelationTexts(setup, 1, TLargePrimeCheck::Bucket);
        EXPECT_GT(want.size(), 10u) << bits;
        for (TKernelMode mode : {TKernelMode::Ifma, TKernelMode::Portable}) {
            if (!UseKernelMode(mode)) continue;
            for (TLargePrimeCheck check :
                 {TLargePrimeCheck::Bucket, TLargePrimeCheck::Roots, TLargePrimeCheck::ByCost})
                EXPECT_EQ(RelationTexts(setup, 1, check), want)
                    << bits << " " << static_cast<int>(mode) << " " << static_cast<int>(check);
        }
        RestoreKernelModes();
    }
}

TEST(SiqsSieve, RootHitsAgainstRemainders) {
    // Against the plain test (Index - r) mod p per root, with the AVX-512
    // loop and the portable one: ranges of every length up to a few vector
    // steps, from offsets on and off a step, tables with skipped primes and
    // with the prime 2 (whose test always passes).
    std::mt19937_64 rng(73);
    std::vector<uint32_t> primes = {2};
    for (uint32_t p = 3; primes.size() < 300; p += 2) {
        bool prime = true;
        for (uint32_t d = 3; d * d <= p && prime; d += 2) prime = p % d != 0;
        if (prime) primes.push_back(p);
    }
    const size_t f = primes.size();
    std::vector<uint32_t> root1(f), root2(f), inverse(f), limit(f), out(f);
    std::vector<uint8_t> skip(f);
    for (size_t i = 0; i < f; ++i) {
        root1[i] = static_cast<uint32_t>(rng() % primes[i]);
        root2[i] = static_cast<uint32_t>(rng() % primes[i]);
        inverse[i] = primes[i] % 2 != 0 ? InverseMod2To32(primes[i]) : 0;
        limit[i] = primes[i] % 2 != 0 ? UINT32_MAX / primes[i] : 0;
        skip[i] = rng() % 13 == 0;
    }
    const TRootTable table{primes.data(),  root1.data(), root2.data(),
                           inverse.data(), limit.data(), skip.data()};
    const bool wideToo = UseKernelMode(TKernelMode::Ifma);
    RestoreKernelModes();
    for (uint32_t index : {0u, 1u, 65535u, 1u << 20, static_cast<uint32_t>(rng() % (1u << 30))}) {
        auto check = [&](size_t From, size_t To) {
            std::vector<uint32_t> want;
            for (size_t i = From; i < To; ++i) {
                const uint32_t p = primes[i];
                if (p == 2 || skip[i] || (index + p - root1[i]) % p == 0 ||
                    (index + p - root2[i]) % p == 0)
                    want.push_back(static_cast<uint32_t>(i));
            }
            for (bool wide : {false, true}) {
                if (wide && !wideToo) continue;
                const size_t n = CollectRootHits(index, table, From, To, out.data(), wide);
                ASSERT_EQ(std::vector<uint32_t>(out.begin(), out.begin() + n), want)
                    << index << " " << From << " " << To << " " << wide;
            }
        };
        for (size_t from : {size_t{0}, size_t{1}, size_t{16}, size_t{37}}) {
            for (size_t to = from; to <= std::min(f, from + 70); ++to) check(from, to);
            check(from, f);  // the whole table, every step full
        }
    }
}

TEST(SiqsSieve, DivisibilityByMultiplicationAgreesWithRemainder) {
    // Odd divisors from the smallest to the largest 32-bit prime; values at
    // and around multiples, and at the ends of the word.
    const uint32_t divisors[] = {3, 5, 7, 81, 8191, 32767, 65521, 999999937, 4294967291u};
    for (uint32_t p : divisors) {
        const uint32_t inverse = InverseMod2To32(p), limit = UINT32_MAX / p;
        EXPECT_EQ(p * inverse, 1u) << p;
        std::vector<uint32_t> values = {0, 1, 2, UINT32_MAX, UINT32_MAX - 1};
        for (uint64_t k : {uint64_t{1}, uint64_t{2}, uint64_t{12345}, uint64_t{UINT32_MAX / p}})
            for (int64_t d : {-1, 0, 1})
                if (k * p + d <= UINT32_MAX) values.push_back(static_cast<uint32_t>(k * p + d));
        for (uint32_t v : values)
            EXPECT_EQ(DividesOdd(v, inverse, limit), v % p == 0) << v << " " << p;
    }
}

TEST(SiqsSieve, CandidatesAreTheBytesWithTheTopBit) {
    // Against a plain loop over the bytes: lengths on and off the 64-byte
    // stretches, marks at their edges, sparse and dense marks, and a
    // stretch of marks past the cap of 0xFFFF offsets.
    struct TCase {
        uint32_t Len;
        uint32_t OneIn;  // a byte is marked with chance 1 / OneIn (1: every byte)
    };
    const TCase cases[] = {{1, 1},      {63, 5},    {64, 64},    {65, 2},
                           {128, 1000}, {200, 3},   {4096, 300}, {32768, 2000},
                           {32768, 1},  {70000, 1}, {70001, 40}};
    std::mt19937_64 rng(37);
    for (const TCase& c : cases) {
        std::vector<uint8_t> sieve((c.Len + 63) / 64 * 64);
        for (auto& b : sieve) b = static_cast<uint8_t>(rng() % 0x80);
        for (size_t j = c.Len; j < sieve.size(); ++j) sieve[j] |= 0x80;  // past Len: not read
        for (uint32_t j = 0; j < c.Len; ++j)
            if (rng() % c.OneIn == 0) sieve[j] |= 0x80;
        for (uint32_t edge : {0u, 63u, 64u, c.Len - 1}) sieve[std::min(edge, c.Len - 1)] |= 0x80;
        std::vector<uint32_t> want;
        for (uint32_t j = 0; j < c.Len && want.size() < 0xFFFF; ++j)
            if (sieve[j] & 0x80) want.push_back(1000 + j);
        std::vector<uint32_t> got = {7};  // stale contents are dropped
        CollectCandidates(sieve.data(), c.Len, 1000, got);
        EXPECT_EQ(got, want) << c.Len << " " << c.OneIn;
    }
}
