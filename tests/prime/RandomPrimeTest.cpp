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

// Walks from fixed starts at the key sizes, with their results as the
// entry-by-entry walk over big integers found them before the sieve and the
// kernels changed (the offset of the prime from the start 6r + 1), and as
// the plain model finds them. The walks of 954 and 1,000 cross sieve
// stretches.
TEST(RandomPrime, FixedStartsAtKeySizes) {
    struct TCase {
        int Bits;
        const char* R;  // hexadecimal
        int Offset;
    };
    const TCase cases[] = {
        {256, "108f2cd4b68eecdd5067869b45d2205b82a4847758ad4da4810895d951674bd9", 54},
        {256, "1b5593178d62e2d45810dc300550c02023ec5694f960b144235ea55581be9831", 144},
        {256, "172bc1b0c49a35a73ea9aac181adc048a30a53edf9a3724548f6216f46f97ddf", 156},
        {256, "1fc014f1916fc1b3ce20966dcb0954f8d0727daf1d2854948e2df80a5b508ec3", 408},
        {256, "1c6812d87109472c71f4d95b4bf3a25ddf2126e4e885efe6d56eda696f8f7fa9", 954},
        {256, "1f971caec7482f3f20175df05d86ef5de5071ce38709871323c755ebca6d49e5", 70},
        {512,
         "1063df0b67e91af8f8dee80ecc14c69cac5755cf8d92ee3bf747ff2268aa0610c122ecbb9070d616b02d75d35"
         "7945fb713b1d852c683be53088276ae24ea4d47",
         316},
        {512,
         "19ed737eaa8ec2ca64787cb666adb3ff6cc851bf2091ea20a8718ea0d0831ea8ab11775edac22bc5663c7ac77"
         "9f85319aa6a8d54d40779e3257af931585cc239",
         504},
        {512,
         "1b64ae0461fbb21fc377ed23289c28b540c825ef2d5d4a74f93b53fe8c928226088738646f3db938748c5bf7d"
         "7c915ae18f29a32522b4499ec04d839f96c3a37",
         1000},
        {512,
         "1d166644e3342bcfc272846b08dbda74bcec25856051b223722d391a2094a48731ce7157c94ea0e6f00727e07"
         "bafccbb55766f109808f8a019fa31e1af390cb1",
         118},
        {1024,
         "1a96703130ae20f445d8866c567a645383aec140cacb99821613235249afe0e92c19d6a0b7b7135e6587af501"
         "ba6ec334cbb50b3ce2caad36cdc81a0b4629a2984dfb96088240590e3866c785ab88c5d2fe06104ca9d89b211"
         "3bc813f52eb71fb3e46ec361c2787bd173121b7781f8ef992399cad5f411c25a069d66606c5bd7",
         268},
    };
    const auto plainTable = FirstPrimesMpz(32);
    for (const auto& c : cases) {
        const mpz_class r(c.R, 16);
        ASSERT_EQ(static_cast<int>(mpz_sizeinbase(r.get_mpz_t(), 2)), c.Bits - 3);
        const mpz_class expected = 6 * r + 1 + c.Offset;
        EXPECT_MPZ_EQ(ToMpz(RandomPrimeFrom(FromMpz(r), Table32())), expected) << c.R;
        if (c.Bits <= 512) {
            EXPECT_MPZ_EQ(PlainWalk(r, plainTable), expected) << c.R;
        }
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
