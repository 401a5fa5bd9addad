// Algorithm D and the quotient-only division against GMP, with the
// MULX/ADX row and with the portable one: divisor lengths around the
// thresholds where the division changes its method, operands shaped to
// reach the rare steps (a window whose top equals the divisor's, an
// estimate one too large that needs the add-back, zero remainders, all-ones
// words), and the quotient written over the dividend, as Divide does.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "ArithTestUtil.h"
#include "GmpOracle.h"
#include "WordTestUtil.h"
#include "words/WordsDiv.h"
#include "words/WordsDivQuotient.h"
#include "words/WordsDivRecursive.h"

namespace {

using DivAlgorithmD = ProcessorKernelsTest;
INSTANTIATE_TEST_SUITE_P(Kernels, DivAlgorithmD, ::testing::Values(true, false), KernelsName);

// Operand shapes, one per kind of step they lead to.
enum class TShape {
    Random,        // random words of the biased kinds of RandomWords
    TopBitAlone,   // divisor 2^(64 n - 1): top word 0x8000..., zeros below
    AllOnes,       // divisor and dividend all ones
    TopPairEqual,  // the dividend's top words equal to the divisor's, less one
    AddBack,       // estimates from the top words one too large at every step
    Exact,         // remainder zero
    ExactLessOne,  // remainder the divisor less one
    Unnormalised,  // a divisor with its top bits clear (shifted first)
};

const TShape Shapes[] = {TShape::Random,       TShape::TopBitAlone, TShape::AllOnes,
                         TShape::TopPairEqual, TShape::AddBack,     TShape::Exact,
                         TShape::ExactLessOne, TShape::Unnormalised};

// A divisor of DN words and a dividend of AN words (AN >= DN) of the shape.
void MakeOperands(std::mt19937_64& Rng, TShape Shape, size_t AN, size_t DN, mpz_class& A,
                  mpz_class& D) {
    const unsigned dBits = static_cast<unsigned>(64 * DN);
    const unsigned aBits = static_cast<unsigned>(64 * AN);
    Words d = RandomWords(Rng, DN);
    d[DN - 1] |= uint64_t{1} << 63;
    D = MpzOf(d);
    A = MpzOf(RandomWords(Rng, AN));
    const mpz_class one = 1;
    switch (Shape) {
        case TShape::Random:
            break;
        case TShape::TopBitAlone:
            D = one << (dBits - 1);
            break;
        case TShape::AllOnes:
            D = (one << dBits) - 1;
            A = (one << aBits) - 1;
            break;
        case TShape::TopPairEqual:
            // Top DN words D - 1: every window starts one below the divisor.
            A = ((D - 1) << (aBits - dBits)) + (A & ((one << (aBits - dBits)) - 1));
            break;
        case TShape::AddBack: {
            // D's low words all ones, A a multiple of D's top two words alone
            // by a quotient with random words: the top three words divide
            // exactly, the low words of D make each estimate one too large.
            // With one quotient word every division takes the add-back.
            if (DN >= 3 && AN > DN) {
                D |= (one << (dBits - 128)) - 1;
                const mpz_class top = D >> (dBits - 128);
                const mpz_class q = MpzOf(RandomWords(Rng, AN - DN));
                A = (q * top) << (dBits - 128);
            }
            break;
        }
        case TShape::Exact:
            A -= A % D;
            break;
        case TShape::ExactLessOne:
            A -= A % D + 1;
            break;
        case TShape::Unnormalised:
            D >>= 1 + Rng() % 63;
            if (D == 0) D = 1;
            break;
    }
    if (A < D) A = D;
}

// Divisor lengths: the smallest of algorithm D, short rows (below and above
// the ADX row's unrolling by four), around DivApproxThreshold, and one that
// reaches the recursion for long quotients.
const size_t DivisorWords[] = {2, 3, 4, 5, 6, 7, 9, 15, 16, 17, 19, 20, 21, 31, 32, 33};

TEST_P(DivAlgorithmD, QuotientAndRemainderMatchGmp) {
    std::mt19937_64 rng(81);
    for (size_t dn : DivisorWords) {
        for (size_t extra : {size_t{0}, size_t{1}, dn - 1, dn, dn + 1, 3 * dn}) {
            for (TShape shape : Shapes) {
                const size_t an = dn + extra;
                mpz_class ma, md;
                MakeOperands(rng, shape, an, dn, ma, md);
                const Words a = WordsOf(ma, an), d = WordsOf(md, dn);
                const size_t usedDn = mpz_size(md.get_mpz_t());
                Words q(an - usedDn + 1), r(usedDn), scratch(DivRemScratch(an, usedDn));
                DivRemWords(q.data(), r.data(), a.data(), an, d.data(), usedDn, scratch.data());
                ASSERT_TRUE(SameValue(MpzOf(q), mpz_class(ma / md)))
                    << dn << " + " << extra << " shape " << static_cast<int>(shape);
                ASSERT_TRUE(SameValue(MpzOf(r), mpz_class(ma % md)))
                    << dn << " + " << extra << " shape " << static_cast<int>(shape);
            }
        }
    }
}

// The quotient written over the dividend's own words, by DivRemWords and by
// the quotient-only division, which estimates from DivApproxMinWords and
// splits from DivApproxThreshold.
TEST_P(DivAlgorithmD, QuotientOverTheDividendMatchesGmp) {
    std::mt19937_64 rng(82);
    const size_t t = DivApproxThreshold, w = DivApproxMinWords;
    for (size_t dn : {size_t{2}, w - 1, w, w + 1, size_t{16}, t - 1, t, t + 1, 2 * t + 1}) {
        for (size_t qn :
             {size_t{1}, size_t{2}, w, dn - 1, dn, dn + 1, t - 1, t, t + 1, 2 * t + 3}) {
            if (qn < 1) continue;
            for (TShape shape : Shapes) {
                const size_t an = dn + qn - 1;
                mpz_class ma, md;
                MakeOperands(rng, shape, an, dn, ma, md);
                const size_t usedDn = mpz_size(md.get_mpz_t());
                if (usedDn < 2) continue;
                const Words d = WordsOf(md, usedDn);
                const mpz_class want = ma / md;
                Words a = WordsOf(ma, an);
                Words scratch(DivQuotientScratch(an, usedDn));
                DivQuotientWords(a.data(), a.data(), an, d.data(), usedDn, scratch.data());
                a.resize(an - usedDn + 1);
                ASSERT_TRUE(SameValue(MpzOf(a), want))
                    << "quotient only " << dn << " " << qn << " shape " << static_cast<int>(shape);
                a = WordsOf(ma, an);
                Words r(usedDn);
                scratch.assign(DivRemScratch(an, usedDn), 0);
                DivRemWords(a.data(), r.data(), a.data(), an, d.data(), usedDn, scratch.data());
                a.resize(an - usedDn + 1);
                ASSERT_TRUE(SameValue(MpzOf(a), want))
                    << "with remainder " << dn << " " << qn << " shape " << static_cast<int>(shape);
                ASSERT_TRUE(SameValue(MpzOf(r), mpz_class(ma % md)));
            }
        }
    }
}

// Divide, Modulus and DivAndMod of values of many words where results and
// operands share an object: the receiver its own divisor, the remainder
// into the divisor or into the receiver (the quotient wins there).
TEST_P(DivAlgorithmD, SharedOperandsMatchGmp) {
    std::mt19937_64 rng(83);
    for (int bits : {65, 130, 1000, 1024, 1300, 2048, 4100}) {
        for (int trial = 0; trial < 4; ++trial) {
            const mpz_class a = RandomMpz(rng, 2 * bits, true);
            mpz_class b = RandomMpz(rng, bits, true);
            if (b == 0) b = 3;
            mpz_class q, r;
            mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());

            TLongInteger self = FromMpz(b);
            self.Divide(self);
            EXPECT_TRUE(SameValue(ToMpz(self), 1)) << bits;
            self = FromMpz(b);
            self.Modulus(self);
            EXPECT_TRUE(SameValue(ToMpz(self), 0)) << bits;

            TLongInteger x = FromMpz(a), y = FromMpz(b);
            x.DivAndMod(y, y);
            EXPECT_TRUE(SameValue(ToMpz(x), q)) << bits;
            EXPECT_TRUE(SameValue(ToMpz(y), abs(r))) << bits;

            x = FromMpz(a);
            y = FromMpz(b);
            x.DivAndMod(y, x);
            EXPECT_TRUE(SameValue(ToMpz(x), q)) << bits;

            x = FromMpz(a);
            x.Modulus(y);
            EXPECT_TRUE(SameValue(ToMpz(x), r)) << bits;
        }
    }
}

