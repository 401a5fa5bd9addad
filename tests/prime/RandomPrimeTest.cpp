// The random prime search: the sieved walk against the plain entry-by-entry
// walk for every start of a small size, fixed starts, other tables, random
// draws checked by GMP, and two searches sharing one table at once.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <thread>

#include "GmpOracle.h"
#include "Prime.h"
#include "PrimeModels.h"
#include "PrimeWalk.h"

namespace {

TLongInteger L(int64_t V) { return TLongInteger(V); }

const std::vector<TLongInteger>& Table32() {
    static const std::vector<TLongInteger> table = SmallPrimes(32);
    return table;
}

TEST(RandomPrime, FixedStarts) {
    struct TCase {
        int64_t R, Expected;
    };
    // 115 = 5 * 23, 119 = 7 * 17, 121 = 11^2, 125 = 5^3, then the table
    // prime 127; 247 = 13 * 19, then 251; 1 is no prime, 5 is.
    const TCase cases[] = {{19, 127}, {41, 251}, {1, 7},   {3, 19},  {5, 31},
                           {7, 43},   {0, 5},    {2, 13},  {4, 29},  {21, 127},
                           {15, 97},  {17, 103}, {11, 67}, {13, 79}, {35, 211}};
    for (const auto& c : cases) {
        EXPECT_EQ(RandomPrimeFrom(L(c.R), Table32()).ToString10(), std::to_string(c.Expected))
            << "r = " << c.R;
    }
}

// Every odd r of 4 to 13 bits (Bits 7 to 16; all 2,048 starts of Bits 16),
// through the sieved walk with its usual width and with widths of 1 to 3
// pairs (so that the walk crosses many stretches), against the plain walk.
TEST(RandomPrime, SievedWalkEqualsPlainWalk) {
    const auto plainTable = FirstPrimesMpz(32);
    for (int64_t r = 9; r < (int64_t{1} << 13); r += 2) {
        const mpz_class expected = PlainWalk(r, plainTable);
        ASSERT_MPZ_EQ(ToMpz(RandomPrimeFrom(L(r), Table32())), expected) << "r = " << r;
        if (r % 64 == 1 || r < 300) {
            for (size_t width : {1, 2, 3}) {
                ASSERT_MPZ_EQ(ToMpz(RandomPrimeFrom(L(r), Table32(), width)), expected)
                    << "r = " << r << ", width " << width;
            }
        }
    }
}

// Starts whose walk meets composites that pass several strong tests (their
// factors all above 131), at sizes where the sieve decides them.
TEST(RandomPrime, SievedWalkRejectsComposites) {
    const auto plainTable = FirstPrimesMpz(32);
    std::mt19937_64 rng(5);
    for (int i = 0; i < 200; ++i) {
        // n = p q with p, q > 131 and n = 1 (mod 6): start the walk on it.
        mpz_class p = 137 + rng() % 5000, q = 137 + rng() % 5000;
        mpz_nextprime(p.get_mpz_t(), p.get_mpz_t());
        mpz_nextprime(q.get_mpz_t(), q.get_mpz_t());
        const mpz_class n = p * q;
        if (n % 6 != 1) continue;
        const mpz_class r = (n - 1) / 6;
        EXPECT_MPZ_EQ(ToMpz(RandomPrimeFrom(FromMpz(r), Table32())), PlainWalk(r, plainTable));
    }
}

// Any other table keeps the entry-by-entry rules exactly.
TEST(RandomPrime, OtherTables) {
    // Empty: the start itself, untested (25 = 5^2).
    EXPECT_EQ(RandomPrimeFrom(L(4), {}).ToString10(), "25");
    EXPECT_EQ(RandomPrimeFrom(L(1000), {}).ToString10(), "6001");
    // The first 10 primes, or 31 of them: accepted when the plain walk does.
    for (int count : {1, 2, 10, 31}) {
        const auto table = SmallPrimes(count);
        const auto plainTable = FirstPrimesMpz(count);
        for (int64_t r = 1; r < 3000; r += 7) {
            ASSERT_MPZ_EQ(ToMpz(RandomPrimeFrom(L(r), table)), PlainWalk(r, plainTable))
                << "r = " << r << ", table of " << count;
        }
    }
    // With only base 2 (passes every odd number) and trial division by 2,
    // the start 6r + 1 is accepted whatever it is.
    EXPECT_EQ(RandomPrimeFrom(L(4), SmallPrimes(1)).ToString10(), "25");
    // A table with the entry 1 divides every candidate: refused, not endless.
    const std::vector<TLongInteger> unit = {L(2), L(1), L(3)};
    EXPECT_THROW(RandomPrimeFrom(L(5), unit), std::invalid_argument);
    const std::vector<TLongInteger> stored = {L(2), TLongInteger::FromRawBits(false, {1, 0, 0})};
    EXPECT_THROW(RandomPrimeFrom(L(5), stored), std::invalid_argument);
}

TEST(RandomPrime, SmallSizes) {
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(RandomPrime(4, Table32()).ToString10(), "7");
        EXPECT_EQ(RandomPrime(5, Table32()).ToString10(), "19");
        const std::string six = RandomPrime(6, Table32()).ToString10();
        EXPECT_TRUE(six == "31" || six == "43") << six;
        EXPECT_EQ(RandomPrime(3, Table32()).ToString10(), "5");
        EXPECT_EQ(RandomPrime(0, Table32()).ToString10(), "5");
    }
}

// Random draws: a prime of Bits or Bits - 1 bits, at least 24,583 at 16 bits.
TEST(RandomPrime, RandomDrawsArePrimesOfTheSize) {
    struct TCase {
        int Bits, Draws;
    };
    const TCase cases[] = {{16, 200}, {17, 50}, {64, 50}, {65, 20}, {512, 3}, {1024, 2}};
    for (const auto& c : cases) {
        for (int i = 0; i < c.Draws; ++i) {
            const mpz_class p = ToMpz(RandomPrime(c.Bits, Table32()));
            EXPECT_NE(mpz_probab_prime_p(p.get_mpz_t(), 30), 0) << p.get_str();
            const size_t bits = mpz_sizeinbase(p.get_mpz_t(), 2);
            EXPECT_TRUE(bits == static_cast<size_t>(c.Bits) ||
                        bits == static_cast<size_t>(c.Bits - 1))
                << c.Bits << ": " << p.get_str();
            if (c.Bits == 16) {
                EXPECT_MPZ_GE(p, 24583);
            }
        }
    }
}

// Two searches at once on one shared table, as key generation runs them;
// the table stays as it was.
TEST(RandomPrime, ConcurrentSearchesShareTheTable) {
    const std::vector<TLongInteger> table = SmallPrimes(32);
    mpz_class results[2];
    auto search = [&](int Index, int Bits) {
        for (int i = 0; i < 3; ++i) results[Index] = ToMpz(RandomPrime(Bits, table));
    };
    std::thread first(search, 0, 256);
    std::thread second(search, 1, 200);
    first.join();
    second.join();
    for (const auto& p : results) EXPECT_NE(mpz_probab_prime_p(p.get_mpz_t(), 30), 0);
    EXPECT_EQ(mpz_sizeinbase(results[0].get_mpz_t(), 2) >= 255, true);
    const auto expected = FirstPrimesMpz(32);
    for (size_t i = 0; i < table.size(); ++i) EXPECT_MPZ_EQ(ToMpz(table[i]), expected[i]);
}

}  // namespace
