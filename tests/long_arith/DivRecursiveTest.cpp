// Recursive division against algorithm D (the plain division below it) and
// GMP, just below and above its threshold, in blocks and alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "ArithTestUtil.h"
#include "WordTestUtil.h"
#include "words/WordsDiv.h"
#include "words/WordsDivRecursive.h"

namespace {

// DivRemWords of every length pair against GMP; the recursion runs once
// both the divisor and the quotient reach the threshold.
TEST(DivRecursive, DivRemWordsMatchGmp) {
    std::mt19937_64 rng(51);
    const size_t t = DivRecursiveThreshold;
    const struct {
        size_t dn, qn;  // divisor words, quotient words (dividend dn + qn - 1)
    } cases[] = {{t - 1, t + 5},
                 {t, t - 1},
                 {t, t},
                 {t + 1, t + 1},
                 {t, 2 * t + 1},
                 {2 * t - 1, 2 * t},
                 {2 * t + 1, 2 * t + 1},
                 {4 * t + 3, 4 * t + 3},
                 {3 * t, 7 * t + 5},
                 {700, 700},
                 {1100, 2500}};
    for (const auto& c : cases) {
        for (int trial = 0; trial < 4; ++trial) {
            const size_t an = c.dn + c.qn - 1;
            const Words a = RandomWords(rng, an, trial != 0);
            Words d = RandomWords(rng, c.dn);
            if (trial == 3) std::fill(d.begin(), d.end() - 1, 0);  // a power of two times a word
            Words q(an - c.dn + 1), r(c.dn);
            Words scratch(DivRemScratch(an, c.dn));
            DivRemWords(q.data(), r.data(), a.data(), an, d.data(), c.dn, scratch.data());
            const mpz_class ma = MpzOf(a), md = MpzOf(d);
            ASSERT_TRUE(SameValue(MpzOf(q), mpz_class(ma / md))) << c.dn << " " << c.qn;
            ASSERT_TRUE(SameValue(MpzOf(r), mpz_class(ma % md))) << c.dn << " " << c.qn;
            DivRemWords(nullptr, r.data(), a.data(), an, d.data(), c.dn, scratch.data());
            ASSERT_TRUE(SameValue(MpzOf(r), mpz_class(ma % md))) << "remainder only " << c.dn;
        }
    }
}

// One recursive division against algorithm D on the same prepared operands,
// including dividends whose top words equal the divisor (the quotient's
// extra top word), and divisors three times the quotient's length, which
// the recursion first cuts to the quotient's length.
TEST(DivRecursive, SameAsAlgorithmD) {
    std::mt19937_64 rng(52);
    const size_t t = DivRecursiveThreshold;
    for (size_t m : {t - 1, t, t + 1, 2 * t + 3, 5 * t}) {
        for (int run = 0; run < 6; ++run) {
            const int pattern = run % 3;
            const size_t bn = m + static_cast<size_t>(pattern) * 7 + (run < 3 ? 0 : 2 * m + 5);
            Words b = RandomWords(rng, bn);
            b[bn - 1] |= uint64_t{1} << 63;
            Words a = RandomWords(rng, bn + m, false);
            if (pattern == 1) {
                std::copy(b.begin(), b.end(), a.begin() + static_cast<ptrdiff_t>(m));
            } else {
                // The top words just below B.
                std::copy(b.begin(), b.end(), a.begin() + static_cast<ptrdiff_t>(m));
                a[m] -= a[m] != 0 ? 1 : 0;
                if (pattern == 2) a[m + bn - 1] = b[bn - 1] - 1;
            }
            const uint64_t dInv = TwoWordReciprocal(b[bn - 1], b[bn - 2]);
            const mpz_class ma = MpzOf(a), mb = MpzOf(b);

            Words fast = a, q(m), scratch(m + 1);
            const uint64_t qHigh =
                DivRemRecursive(q.data(), fast.data(), m, b.data(), bn, dInv, scratch.data());
            mpz_class quotient = MpzOf(q);
            if (qHigh != 0) quotient += mpz_class(1) << static_cast<unsigned>(64 * m);
            ASSERT_TRUE(SameValue(quotient, mpz_class(ma / mb)))
                << m << " " << bn << " " << pattern;
            ASSERT_TRUE(SameValue(MpzOf(fast), mpz_class(ma % mb)))
                << m << " " << bn << " " << pattern;

            if (qHigh == 0) {
                Words plain = a, qPlain(m);
                DivRemNormalised(qPlain.data(), plain.data(), bn + m, b.data(), bn, dInv);
                ASSERT_EQ(q, qPlain) << m << " " << bn << " " << pattern;
                ASSERT_EQ(fast, plain) << m << " " << bn << " " << pattern;
            }
        }
    }
}

}  // namespace
