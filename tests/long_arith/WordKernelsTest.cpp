// The multiply, divide and modular power kernels on raw word arrays against
// GMP, across the sizes where their algorithms change.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ArithTestUtil.h"
#include "WordTestUtil.h"
#include "words/WordsDiv.h"
#include "words/WordsMul.h"
#include "words/WordsPowMod.h"

namespace {

using WordKernels = ProcessorKernelsTest;
INSTANTIATE_TEST_SUITE_P(Kernels, WordKernels, ::testing::Values(true, false), KernelsName);

TEST_P(WordKernels, ProductsAndSquaresMatchGmp) {
    std::mt19937_64 rng(11);
    const size_t sizes[] = {1, 2, 3, 7, 31, 32, 33, 63, 64, 65, 100, 129, 257};
    for (size_t an : sizes) {
        for (size_t bn : sizes) {
            const Words a = RandomWords(rng, an);
            const Words b = RandomWords(rng, bn);
            Words r(an + bn);
            MulWords(r.data(), a.data(), an, b.data(), bn);
            ASSERT_TRUE(SameValue(MpzOf(r), MpzOf(a) * MpzOf(b))) << an << " x " << bn;
            if (an <= 64 && bn <= 64) {
                MulWordsBasecase(r.data(), a.data(), an, b.data(), bn);
                ASSERT_TRUE(SameValue(MpzOf(r), MpzOf(a) * MpzOf(b))) << an << " x " << bn;
            }
        }
        const Words a = RandomWords(rng, an);
        Words r(2 * an);
        SquareWordsBasecase(r.data(), a.data(), an);
        ASSERT_TRUE(SameValue(MpzOf(r), MpzOf(a) * MpzOf(a))) << an;
    }
}

// The multiply, multiply-add and multiply-subtract rows (the
// processor-specific ones where this processor has them, and the portable
// loops), every length from 1 to 40 and carries in and out; every fifth
// trial all ones, where every carry is the largest.
TEST_P(WordKernels, MultiplyAddRowsMatchGmp) {
    std::mt19937_64 rng(15);
    for (size_t n = 1; n <= 40; ++n) {
        for (int trial = 0; trial < 20; ++trial) {
            const bool ones = trial % 5 == 1;
            const Words a = ones ? Words(n, ~uint64_t{0}) : RandomWords(rng, n, false);
            const Words r0 = ones ? Words(n, ~uint64_t{0}) : RandomWords(rng, n, false);
            const uint64_t b = trial % 4 == 0 || ones ? ~uint64_t{0} : rng();
            Words product(n);
            product.push_back(MulWordRow(product.data(), a.data(), n, b));
            ASSERT_TRUE(SameValue(MpzOf(product), MpzOf(a) * mpz_class(std::to_string(b)))) << n;
            Words sum = r0;
            sum.push_back(AddMulWordRow(sum.data(), a.data(), n, b));
            const mpz_class want = MpzOf(r0) + MpzOf(a) * mpz_class(std::to_string(b));
            ASSERT_TRUE(SameValue(MpzOf(sum), want)) << n;
            // r0 - a b = sub - borrow 2^(64 n)
            Words sub = r0;
            const uint64_t borrow = SubMulWordRow(sub.data(), a.data(), n, b);
            const mpz_class diff = MpzOf(sub) - (mpz_class(std::to_string(borrow)) << (64 * n));
            ASSERT_TRUE(SameValue(diff, MpzOf(r0) - MpzOf(a) * mpz_class(std::to_string(b)))) << n;
        }
    }
}

TEST_P(WordKernels, DivisionMatchesGmp) {
    std::mt19937_64 rng(12);
    for (int trial = 0; trial < 3000; ++trial) {
        const size_t dn = 1 + rng() % 12;
        const size_t an = dn + rng() % 12;
        const Words a = RandomWords(rng, an, rng() & 1);
        const Words d = RandomWords(rng, dn);
        Words q(an - dn + 1), r(dn);
        Words scratch(DivRemScratch(an, dn));
        DivRemWords(q.data(), r.data(), a.data(), an, d.data(), dn, scratch.data());
        const mpz_class ma = MpzOf(a), md = MpzOf(d);
        ASSERT_TRUE(SameValue(MpzOf(q), mpz_class(ma / md))) << trial;
        ASSERT_TRUE(SameValue(MpzOf(r), mpz_class(ma % md))) << trial;
    }
}

TEST_P(WordKernels, OneWordDivisionMatchesGmp) {
    std::mt19937_64 rng(13);
    const uint64_t divisors[] = {1,
                                 2,
                                 3,
                                 10,
                                 10000000000000000000ull,
                                 ~uint64_t{0},
                                 uint64_t{1} << 63,
                                 (uint64_t{1} << 63) - 1};
    for (uint64_t d : divisors) {
        for (size_t n : {1, 2, 5, 40}) {
            const Words a = RandomWords(rng, n, false);
            Words q(n);
            const uint64_t r = DivRemWord(q.data(), a.data(), n, TWordDivisor(d));
            ASSERT_TRUE(SameValue(MpzOf(q), mpz_class(MpzOf(a) / mpz_class(std::to_string(d)))));
            ASSERT_TRUE(SameValue(mpz_class(std::to_string(r)),
                                  mpz_class(MpzOf(a) % mpz_class(std::to_string(d)))));
        }
    }
}

TEST_P(WordKernels, ModularPowerMatchesGmp) {
    std::mt19937_64 rng(14);
    for (int trial = 0; trial < 400; ++trial) {
        const size_t mn = 1 + rng() % 9;
        Words m = RandomWords(rng, mn);
        if (trial % 2 == 0)
            m[0] |= 1;
        else
            m[0] &= ~uint64_t{1};
        if (mn == 1 && m[0] == 0) m[0] = 2;
        const size_t bn = 1 + rng() % (2 * mn + 1);
        const size_t en = 1 + rng() % 5;
        const Words base = RandomWords(rng, bn, false);
        const Words e = RandomWords(rng, en, false);
        Words r(mn);
        PowModWords(r.data(), base.data(), bn, e.data(), en, m.data(), mn);
        mpz_class expected;
        mpz_powm(expected.get_mpz_t(), MpzOf(base).get_mpz_t(), MpzOf(e).get_mpz_t(),
                 MpzOf(m).get_mpz_t());
        ASSERT_TRUE(SameValue(MpzOf(r), expected)) << trial;
    }
}

}  // namespace
