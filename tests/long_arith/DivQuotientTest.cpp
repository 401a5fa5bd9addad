// The quotient-only division against GMP: the estimate of the recursion
// within its bound of the true quotient, and whole quotients around both
// thresholds (where the estimate splits, where the exact recursion does),
// in one block and several, for exact divisions (which the
// guard word sends to the exact division) and random ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "ArithTestUtil.h"
#include "WordTestUtil.h"
#include "words/WordsDiv.h"
#include "words/WordsDivQuotient.h"
#include "words/WordsDivRecursive.h"

namespace {

using DivQuotientKernels = ProcessorKernelsTest;
INSTANTIATE_TEST_SUITE_P(Kernels, DivQuotientKernels, ::testing::Values(true, false), KernelsName);

// A normalised divisor: random, all ones, or the top bit alone.
Words NormalisedDivisor(std::mt19937_64& Rng, size_t N, int Shape) {
    Words d = RandomWords(Rng, N);
    if (Shape == 1) std::fill(d.begin(), d.end(), ~uint64_t{0});
    if (Shape == 2) {
        std::fill(d.begin(), d.end(), 0);
    }
    d[N - 1] |= uint64_t{1} << 63;
    return d;
}

// Estimate minus quotient lies in [0, DivApproxErrorBound], for quotients
// of the leaves alone and of one and several levels of recursion; dividends
// random or with their top words just below the divisor (the largest
// quotient words), where a leaf may give up instead (and must, for some).
TEST(DivQuotient, EstimateWithinBound) {
    std::mt19937_64 rng(71);
    const size_t a = DivApproxThreshold, t = DivRecursiveThreshold;
    int gaveUp = 0;
    for (size_t m : {size_t{1}, size_t{8}, size_t{17}, a - 1, a, a + 1, 2 * a + 1, 4 * a + 3, t - 1,
                     t, t + 1, 2 * t + 3}) {
        for (int shape : {0, 1, 2}) {
            for (bool nearTop : {false, true}) {
                const size_t bn = m + 3;
                const Words b = NormalisedDivisor(rng, bn, shape);
                const mpz_class mb = MpzOf(b);
                mpz_class ma = MpzOf(RandomWords(rng, bn + m));
                if (nearTop) {
                    const unsigned low = static_cast<unsigned>(64 * m);
                    ma = ((mb - 1) << low) + (ma & ((mpz_class(1) << low) - 1));
                }
                Words a(bn + m, 0);
                mpz_export(a.data(), nullptr, -1, sizeof(uint64_t), 0, 0, ma.get_mpz_t());
                Words q(m), scratch(m + 1);
                const uint64_t dInv = TwoWordReciprocal(b[bn - 1], b[bn - 2]);
                const uint64_t over =
                    DivApproxRecursive(q.data(), a.data(), m, b.data(), bn, dInv, scratch.data());
                if (over == DivApproxFailed) {
                    ++gaveUp;
                    continue;
                }
                mpz_class estimate = MpzOf(q) + (mpz_class(over) << static_cast<unsigned>(64 * m));
                const mpz_class error = estimate - ma / mb;
                ASSERT_GE(error, 0) << m << " shape " << shape;
                ASSERT_LE(error, DivApproxErrorBound) << m << " shape " << shape;
            }
        }
    }
    EXPECT_GT(gaveUp, 0);
}

// Whole quotients against GMP around the thresholds and over several
// blocks: random dividends, exact multiples (guard word zero), multiples
// less one (remainder the divisor less one, where the estimate is often one
// above with a guard word of zero) and unnormalised divisors; with the
// MULX/ADX rows and the portable ones. The scratch starts as a pattern, not
// zeros, so that a dividend word the division reads but never copied shows.
TEST_P(DivQuotientKernels, QuotientsMatchGmp) {
    std::mt19937_64 rng(72);
    const size_t a = DivApproxThreshold, t = DivRecursiveThreshold, w = DivApproxMinWords;
    const struct {
        size_t dn, qn;  // divisor words, quotient words (dividend dn + qn - 1)
    } cases[] = {{2, 3},
                 {w - 1, w + 1},
                 {w, w},
                 {w, w + 1},
                 {w + 1, 2},
                 {w + 1, 3 * w},
                 {16, 2},
                 {16, 15},
                 {16, 16},
                 {16, 17},
                 {32, 33},
                 {64, 65},
                 {a - 1, a + 2},
                 {a, a - 2},
                 {a, a - 1},
                 {a, a},
                 {a + 1, a + 1},
                 {a, 3 * a + 1},
                 {3 * a, 2},
                 {t - 1, t + 4},
                 {t, t - 1},
                 {t, t},
                 {t + 1, t + 1},
                 {t, 2 * t + 1},
                 {2 * t + 1, 2 * t},
                 {t + 2, 3 * t + 5}};
    for (const auto& c : cases) {
        for (int kind = 0; kind < 4; ++kind) {
            const size_t an = c.dn + c.qn - 1;
            Words d = RandomWords(rng, c.dn);
            if (kind == 3) d[c.dn - 1] = (d[c.dn - 1] >> 11) | 1;  // shifted when normalised
            const mpz_class md = MpzOf(d);
            mpz_class ma = MpzOf(RandomWords(rng, an));
            if (kind == 1) ma -= ma % md;
            if (kind == 2) ma -= ma % md + 1;
            if (ma < md) ma = md;
            Words a(an, 0);
            mpz_export(a.data(), nullptr, -1, sizeof(uint64_t), 0, 0, ma.get_mpz_t());
            Words q(an - c.dn + 1), scratch(DivQuotientScratch(an, c.dn), 0xA5A5A5A5A5A5A5A5);
            DivQuotientWords(q.data(), a.data(), an, d.data(), c.dn, scratch.data());
            ASSERT_TRUE(SameValue(MpzOf(q), mpz_class(ma / md)))
                << c.dn << " " << c.qn << " kind " << kind;
        }
    }
}

}  // namespace
