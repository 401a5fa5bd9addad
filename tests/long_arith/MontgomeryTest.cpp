// Montgomery products and squares against GMP, both by product scanning and
// through TMontgomery (which picks scanning or the rows by size and
// processor), at sizes on either side of each unrolled size and of the
// lengths where the ADX rows change their loop shape.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ArithTestUtil.h"
#include "GmpOracle.h"
#include "words/Montgomery.h"

namespace {

using Words = std::vector<uint64_t>;

// Odd moduli of N words: random, all ones (every column carries), a top
// word of 1 (results often need the final subtraction), and just above
// 2^(64 N - 1).
Words Modulus(std::mt19937_64& Rng, size_t N, int Style) {
    Words m(N);
    for (auto& w : m) w = Rng();
    if (Style == 1) std::fill(m.begin(), m.end(), ~uint64_t{0});
    if (Style == 2) m[N - 1] = 1;
    if (Style == 3) {
        std::fill(m.begin(), m.end(), 0);
        m[N - 1] = uint64_t{1} << 63;
    }
    if (m[N - 1] == 0) m[N - 1] = 1;
    m[0] |= 1;
    return m;
}

// Residues below M: random, M - 1, 0, 1, and words of all ones reduced.
Words Residue(std::mt19937_64& Rng, const mpz_class& M, size_t N, int Style) {
    mpz_class v;
    switch (Style) {
        case 0:
            v = M - 1;
            break;
        case 1:
            v = 0;
            break;
        case 2:
            v = 1;
            break;
        case 3:
            v = (mpz_class(1) << (64 * N)) - 1;
            break;
        default: {
            Words w(N);
            for (auto& x : w) x = Rng();
            v = MpzOfWords(w);
        }
    }
    return WordsOf(v % M, N);
}

using MontgomeryKernels = ProcessorKernelsTest;
INSTANTIATE_TEST_SUITE_P(Kernels, MontgomeryKernels, ::testing::Values(true, false), KernelsName);

TEST_P(MontgomeryKernels, ProductsAndSquaresMatchGmp) {
    std::mt19937_64 rng(31);
    const size_t sizes[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 64, 65};
    for (size_t n : sizes) {
        for (int trial = 0; trial < 24; ++trial) {
            const Words m = Modulus(rng, n, trial % 4);
            const mpz_class mz = MpzOfWords(m);
            const mpz_class rInv = [&] {
                mpz_class r = mpz_class(1) << (64 * n), inv;
                mpz_invert(inv.get_mpz_t(), r.get_mpz_t(), mz.get_mpz_t());
                return inv;
            }();
            const uint64_t inv = [&] {
                const mpz_class word = mpz_class(1) << 64;
                mpz_class i;
                mpz_invert(i.get_mpz_t(), mz.get_mpz_t(), word.get_mpz_t());
                return WordsOf(word - i, 1)[0];
            }();
            const Words a = Residue(rng, mz, n, trial % 6);
            const Words b = Residue(rng, mz, n, (trial / 6) % 6);
            const mpz_class az = MpzOfWords(a), bz = MpzOfWords(b);
            const mpz_class product = az * bz * rInv % mz;
            const mpz_class square = az * az * rInv % mz;
            const TMontgomery mont(m.data(), n);
            Words scratch(mont.ScratchSize());
            const auto where = [&] { return ::testing::Message() << n << " words, " << trial; };

            Words r(n);
            MontgomeryMultiplyScanning(r.data(), a.data(), b.data(), m.data(), n, inv,
                                       scratch.data());
            ASSERT_TRUE(SameValue(MpzOfWords(r), product)) << where();
            MontgomerySquareScanning(r.data(), a.data(), m.data(), n, inv, scratch.data());
            ASSERT_TRUE(SameValue(MpzOfWords(r), square)) << where();
            mont.Multiply(r.data(), a.data(), b.data(), scratch.data());
            ASSERT_TRUE(SameValue(MpzOfWords(r), product)) << where();
            mont.Square(r.data(), a.data(), scratch.data());
            ASSERT_TRUE(SameValue(MpzOfWords(r), square)) << where();

            // In place: the result over either factor.
            Words x = a;
            MontgomeryMultiplyScanning(x.data(), x.data(), b.data(), m.data(), n, inv,
                                       scratch.data());
            ASSERT_TRUE(SameValue(MpzOfWords(x), product)) << where();
            x = b;
            mont.Multiply(x.data(), a.data(), x.data(), scratch.data());
            ASSERT_TRUE(SameValue(MpzOfWords(x), product)) << where();
            x = a;
            MontgomerySquareScanning(x.data(), x.data(), m.data(), n, inv, scratch.data());
            ASSERT_TRUE(SameValue(MpzOfWords(x), square)) << where();
            x = a;
            mont.Multiply(x.data(), x.data(), x.data(), scratch.data());
            ASSERT_TRUE(SameValue(MpzOfWords(x), square)) << where();
        }
    }
}

// Into Montgomery form and back: A R mod M for A longer and shorter than M,
// and the plain residue again.
TEST_P(MontgomeryKernels, ConversionsMatchGmp) {
    std::mt19937_64 rng(32);
    for (size_t n : {1, 4, 5, 16, 17}) {
        for (int trial = 0; trial < 8; ++trial) {
            const Words m = Modulus(rng, n, trial % 4);
            const mpz_class mz = MpzOfWords(m);
            Words a(1 + rng() % (2 * n + 1));
            for (auto& w : a) w = rng();
            const TMontgomery mont(m.data(), n);
            Words scratch(mont.ScratchSize()), r(n), back(n);
            mont.ToMontgomery(r.data(), a.data(), a.size());
            ASSERT_TRUE(SameValue(MpzOfWords(r), (MpzOfWords(a) << (64 * n)) % mz)) << n;
            mont.FromMontgomery(back.data(), r.data(), scratch.data());
            ASSERT_TRUE(SameValue(MpzOfWords(back), MpzOfWords(a) % mz)) << n;
        }
    }
}

}  // namespace
