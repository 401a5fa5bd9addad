// The addition and subtraction runs against the plain loops of Words.h:
// every length through two passes of the unrolled loop and beyond, carry
// and borrow in both ways, operands with long runs of all-ones and zeros
// (carries that ripple through whole quads), in place and out of place;
// and the pass that adds two runs and adds or subtracts a third.
#include <gtest/gtest.h>

#include <random>

#include "ArithTestUtil.h"
#include "WordTestUtil.h"
#include "words/Words.h"
#include "words/WordsCarryRun.h"

namespace {

const size_t Lengths[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 17, 31, 64};

TEST(CarryRun, EqualLengthsMatchThePlainLoops) {
    std::mt19937_64 rng(7);
    for (size_t n : Lengths) {
        for (int round = 0; round < 8; ++round) {
            const Words a = RandomWords(rng, n, false), b = RandomWords(rng, n, false);
            for (uint64_t in : {0, 1}) {
                Words want(n), got(n);
                ASSERT_EQ(AddRun(got.data(), a.data(), b.data(), n, in),
                          AddWords(want.data(), a.data(), b.data(), n, in))
                    << n;
                ASSERT_EQ(got, want) << n;
                ASSERT_EQ(SubRun(got.data(), a.data(), b.data(), n, in),
                          SubtractWords(want.data(), a.data(), b.data(), n, in))
                    << n;
                ASSERT_EQ(got, want) << n;
                Words inPlace = a;
                SubRun(inPlace.data(), inPlace.data(), b.data(), n, in);
                ASSERT_EQ(inPlace, want) << n;
            }
        }
    }
}

TEST(CarryRun, UnequalLengthsMatchThePlainLoops) {
    std::mt19937_64 rng(8);
    for (size_t an : Lengths) {
        for (size_t bn : Lengths) {
            if (bn > an) continue;
            for (int round = 0; round < 4; ++round) {
                const Words a = RandomWords(rng, an, false), b = RandomWords(rng, bn, false);
                Words want(an), got(an);
                ASSERT_EQ(AddRunUnequal(got.data(), a.data(), an, b.data(), bn),
                          AddWordsUnequal(want.data(), a.data(), an, b.data(), bn));
                ASSERT_EQ(got, want) << an << ' ' << bn;
                Words inPlace = a;
                AddRunUnequal(inPlace.data(), inPlace.data(), an, b.data(), bn);
                ASSERT_EQ(inPlace, want) << an << ' ' << bn;
                ASSERT_EQ(SubRunUnequal(got.data(), a.data(), an, b.data(), bn),
                          SubtractWordsUnequal(want.data(), a.data(), an, b.data(), bn));
                ASSERT_EQ(got, want) << an << ' ' << bn;
                inPlace = a;
                SubRunUnequal(inPlace.data(), inPlace.data(), an, b.data(), bn);
                ASSERT_EQ(inPlace, want) << an << ' ' << bn;
            }
        }
    }
}

// The two-chain pass against two passes of the plain loops, in both kernel
// forms: both carries in both ways, adding and subtracting, a run split in
// two calls (the carries handed on), in place over X and over Y.
using CarryRunPair = ProcessorKernelsTest;
INSTANTIATE_TEST_SUITE_P(Kernels, CarryRunPair, ::testing::Values(true, false), KernelsName);

TEST_P(CarryRunPair, PlusMinusMatchesThePlainLoops) {
    std::mt19937_64 rng(9);
    for (size_t n : Lengths) {
        for (int round = 0; round < 6; ++round) {
            const Words x = RandomWords(rng, n, false), y = RandomWords(rng, n, false);
            const Words z = round == 0 ? Words(n, ~uint64_t{0}) : RandomWords(rng, n, false);
            for (bool subtract : {false, true}) {
                for (uint64_t xyIn : {0, 1}) {
                    for (uint64_t zIn : {0, 1}) {
                        Words want(n);
                        const uint64_t wantXY = AddWords(want.data(), x.data(), y.data(), n, xyIn);
                        const uint64_t wantZ =
                            subtract ? SubtractWords(want.data(), want.data(), z.data(), n, zIn)
                                     : AddWords(want.data(), want.data(), z.data(), n, zIn);
                        Words got(n);
                        uint64_t xy = xyIn, zc = zIn;
                        AddRunPlusMinus(got.data(), x.data(), y.data(), z.data(), n, subtract, xy,
                                        zc);
                        ASSERT_EQ(got, want) << n << (subtract ? " minus" : " plus");
                        ASSERT_EQ(xy, wantXY) << n;
                        ASSERT_EQ(zc, wantZ) << n;
                        // Split at every fifth word, in place over X, then over Y.
                        const size_t cut = n / 5;
                        Words overX = x, overY = y;
                        xy = xyIn;
                        zc = zIn;
                        AddRunPlusMinus(overX.data(), overX.data(), y.data(), z.data(), cut,
                                        subtract, xy, zc);
                        AddRunPlusMinus(overX.data() + cut, overX.data() + cut, y.data() + cut,
                                        z.data() + cut, n - cut, subtract, xy, zc);
                        ASSERT_EQ(overX, want) << n << " split at " << cut;
                        ASSERT_EQ(xy, wantXY) << n;
                        ASSERT_EQ(zc, wantZ) << n;
                        xy = xyIn;
                        zc = zIn;
                        AddRunPlusMinus(overY.data(), x.data(), overY.data(), z.data(), n, subtract,
                                        xy, zc);
                        ASSERT_EQ(overY, want) << n << " over Y";
                    }
                }
            }
        }
    }
}

}  // namespace
