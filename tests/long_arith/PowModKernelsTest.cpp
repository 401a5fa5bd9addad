// PowModWords against GMP's mpz_powm in every kernel mode (IFMA, the ADX
// rows, portable) at the RSA sizes, around each vector count of the IFMA
// kernel and at the largest it holds: moduli of every shape, bases at and
// above M, exponents 0, 1 and full-size. The results must be the same
// number in every mode.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ArithTestUtil.h"
#include "GmpOracle.h"
#include "KernelModes.h"
#include "words/WordsPowMod.h"
#include "words/WordsPowModPair.h"

namespace {

using Words = std::vector<uint64_t>;

mpz_class RandomOfWords(std::mt19937_64& Rng, size_t N) {
    Words w(N);
    for (auto& x : w) x = Rng();
    return MpzOfWords(w);
}

using PowModKernels = KernelModesTest;
INSTANTIATE_TEST_SUITE_P(Modes, PowModKernels, ::testing::ValuesIn(AllKernelModes), KernelModeName);

TEST_P(PowModKernels, MatchesGmp) {
    std::mt19937_64 rng(1024);
    for (size_t n : {4, 6, 7, 8, 12, 16, 17, 24, 31, 32, 33, 51, 52, 64, 65}) {
        const mpz_class top = mpz_class(1) << static_cast<mp_bitcnt_t>(64 * n - 1);
        // Random with the top bit set, just above a power of two, all ones.
        const mpz_class moduli[] = {(RandomOfWords(rng, n) | top) | 1, top + 1, (top << 1) - 1};
        for (const mpz_class& m : moduli) {
            const mpz_class full = RandomOfWords(rng, n);
            const struct {
                mpz_class Base, Exp;
            } cases[] = {
                {RandomOfWords(rng, n) % m, full},
                {m - 1, full},
                {RandomOfWords(rng, 2 * n + 1), full},  // base far above M
                {(mpz_class(1) << static_cast<mp_bitcnt_t>(64 * n)) - 1, 65537},  // all-ones words
                {m, 3},
                {m + 1, RandomOfWords(rng, 1)},
                {0, 5},
                {1, full},
                {RandomOfWords(rng, n), 0},
                {RandomOfWords(rng, n), 1},
                {m - 1, 2},
                // A single top bit (all windows but one empty), and two
                // bits far apart.
                {RandomOfWords(rng, n), mpz_class(1) << static_cast<mp_bitcnt_t>(64 * n - 1)},
                {m - 1, (mpz_class(1) << 256) + 1},
            };
            for (const auto& c : cases) {
                const size_t bn =
                    std::max<size_t>(1, (mpz_sizeinbase(c.Base.get_mpz_t(), 2) + 63) / 64);
                const size_t en =
                    std::max<size_t>(1, (mpz_sizeinbase(c.Exp.get_mpz_t(), 2) + 63) / 64);
                const Words base = WordsOf(c.Base, bn), exp = WordsOf(c.Exp, en),
                            mw = WordsOf(m, n);
                Words r(n);
                PowModWords(r.data(), base.data(), bn, exp.data(), en, mw.data(), n);
                mpz_class want;
                mpz_powm(want.get_mpz_t(), c.Base.get_mpz_t(), c.Exp.get_mpz_t(), m.get_mpz_t());
                EXPECT_TRUE(SameValue(MpzOfWords(r), want))
                    << n << " words, M " << Hex(m) << ", base " << Hex(c.Base) << ", exponent "
                    << Hex(c.Exp);
            }
        }
    }
}

// The largest moduli, where the IFMA ring's accumulator leaves its
// registers and where the ring hands over to the 64-bit one (above 259
// words): a 512-bit exponent (the same loop as a full-size one, at a
// fraction of the time), short ones for the edges.
TEST_P(PowModKernels, LargeModuliMatchGmp) {
    std::mt19937_64 rng(4096);
    for (size_t n : {128, 129, 258, 259, 260}) {
        const mpz_class top = mpz_class(1) << static_cast<mp_bitcnt_t>(64 * n - 1);
        const mpz_class m = (RandomOfWords(rng, n) | top) | 1, ones = (top << 1) - 1;
        const struct {
            mpz_class M, Base, Exp;
        } cases[] = {
            {m, RandomOfWords(rng, n) % m, RandomOfWords(rng, 8)},
            {ones, RandomOfWords(rng, n), 65537},
            {top + 1, RandomOfWords(rng, 2 * n + 1), 3},  // base far above M
            {m, m + 1, RandomOfWords(rng, 1)},
            {m, m - 1, 2},
            {ones, RandomOfWords(rng, n), 1},
            {top + 1, RandomOfWords(rng, n), 0},
        };
        for (const auto& c : cases) {
            const size_t bn =
                std::max<size_t>(1, (mpz_sizeinbase(c.Base.get_mpz_t(), 2) + 63) / 64);
            const size_t en = std::max<size_t>(1, (mpz_sizeinbase(c.Exp.get_mpz_t(), 2) + 63) / 64);
            const Words base = WordsOf(c.Base, bn), exp = WordsOf(c.Exp, en), mw = WordsOf(c.M, n);
            Words r(n);
            PowModWords(r.data(), base.data(), bn, exp.data(), en, mw.data(), n);
            mpz_class want;
            mpz_powm(want.get_mpz_t(), c.Base.get_mpz_t(), c.Exp.get_mpz_t(), c.M.get_mpz_t());
            EXPECT_TRUE(SameValue(MpzOfWords(r), want))
                << n << " words, M " << Hex(c.M) << ", exponent " << Hex(c.Exp);
        }
    }
}

}  // namespace

