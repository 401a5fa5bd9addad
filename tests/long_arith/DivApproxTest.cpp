// The approximate algorithm D against a model of it on GMP values (the same
// steps, written from its contract: exact words down to DN - 2, then the
// divisor's top words alone) and against GMP's quotient: never below it, at
// most one above, giving up exactly where the model does. Divisor lengths
// around the unrolled row, quotients around the change from exact to
// shortened rows, with the MULX/ADX row and the portable one.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

#include "ArithTestUtil.h"
#include "GmpOracle.h"
#include "WordTestUtil.h"
#include "words/WordsDiv.h"
#include "words/WordsDivApprox.h"

namespace {

using DivApprox = ProcessorKernelsTest;
INSTANTIATE_TEST_SUITE_P(Kernels, DivApprox, ::testing::Values(true, false), KernelsName);

unsigned Bits(size_t Words) { return static_cast<unsigned>(64 * Words); }

// The approximate division step by step on GMP values: quotient words from
// Last up, those below DN - 2 + Last with the divisor's top j + 2 - Last
// words; nullopt where it gives up (a shortened step whose window's top
// pair equals D's). Rest receives what is left of U's words from
// DN - 2 + Last up.
std::optional<mpz_class> ApproxModel(const mpz_class& U, size_t UN, const mpz_class& D, size_t DN,
                                     size_t Last, mpz_class& Rest) {
    const mpz_class one = 1, base = one << 64;
    mpz_class r = U, q = 0;
    size_t m = UN - DN;
    if ((r >> Bits(UN - 1)) == 0) {
        // A top word of zero: the top quotient word is 0 or 1, exactly.
        --m;
        if ((r >> Bits(m)) >= D) {
            r -= D << Bits(m);
            q += one << Bits(m);
        }
    }
    const size_t low = DN - 2 + Last;
    for (size_t j = m; j-- > low;) {
        const mpz_class digit = (r >> Bits(j)) / D;
        EXPECT_LT(digit, base);
        r -= (digit * D) << Bits(j);
        q += digit << Bits(j);
    }
    mpz_class v = r >> Bits(low);
    const mpz_class topPair = D >> Bits(DN - 2);
    for (size_t j = std::min(m, low); j-- > Last;) {
        const size_t n = j + 2 - Last;  // words of the shortened divisor
        if ((v >> Bits(n - 1)) == topPair) return std::nullopt;
        const mpz_class dj = D >> Bits(DN - n);
        const mpz_class digit = v / dj;
        EXPECT_LT(digit, base);
        v -= digit * dj;
        q += digit << Bits(j);
    }
    Rest = v;
    return q >> Bits(Last);
}

// Divisor shapes.
enum class TDivisor { Random, TopBitAlone, AllOnes, LowOnes };
// Dividend shapes, U = Q D + R below D B^m with m = UN - DN.
enum class TDividend {
    Random,        // R random
    Exact,         // R zero: the estimate is the quotient
    LessOne,       // R = D - 1: the left-out borrows push the estimate one up
    TopZero,       // Q's top word zero, so U's top word is zero
    TopOne,        // Q's top word one: U's top word zero or small
    TopPairEqual,  // U's top DN words D - 1: the first shortened window meets D
    AddBack,       // a multiple of D's top pair alone, with LowOnes: add-backs
};

mpz_class MakeDivisor(std::mt19937_64& Rng, TDivisor Shape, size_t DN) {
    const mpz_class one = 1;
    Words d = RandomWords(Rng, DN);
    d[DN - 1] |= uint64_t{1} << 63;
    mpz_class D = MpzOf(d);
    if (Shape == TDivisor::TopBitAlone) D = one << (Bits(DN) - 1);
    if (Shape == TDivisor::AllOnes) D = (one << Bits(DN)) - 1;
    if (Shape == TDivisor::LowOnes) D |= (one << (Bits(DN) - 128)) - 1;
    return D;
}

mpz_class MakeDividend(std::mt19937_64& Rng, TDividend Shape, const mpz_class& D, size_t DN,
                       size_t M) {
    const mpz_class one = 1;
    mpz_class q = MpzOf(RandomWords(Rng, M));
    mpz_class r = MpzOf(RandomWords(Rng, DN)) % D;
    switch (Shape) {
        case TDividend::Random:
            break;
        case TDividend::Exact:
            r = 0;
            break;
        case TDividend::LessOne:
            r = D - 1;
            break;
        case TDividend::TopZero:
            q &= (one << Bits(M - 1)) - 1;
            break;
        case TDividend::TopOne:
            q = (q & ((one << Bits(M - 1)) - 1)) | (one << Bits(M - 1));
            break;
        case TDividend::TopPairEqual:
            return ((D - 1) << Bits(M)) + (q & ((one << Bits(M)) - 1));
        case TDividend::AddBack:
            return (q * (D >> Bits(DN - 2))) << Bits(DN - 2);
    }
    return q * D + r;
}

TEST_P(DivApprox, MatchesModelWithinOneAboveGmp) {
    std::mt19937_64 rng(91);
    int exact = 0, oneAbove = 0, gaveUp = 0;
    for (size_t dn : {2, 3, 4, 5, 6, 7, 9, 16, 17}) {
        for (size_t m : {size_t{1}, size_t{2}, dn - 3, dn - 2, dn - 1, dn, dn + 1, 2 * dn + 3}) {
            if (m < 1 || m > 3 * dn + 3) continue;
            for (TDivisor dShape :
                 {TDivisor::Random, TDivisor::TopBitAlone, TDivisor::AllOnes, TDivisor::LowOnes}) {
                for (TDividend uShape :
                     {TDividend::Random, TDividend::Exact, TDividend::LessOne, TDividend::TopZero,
                      TDividend::TopOne, TDividend::TopPairEqual, TDividend::AddBack}) {
                    if (dn < 3 && dShape == TDivisor::LowOnes) continue;
                    if (m < 2 && (uShape == TDividend::TopZero || uShape == TDividend::TopOne)) {
                        continue;
                    }
                    const size_t un = dn + m;
                    const mpz_class md = MakeDivisor(rng, dShape, dn);
                    const mpz_class mu = MakeDividend(rng, uShape, md, dn, m);
                    const Words d = WordsOf(md, dn);
                    Words u = WordsOf(mu, un), q(m);
                    const uint64_t dInv = TwoWordReciprocal(d[dn - 1], d[dn - 2]);
                    const bool done =
                        DivApproxNormalised(q.data(), u.data(), un, d.data(), dn, dInv);
                    mpz_class rest;
                    const std::optional<mpz_class> model = ApproxModel(mu, un, md, dn, 0, rest);
                    const auto where = ::testing::Message() << dn << " by " << m << " shapes "
                                                            << static_cast<int>(dShape) << " "
                                                            << static_cast<int>(uShape);
                    ASSERT_EQ(done, model.has_value()) << where;
                    if (!done) {
                        ++gaveUp;
                        continue;
                    }
                    ASSERT_TRUE(SameValue(MpzOf(q), *model)) << where;
                    const mpz_class error = *model - mu / md;
                    ASSERT_TRUE(error == 0 || error == 1) << where << " error " << Hex(error);
                    ++(error == 0 ? exact : oneAbove);
                }
            }
        }
    }
    // Each outcome is reached, so that each is checked above.
    EXPECT_GT(exact, 0);
    EXPECT_GT(oneAbove, 0);
    EXPECT_GT(gaveUp, 0);
}

// The guarded form on dividends times 2^64, whose rows are one word
// shorter: the words above the guard word exactly when the model's guard
// word, what is left divided by D's top word, lies in 2 DN - 1 .. B - 1, and
// a refusal otherwise (the model gave up, or the guard word is out of that
// range: an exact quotient, or one estimated above a remainder of D - 1).
TEST_P(DivApprox, GuardedIsExactOrRefuses) {
    std::mt19937_64 rng(92);
    const mpz_class base = mpz_class(1) << 64;
    int answered = 0, refused = 0;
    for (size_t dn : {3, 4, 5, 7, 9, 16, 17}) {
        for (size_t m : {size_t{1}, size_t{2}, dn - 3, dn - 2, dn - 1, dn, dn + 1, 2 * dn + 3}) {
            if (m < 1) continue;
            for (TDivisor dShape :
                 {TDivisor::Random, TDivisor::TopBitAlone, TDivisor::AllOnes, TDivisor::LowOnes}) {
                for (TDividend aShape :
                     {TDividend::Random, TDividend::Exact, TDividend::LessOne, TDividend::TopZero,
                      TDividend::TopOne, TDividend::TopPairEqual, TDividend::AddBack}) {
                    if (m < 2 && (aShape == TDividend::TopZero || aShape == TDividend::TopOne)) {
                        continue;
                    }
                    const size_t un = dn + m + 1;
                    const mpz_class md = MakeDivisor(rng, dShape, dn);
                    const mpz_class ma = MakeDividend(rng, aShape, md, dn, m);
                    const mpz_class mu = ma << 64;
                    const Words d = WordsOf(md, dn);
                    Words u = WordsOf(mu, un), q(m);
                    const uint64_t dInv = TwoWordReciprocal(d[dn - 1], d[dn - 2]);
                    const bool done = DivApproxGuarded(q.data(), u.data(), un, d.data(), dn, dInv);
                    mpz_class rest;
                    const std::optional<mpz_class> model = ApproxModel(mu, un, md, dn, 1, rest);
                    const mpz_class guard = rest / (md >> Bits(dn - 1));
                    const auto where = ::testing::Message() << dn << " by " << m << " shapes "
                                                            << static_cast<int>(dShape) << " "
                                                            << static_cast<int>(aShape);
                    ASSERT_EQ(done, model.has_value() && guard >= 2 * dn - 1 && guard < base)
                        << where;
                    if (!done) {
                        ++refused;
                        continue;
                    }
                    ++answered;
                    ASSERT_TRUE(SameValue(MpzOf(q), *model)) << where;
                    ASSERT_TRUE(SameValue(MpzOf(q), mpz_class(ma / md))) << where;
                }
            }
        }
    }
    EXPECT_GT(answered, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