// The reciprocals behind every quotient estimate against their definitions,
// floor((2^128 - 1) / D) - 2^64 and floor((2^192 - 1) / (D1:D0)) - 2^64, for
// the smallest, the largest and some random normalised divisors.
TEST(DivReciprocals, MatchTheirDefinitions) {
    std::mt19937_64 rng(84);
    const uint64_t top = uint64_t{1} << 63, ones = ~uint64_t{0};
    std::vector<std::pair<uint64_t, uint64_t>> divisors = {
        {top, 0}, {top, 1}, {top, ones}, {top + 1, 0}, {ones, 0}, {ones, ones}, {ones - 1, ones}};
    for (int i = 0; i < 200; ++i) divisors.emplace_back(rng() | top, rng());
    const mpz_class one = 1;
    for (const auto& [d1, d0] : divisors) {
        const mpz_class word = MpzOf(Words{d1});
        const mpz_class pair = MpzOf(Words{d0, d1});
        EXPECT_TRUE(SameValue(MpzOf(Words{WordReciprocal(d1)}),
                              mpz_class(((one << 128) - 1) / word - (one << 64))))
            << d1;
        EXPECT_TRUE(SameValue(MpzOf(Words{TwoWordReciprocal(d1, d0)}),
                              mpz_class(((one << 192) - 1) / pair - (one << 64))))
            << d1 << " " << d0;
    }
}

}  // namespace