namespace {

// The two powers at once against GMP: moduli of equal and unequal digit
// counts in the same vectors, exponents of different lengths (the shorter
// padded with zero windows), 1 and all ones; refused without writing for
// vector counts that differ, an even modulus or a zero exponent.
TEST(PowModWordsPair, MatchesGmpOrRefuses) {
    if (!UseKernelMode(TKernelMode::Ifma)) GTEST_SKIP() << "no AVX-512 IFMA on this processor";
    std::mt19937_64 rng(2048);
    const struct {
        size_t X, Y;
        int XExpBits, YExpBits;
        bool Taken;
    } cases[] = {
        {16, 16, 1024, 1024, true}, {16, 15, 1023, 960, true},  {8, 8, 1, 512, true},
        {32, 32, 2048, 5, true},    {24, 23, 1536, 1536, true}, {16, 32, 1024, 1024, false},
        {4, 16, 200, 1000, false},  {16, 16, 0, 1000, false},
    };
    for (const auto& c : cases) {
        const mpz_class mx = RandomOfWords(rng, c.X) | (mpz_class(1) << (64 * c.X - 1)) | 1;
        const mpz_class my = ((mpz_class(1) << (64 * c.Y)) - 1);  // all ones
        mpz_class ex = c.XExpBits == 0 ? mpz_class(0) : (mpz_class(1) << (c.XExpBits - 1));
        ex += RandomOfWords(rng, 1 + c.X) % (ex + 1);
        const mpz_class ey = (mpz_class(1) << c.YExpBits) - 1;
        const mpz_class base = RandomOfWords(rng, c.X + c.Y);
        const auto words = [](const mpz_class& V) {
            return WordsOf(V, std::max<size_t>(1, (mpz_sizeinbase(V.get_mpz_t(), 2) + 63) / 64));
        };
        const Words bw = words(base), exw = words(ex), eyw = words(ey), mxw = WordsOf(mx, c.X),
                    myw = WordsOf(my, c.Y);
        Words rx(c.X, 7), ry(c.Y, 7);
        const bool taken =
            PowModWordsPair(rx.data(), ry.data(), bw.data(), bw.size(), exw.data(), exw.size(),
                            mxw.data(), c.X, eyw.data(), eyw.size(), myw.data(), c.Y);
        ASSERT_EQ(taken, c.Taken) << c.X << ", " << c.Y;
        if (!taken) {
            EXPECT_EQ(rx, Words(c.X, 7));
            continue;
        }
        mpz_class wx, wy;
        mpz_powm(wx.get_mpz_t(), base.get_mpz_t(), ex.get_mpz_t(), mx.get_mpz_t());
        mpz_powm(wy.get_mpz_t(), base.get_mpz_t(), ey.get_mpz_t(), my.get_mpz_t());
        EXPECT_TRUE(SameValue(MpzOfWords(rx), wx)) << c.X << ", " << c.Y;
        EXPECT_TRUE(SameValue(MpzOfWords(ry), wy)) << c.X << ", " << c.Y;
    }
    RestoreKernelModes();
}

}  // namespace
