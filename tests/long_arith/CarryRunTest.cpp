// The addition and subtraction runs against the plain loops of Words.h:
// every length through two passes of the unrolled loop and beyond, carry
// and borrow in both ways, operands with long runs of all-ones and zeros
// (carries that ripple through whole quads), in place and out of place.
#include <gtest/gtest.h>

#include <random>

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

}  // namespace
