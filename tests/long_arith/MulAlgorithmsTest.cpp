// Each product algorithm, one level over the others, against the schoolbook
// product and GMP, just below and above every threshold where MulBalanced
// changes algorithm; squares and all-ones operands (the largest carries)
// included; and one product of two 2^22-bit operands. Each test runs with
// every kernel (the IFMA transform), with the IFMA kernels off (the 64-bit
// transform, MULX/ADX rows) and with the portable loops alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "ArithTestUtil.h"
#include "WordTestUtil.h"
#include "words/ProcessorKernels.h"
#include "words/WordsMul.h"
#include "words/WordsMulAlgorithms.h"

namespace {

enum class TKernels { All, NoIfma, Portable };

class MulAlgorithms : public ::testing::TestWithParam<TKernels> {
protected:
    void SetUp() override {
        EnableProcessorKernels(GetParam() != TKernels::Portable);
        EnableIfmaKernels(GetParam() == TKernels::All);
    }
    void TearDown() override {
        EnableProcessorKernels(true);
        EnableIfmaKernels(true);
    }
};

std::string KernelsName(const ::testing::TestParamInfo<TKernels>& Info) {
    static const char* const names[] = {"All", "NoIfma", "Portable"};
    return names[static_cast<int>(Info.param)];
}

INSTANTIATE_TEST_SUITE_P(Kernels, MulAlgorithms,
                         ::testing::Values(TKernels::All, TKernels::NoIfma, TKernels::Portable),
                         KernelsName);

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
    for (size_t t : {KaratsubaThreshold, KaratsubaSquareThreshold, Toom3Threshold, Toom4Threshold,
                     NttIfmaThreshold, NttThreshold}) {
        for (size_t s : {t - 1, t, t + 1, t + 2}) sizes.push_back(s);
    }
    // Sizes whose halves or thirds sit on a threshold.
    for (size_t t :
         {KaratsubaThreshold, KaratsubaSquareThreshold, Toom3Threshold, Toom4Threshold}) {
        sizes.push_back(2 * t - 1);
        sizes.push_back(3 * t - 4);
    }
    return sizes;
}

TEST_P(MulAlgorithms, EachAgainstSchoolbookAndGmp) {
    std::mt19937_64 rng(41);
    for (size_t n : Sizes()) {
        const Words a = RandomWords(rng, n);
        const Words b = RandomWords(rng, n);
        Words allOnes(n, ~uint64_t{0});
        Words want(2 * n);
        MulWordsBasecase(want.data(), a.data(), n, b.data(), n);
        ASSERT_TRUE(SameValue(MpzOf(want), MpzOf(a) * MpzOf(b))) << n;
        Words wantSquare(2 * n), wantRandomSquare(2 * n);
        MulWordsBasecase(wantSquare.data(), allOnes.data(), n, allOnes.data(), n);
        MulWordsBasecase(wantRandomSquare.data(), a.data(), n, a.data(), n);
        Words scratch(MulScratch(n));
        for (const TAlgorithmCase& algorithm : Algorithms) {
            if (n < algorithm.MinimumSize) continue;
            Words r(2 * n);
            algorithm.Run(r.data(), a.data(), b.data(), n, scratch.data());
            ASSERT_EQ(r, want) << algorithm.Name << " " << n;
            algorithm.Run(r.data(), allOnes.data(), allOnes.data(), n, scratch.data());
            ASSERT_EQ(r, wantSquare) << algorithm.Name << " square of all ones, " << n;
            algorithm.Run(r.data(), a.data(), a.data(), n, scratch.data());
            ASSERT_EQ(r, wantRandomSquare) << algorithm.Name << " square, " << n;
            const Words copy = allOnes;
            algorithm.Run(r.data(), allOnes.data(), copy.data(), n, scratch.data());
            ASSERT_EQ(r, wantSquare) << algorithm.Name << " all ones, " << n;
        }
    }
}

// Unbalanced lengths: MulWords cuts the longer operand into pieces below
// the transform's threshold and hands both whole to it above.
TEST_P(MulAlgorithms, UnbalancedMatchGmp) {
    std::mt19937_64 rng(42);
    const struct {
        size_t an, bn;
    } cases[] = {{200, 33},
                 {1000, 121},
                 {5000, 119},
                 {NttIfmaThreshold + 5, NttIfmaThreshold},
                 {3 * NttIfmaThreshold, NttIfmaThreshold - 1},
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
// The IFMA transform fills well sooner: it switches just above 256 and 512
// words.
TEST_P(MulAlgorithms, AtTransformSwitches) {
    std::mt19937_64 rng(44);
    std::vector<size_t> sizes;
    for (size_t n = TransformThreshold() + 1; n < 11000; ++n) {
        if (TransformPays(n) != TransformPays(n - 1)) {
            sizes.push_back(n - 1);
            sizes.push_back(n);
        }
    }
    ASSERT_GE(sizes.size(), 2u);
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
TEST_P(MulAlgorithms, FourMillionBitProducts) {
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

// The IFMA transform at its largest length, 2^21 points: the square of
// 2^k - 1 for k = 2^26 (2^20 all-ones words) has coefficients near 2^148,
// just below the three 50-bit primes' product; it is 2^2k - 2^(k+1) + 1.
// Only where the IFMA kernels run.
TEST_P(MulAlgorithms, LargestIfmaTransform) {
    if (!HasIfma()) GTEST_SKIP() << "no IFMA kernels";
    const size_t n = size_t{1} << 20;
    const Words a(n, ~uint64_t{0});
    Words want(2 * n, 0);
    want[0] = 1;
    want[n] = ~uint64_t{1};
    std::fill(want.begin() + static_cast<std::ptrdiff_t>(n) + 1, want.end(), ~uint64_t{0});
    Words r(2 * n);
    MulNtt(r.data(), a.data(), n, a.data(), n);
    ASSERT_EQ(r, want);
}

}  // namespace
