// The fixed-size MULX/ADX Montgomery kernels called directly against GMP and
// against the portable product scanning, on random and edge operands: moduli
// of all-ones words, with a top word of 1, just above 2^255 and random; the
// operands M - 1, 0, 1, all ones reduced and random; results in place.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "GmpOracle.h"
#include "words/Montgomery.h"
#include "words/MontgomeryFixedAdx.h"
#include "words/ProcessorKernels.h"

namespace {

using Words = std::vector<uint64_t>;

constexpr size_t Size = 4;

Words EdgeModulus(std::mt19937_64& Rng, int Style) {
    Words m(Size);
    for (auto& w : m) w = Rng();
    switch (Style) {
        case 0:
            std::fill(m.begin(), m.end(), ~uint64_t{0});
            break;
        case 1:
            m[Size - 1] = 1;
            break;
        case 2:  // 2^255 + 1
            std::fill(m.begin(), m.end(), 0);
            m[Size - 1] = uint64_t{1} << 63;
            break;
        case 3:  // 2^255 + 2^64 - 1: the low word all ones
            std::fill(m.begin(), m.end(), 0);
            m[0] = ~uint64_t{0};
            m[Size - 1] = uint64_t{1} << 63;
            break;
        default:
            m[Size - 1] |= uint64_t{1} << 63;
    }
    m[0] |= 1;
    return m;
}

Words EdgeResidue(std::mt19937_64& Rng, const mpz_class& M, int Style) {
    mpz_class v;
    if (Style == 0) {
        v = M - 1;
    } else if (Style == 1) {
        v = 0;
    } else if (Style == 2) {
        v = 1;
    } else if (Style == 3) {
        v = (mpz_class(1) << (64 * Size)) - 1;
    } else if (Style == 4) {
        v = M - 2;
    } else {
        Words w(Size);
        for (auto& x : w) x = Rng();
        v = MpzOfWords(w);
    }
    return WordsOf(v % M, Size);
}

TEST(MontgomeryFixedAdx, ProductsAndSquaresMatchGmpAndScanning) {
    if (!HasFixedMontgomeryAdx() || !HasMulxAdx()) GTEST_SKIP() << "no MULX/ADX kernels here";
    std::mt19937_64 rng(256);
    for (int trial = 0; trial < 3000; ++trial) {
        const Words m = EdgeModulus(rng, trial % 6);
        const mpz_class mz = MpzOfWords(m);
        mpz_class rInv;
        const mpz_class r = mpz_class(1) << (64 * Size);
        mpz_invert(rInv.get_mpz_t(), r.get_mpz_t(), mz.get_mpz_t());
        const mpz_class word = mpz_class(1) << 64;
        mpz_class i;
        mpz_invert(i.get_mpz_t(), mz.get_mpz_t(), word.get_mpz_t());
        const uint64_t inv = WordsOf(word - i, 1)[0];
        const Words a = EdgeResidue(rng, mz, (trial / 6) % 8);
        const Words b = EdgeResidue(rng, mz, (trial / 48) % 8);
        const mpz_class product = MpzOfWords(a) * MpzOfWords(b) * rInv % mz;
        const mpz_class square = MpzOfWords(a) * MpzOfWords(a) * rInv % mz;
        Words scratch(2 * Size), res(Size), scanning(Size);

        MontgomeryMultiplyAdx4(res.data(), a.data(), b.data(), m.data(), Size, inv, scratch.data());
        ASSERT_EQ(MpzOfWords(res), product) << "trial " << trial;
        MontgomeryMultiplyScanning(scanning.data(), a.data(), b.data(), m.data(), Size, inv,
                                   scratch.data());
        ASSERT_EQ(res, scanning) << "trial " << trial;
        MontgomerySquareAdx4(res.data(), a.data(), m.data(), Size, inv, scratch.data());
        ASSERT_EQ(MpzOfWords(res), square) << "trial " << trial;

        Words x = a;  // in place, over either factor
        MontgomeryMultiplyAdx4(x.data(), x.data(), b.data(), m.data(), Size, inv, scratch.data());
        ASSERT_EQ(MpzOfWords(x), product) << "trial " << trial;
        x = b;
        MontgomeryMultiplyAdx4(x.data(), a.data(), x.data(), m.data(), Size, inv, scratch.data());
        ASSERT_EQ(MpzOfWords(x), product) << "trial " << trial;
        x = a;
        MontgomerySquareAdx4(x.data(), x.data(), m.data(), Size, inv, scratch.data());
        ASSERT_EQ(MpzOfWords(x), square) << "trial " << trial;
    }
}

// A chain of squarings, each result fed back (as a modular power does), by
// the fixed kernel and by the scanning: the two stay equal throughout.
TEST(MontgomeryFixedAdx, SquaringChainsAgreeWithScanning) {
    if (!HasFixedMontgomeryAdx() || !HasMulxAdx()) GTEST_SKIP() << "no MULX/ADX kernels here";
    std::mt19937_64 rng(512);
    for (int style = 0; style < 6; ++style) {
        const Words m = EdgeModulus(rng, style);
        const mpz_class mz = MpzOfWords(m);
        const TMontgomery mont(m.data(), Size);
        const mpz_class word = mpz_class(1) << 64;
        mpz_class i;
        mpz_invert(i.get_mpz_t(), mz.get_mpz_t(), word.get_mpz_t());
        const uint64_t inv = WordsOf(word - i, 1)[0];
        Words x = EdgeResidue(rng, mz, 7), y = x, scratch(2 * Size);
        for (int step = 0; step < 2000; ++step) {
            MontgomerySquareAdx4(x.data(), x.data(), m.data(), Size, inv, scratch.data());
            MontgomerySquareScanning(y.data(), y.data(), m.data(), Size, inv, scratch.data());
            ASSERT_EQ(x, y) << "style " << style << ", step " << step;
        }
    }
}

}  // namespace
