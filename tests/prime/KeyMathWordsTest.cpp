// The word paths of the key mathematics: Lehmer's gcd against GMP at every
// length around its one-word end and on its hardest inputs, and extended
// Euclid's single-word finish against the recursive steps on the
// non-negative operands that take it, non-normal stored forms included.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "GmpOracle.h"
#include "Prime.h"
#include "PrimeModels.h"
#include "words/WordsGcd.h"

namespace {

std::vector<uint64_t> WordsOf(const mpz_class& V) {
    return WordsOf(V, mpz_sizeinbase(V.get_mpz_t(), 2) / 64 + 1);
}

mpz_class Gcd(const mpz_class& A, const mpz_class& B) {
    mpz_class g;
    mpz_gcd(g.get_mpz_t(), A.get_mpz_t(), B.get_mpz_t());
    return g;
}

TEST(KeyMathWords, LehmerGcdMatchesGmp) {
    std::mt19937_64 rng(71);
    std::vector<std::pair<mpz_class, mpz_class>> cases = {{0, 0}, {0, 7}, {7, 0}, {1, 1}};
    for (int aBits : {1, 63, 64, 65, 127, 128, 129, 200, 1024, 2048}) {
        for (int bBits : {1, 64, 65, 128, 129, 1024}) {
            const mpz_class common = RandomMpz(rng, 1 + static_cast<int>(rng() % 100));
            cases.emplace_back(RandomMpz(rng, aBits) * common, RandomMpz(rng, bBits) * common);
            cases.emplace_back(RandomMpz(rng, aBits), RandomMpz(rng, bBits));
        }
    }
    // Consecutive Fibonacci numbers (every quotient 1), equal operands, one
    // a multiple of the other, and runs of ones.
    mpz_class f1, f2;
    mpz_fib2_ui(f1.get_mpz_t(), f2.get_mpz_t(), 3000);
    cases.emplace_back(f1, f2);
    const mpz_class big = RandomMpz(rng, 900);
    cases.emplace_back(big, big);
    cases.emplace_back(big * 12345, big);
    cases.emplace_back((mpz_class(1) << 1000) - 1, (mpz_class(1) << 600) - 1);
    for (const auto& [a, b] : cases) {
        const std::vector<uint64_t> wa = WordsOf(a), wb = WordsOf(b);
        const std::vector<uint64_t> g = GcdWords(wa.data(), wa.size(), wb.data(), wb.size());
        ASSERT_MPZ_EQ(MpzOfWords(g), Gcd(a, b)) << a.get_str(16) << " " << b.get_str(16);
        ASSERT_TRUE(g.size() == 1 || g.back() != 0);
    }
}

// Non-negative operands, where the word paths run, from one word to key
// sizes and small against large (the exponent against L): the same gcd, X
// and Y as the recursion.
TEST(KeyMathWords, ExtendedEuclidSameAsRecursion) {
    std::mt19937_64 rng(72);
    for (int trial = 0; trial < 300; ++trial) {
        const int aBits = 1 + static_cast<int>(rng() % (trial % 3 == 0 ? 64 : 2048));
        const int bBits = 1 + static_cast<int>(rng() % (trial % 2 == 0 ? 64 : 2048));
        const mpz_class a = RandomMpz(rng, aBits), b = RandomMpz(rng, bBits);
        mpz_class px, py;
        const mpz_class pg = PlainExtendedEuclid(a, b, px, py);
        TLongInteger x, y;
        const TLongInteger g = ExtendedEuclid(FromMpz(a), FromMpz(b), x, y);
        ASSERT_MPZ_EQ(ToMpz(g), pg) << trial;
        ASSERT_MPZ_EQ(ToMpz(x), px) << trial;
        ASSERT_MPZ_EQ(ToMpz(y), py) << trial;
        ASSERT_MPZ_EQ(ToMpz(GreatestCommonDivisor(FromMpz(a), FromMpz(b))), PlainGcd(a, b));
        ASSERT_EQ(IsCoprime(FromMpz(a), FromMpz(b)), pg == 1);
    }
}

// Operands stored with clear bits on top, and a negative zero: the values
// and forms of the results are those of the loops over TLongInteger.
TEST(KeyMathWords, NonNormalOperands) {
    const TLongInteger padded12 =
        TLongInteger::FromRawBits(true, {false, false, true, true, false, false, false});
    const TLongInteger padded18 =
        TLongInteger::FromRawBits(true, {false, true, false, false, true, false, false});
    const TLongInteger negativeZero = TLongInteger::FromRawBits(false, {false, false});
    TLongInteger g = GreatestCommonDivisor(padded12, padded18);
    EXPECT_EQ(g.ToString10(), "6");
    EXPECT_EQ(g.Digit(), 3);
    TLongInteger x, y;
    g = ExtendedEuclid(padded18, padded12, x, y);
    EXPECT_EQ(g.ToString10(), "6");
    EXPECT_EQ(x.ToString10(), "1");
    EXPECT_EQ(y.ToString10(), "-1");
    // A zero second operand: the first comes back as it was stored.
    g = GreatestCommonDivisor(padded12, negativeZero);
    EXPECT_EQ(g.Digit(), 7);
    EXPECT_EQ(g.ToString10(), "12");
    g = GreatestCommonDivisor(negativeZero, padded18);
    EXPECT_EQ(g.ToString10(), "18");
    EXPECT_EQ(g.Digit(), 5);
    EXPECT_TRUE(IsCoprime(TLongInteger::FromRawBits(true, {true, false, false}), padded18));
    EXPECT_FALSE(IsCoprime(padded12, padded18));
}

}  // namespace
