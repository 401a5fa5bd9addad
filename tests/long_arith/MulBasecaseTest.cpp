// The schoolbook product in both its forms: the MULX/ADX kernel (blocks of
// eight words through the register window, the first set into the product
// and the others added to it, the words left over as rows, rows alone
// below eight words) and the portable rows. Every shape at the edges of those choices, random and
// all ones, against a slow column-by-column reference and GMP.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ArithTestUtil.h"
#include "WordTestUtil.h"
#include "words/WordsMul.h"

namespace {

using MulBasecase = ProcessorKernelsTest;
INSTANTIATE_TEST_SUITE_P(Kernels, MulBasecase, ::testing::Values(true, false), KernelsName);

// R := A B one word product at a time, each added in at its column with the
// carry walked up by hand.
Words ReferenceProduct(const Words& A, const Words& B) {
    Words r(A.size() + B.size(), 0);
    for (size_t i = 0; i < A.size(); ++i) {
        for (size_t j = 0; j < B.size(); ++j) {
            const TDoubleWord p = static_cast<TDoubleWord>(A[i]) * B[j];
            uint64_t add[2] = {static_cast<uint64_t>(p), static_cast<uint64_t>(p >> 64)};
            uint64_t carry = 0;
            for (size_t k = i + j; k < r.size(); ++k) {
                const uint64_t term = (k - i - j < 2 ? add[k - i - j] : 0);
                const TDoubleWord s = static_cast<TDoubleWord>(r[k]) + term + carry;
                r[k] = static_cast<uint64_t>(s);
                carry = static_cast<uint64_t>(s >> 64);
                if (carry == 0 && k - i - j >= 1) break;
            }
        }
    }
    return r;
}

TEST_P(MulBasecase, EveryShapeAtTheBlockEdges) {
    std::mt19937_64 rng(61);
    // One word, below, at and above one, two and three blocks of eight, the
    // sizes Karatsuba hands down, and long runs for the window to walk.
    const size_t sizes[] = {1,  2,  5,  7,  8,  9,  13, 15, 16, 17,
                            23, 24, 25, 31, 32, 33, 63, 64, 65, 70};
    for (size_t an : sizes) {
        for (size_t bn : sizes) {
            for (bool allOnes : {false, true}) {
                Words a = RandomWords(rng, an), b = RandomWords(rng, bn);
                if (allOnes) {
                    a.assign(an, ~uint64_t{0});
                    b.assign(bn, ~uint64_t{0});
                }
                const Words want = ReferenceProduct(a, b);
                ASSERT_TRUE(SameValue(MpzOf(want), MpzOf(a) * MpzOf(b))) << an << " x " << bn;
                Words r(an + bn, 0x5A5A5A5A5A5A5A5Au);  // every word must be written
                MulWordsBasecase(r.data(), a.data(), an, b.data(), bn);
                ASSERT_EQ(r, want) << an << " x " << bn << (allOnes ? ", all ones" : "");
            }
        }
    }
}

}  // namespace
