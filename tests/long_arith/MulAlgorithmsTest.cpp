// Each product algorithm, one level over the others, against the schoolbook
// product and GMP, just below and above every threshold where MulBalanced
// changes algorithm; squares and all-ones operands (the largest carries)
// included; and one product of two 2^22-bit operands.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ArithTestUtil.h"
#include "WordTestUtil.h"
#include "words/WordsMul.h"
#include "words/WordsMulAlgorithms.h"

namespace {

using TAlgorithm = void (*)(uint64_t*, const uint64_t*, const uint64_t*, size_t, uint64_t*);

void NttBalanced(uint64_t* R, const uint64_t* A, const uint64_t* B, size_t N, uint64_t*) {
    MulNtt(R, A, N, B, N);
}

struct TAlgorithmCase {
    const char* Name;
    TAlgorithm Run;
    size_t MinimumSize;
};

const TAlgorithmCase Algorithms[] = {
    {"Balanced", MulBalanced, 1}, {"Karatsuba", MulKaratsuba, 2}, {"Toom3", MulToom3, 5},
    {"Toom4", MulToom4, 13},      {"Ntt", NttBalanced, 1},
};

std::vector<size_t> Sizes() {
    std::vector<size_t> sizes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 21};
    for (size_t t : {KaratsubaThreshold, Toom3Threshold, Toom4Threshold, NttThreshold}) {
        for (size_t s : {t - 1, t, t + 1, t + 2}) sizes.push_back(s);
    }
    // Sizes whose halves or thirds sit on a threshold.
    for (size_t t : {KaratsubaThreshold, Toom3Threshold, Toom4Threshold}) {
        sizes.push_back(2 * t - 1);
        sizes.push_back(3 * t - 4);
    }
    return sizes;
}

TEST(MulAlgorithms, EachAgainstSchoolbookAndGmp) {
    std::mt19937_64 rng(41);
    for (size_t n : Sizes()) {
        const Words a = RandomWords(rng, n);
        const Words b = RandomWords(rng, n);
        Words allOnes(n, ~uint64_t{0});
        Words want(2 * n);
        MulWordsBasecase(want.data(), a.data(), n, b.data(), n);
        ASSERT_TRUE(SameValue(MpzOf(want), MpzOf(a) * MpzOf(b))) << n;
        Words wantSquare(2 * n);
        MulWordsBasecase(wantSquare.data(), allOnes.data(), n, allOnes.data(), n);
        Words scratch(MulScratch(n));
        for (const TAlgorithmCase& algorithm : Algorithms) {
            if (n < algorithm.MinimumSize) continue;
            Words r(2 * n);
            algorithm.Run(r.data(), a.data(), b.data(), n, scratch.data());
            ASSERT_EQ(r, want) << algorithm.Name << " " << n;
            algorithm.Run(r.data(), allOnes.data(), allOnes.data(), n, scratch.data());
            ASSERT_EQ(r, wantSquare) << algorithm.Name << " square of all ones, " << n;
            const Words copy = allOnes;
            algorithm.Run(r.data(), allOnes.data(), copy.data(), n, scratch.data());
            ASSERT_EQ(r, wantSquare) << algorithm.Name << " all ones, " << n;
        }
    }
}

// Unbalanced lengths: MulWords cuts the longer operand into pieces below
// the transform's threshold and hands both whole to it above.
TEST(MulAlgorithms, UnbalancedMatchGmp) {
    std::mt19937_64 rng(42);
    const struct {
        size_t an, bn;
    } cases[] = {{200, 33},
                 {1000, 121},
                 {5000, 119},
                 {NttThreshold + 5, NttThreshold},
                 {3 * NttThreshold, NttThreshold - 1},
                 {4 * NttThreshold, NttThreshold + 1}};
    for (const auto& c : cases) {
        const Words a = RandomWords(rng, c.an);
        const Words b = RandomWords(rng, c.bn);
        Words r(c.an + c.bn);
        MulWords(r.data(), a.data(), c.an, b.data(), c.bn);
        ASSERT_TRUE(SameValue(MpzOf(r), MpzOf(a) * MpzOf(b))) << c.an << " x " << c.bn;
        MulNtt(r.data(), a.data(), c.an, b.data(), c.bn);
        ASSERT_TRUE(SameValue(MpzOf(r), MpzOf(a) * MpzOf(b))) << "Ntt " << c.an << " x " << c.bn;
    }
}

// Above the transform's threshold MulBalanced switches between Toom-3 and
// the transform by how well the transform's points are filled: products and
// squares through MulWords on both sides of each switch up to 11,000 words
// (where a Toom-3 level hands its thirds to the transform) against GMP.
TEST(MulAlgorithms, AtTransformSwitches) {
    std::mt19937_64 rng(44);
    std::vector<size_t> sizes;
    for (size_t n = NttThreshold + 1; n < 11000; ++n) {
        if (TransformPays(n) != TransformPays(n - 1)) {
            sizes.push_back(n - 1);
            sizes.push_back(n);
        }
    }
    ASSERT_GE(sizes.size(), 4u);  // Toom-3 just above 4,096 words, the transform below
    for (size_t n : sizes) {
        const Words a = RandomWords(rng, n);
        const Words b = RandomWords(rng, n);
        Words r(2 * n);
        MulWords(r.data(), a.data(), n, b.data(), n);
        ASSERT_TRUE(SameValue(MpzOf(r), MpzOf(a) * MpzOf(b))) << n;
        MulWords(r.data(), a.data(), n, a.data(), n);
        ASSERT_TRUE(SameValue(MpzOf(r), MpzOf(a) * MpzOf(a))) << "square " << n;
    }
}

// Two operands of 2^22 bits, random and all ones: the transform at a size
// where every coefficient is far above 2^128.
TEST(MulAlgorithms, FourMillionBitProducts) {
    std::mt19937_64 rng(43);
    const size_t n = (size_t{1} << 22) / 64;
    const Words a = RandomWords(rng, n);
    const Words b(n, ~uint64_t{0});
    Words r(2 * n);
    MulWords(r.data(), a.data(), n, b.data(), n);
    ASSERT_TRUE(SameValue(MpzOf(r), MpzOf(a) * MpzOf(b)));
    MulWords(r.data(), b.data(), n, b.data(), n);
    ASSERT_TRUE(SameValue(MpzOf(r), MpzOf(b) * MpzOf(b)));
}

}  // namespace
