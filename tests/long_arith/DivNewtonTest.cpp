// Division by a Newton reciprocal against GMP: the reciprocal itself at and
// around the size where it stops dividing directly, and whole divisions by
// prepared divisors of one and several Newton steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "ArithTestUtil.h"
#include "WordTestUtil.h"
#include "words/WordsDiv.h"
#include "words/WordsDivNewton.h"

namespace {

// The divisor shapes where rounding goes wrong first: random, the least and
// the greatest normalised values, and a top word alone.
enum class EShape { Random, TopBitOnly, AllOnes, TopWordOnly, RandomTopBitClear };

Words Divisor(std::mt19937_64& Rng, size_t N, EShape Shape) {
    Words d = RandomWords(Rng, N);
    switch (Shape) {
        case EShape::Random:
            d[N - 1] |= uint64_t{1} << 63;
            break;
        case EShape::TopBitOnly:
            std::fill(d.begin(), d.end(), 0);
            d[N - 1] = uint64_t{1} << 63;
            break;
        case EShape::AllOnes:
            std::fill(d.begin(), d.end(), ~uint64_t{0});
            break;
        case EShape::TopWordOnly:
            std::fill(d.begin(), d.end() - 1, 0);
            d[N - 1] |= uint64_t{1} << 63;
            break;
        case EShape::RandomTopBitClear:
            d[N - 1] = (d[N - 1] >> 9) | 1;
            break;
    }
    return d;
}

constexpr EShape AllShapes[] = {EShape::Random, EShape::TopBitOnly, EShape::AllOnes,
                                EShape::TopWordOnly, EShape::RandomTopBitClear};

// X is floor((2^(128 N) - 1) / D) or one less, for sizes from the direct
// division through one and several Newton steps (65 words is the first
// step, 129 and 131 two).
TEST(DivNewton, ReciprocalWithinOneOfExact) {
    std::mt19937_64 rng(61);
    for (size_t n : {2, 3, 64, 65, 66, 129, 131, 260, 517}) {
        for (EShape shape : AllShapes) {
            if (shape == EShape::RandomTopBitClear) continue;  // the reciprocal wants it set
            const Words d = Divisor(rng, n, shape);
            Words x(n + 1);
            ReciprocalWords(x.data(), d.data(), n);
            const mpz_class md = MpzOf(d), mx = MpzOf(x);
            const mpz_class exact = ((mpz_class(1) << static_cast<unsigned>(128 * n)) - 1) / md;
            ASSERT_TRUE(mx == exact || mx + 1 == exact)
                << n << " words, shape " << static_cast<int>(shape);
            ASSERT_EQ(x[n], 1u) << n;
        }
    }
}

// Whole divisions by a prepared divisor against GMP, with quotients of less
// than a block (the recursive path), one block and a word, and several
// blocks; every divisor shape, dividends random or with their top words just
// below the divisor (the largest quotient digits).
TEST(DivNewton, DividendsNearTheDivisorMatchGmp) {
    std::mt19937_64 rng(62);
    const struct {
        size_t dn, qn;  // divisor words, quotient words (dividend dn + qn - 1)
    } cases[] = {{65, 64}, {65, 66}, {131, 131}, {131, 132}, {517, 3 * 517 + 7}};
    for (const auto& c : cases) {
        for (EShape shape : AllShapes) {
            for (bool topBelowDivisor : {false, true}) {
                const size_t an = c.dn + c.qn - 1;
                const Words d = Divisor(rng, c.dn, shape);
                Words a = RandomWords(rng, an);
                if (topBelowDivisor) {
                    std::copy(d.begin(), d.end(), a.end() - static_cast<ptrdiff_t>(c.dn));
                    a[an - c.dn] -= 1;
                    if (a[an - c.dn] == ~uint64_t{0}) a[an - 1] -= 1;  // d's low word was zero
                }
                const TReciprocalDivisor prepared(d.data(), c.dn);
                Words q(an - c.dn + 1), r(c.dn);
                DivRemPrepared(q.data(), r.data(), a.data(), an, prepared);
                const mpz_class ma = MpzOf(a), md = MpzOf(d);
                ASSERT_TRUE(SameValue(MpzOf(q), mpz_class(ma / md)))
                    << c.dn << " " << c.qn << " shape " << static_cast<int>(shape);
                ASSERT_TRUE(SameValue(MpzOf(r), mpz_class(ma % md)))
                    << c.dn << " " << c.qn << " shape " << static_cast<int>(shape);
            }
        }
    }
}

// A divisor prepared once serves many dividends of different lengths, below
// the threshold too (the prepared form works at any size).
TEST(DivNewton, PreparedDivisorMatchesGmp) {
    std::mt19937_64 rng(63);
    for (size_t dn : {2, 70, 300}) {
        for (EShape shape : AllShapes) {
            const Words d = Divisor(rng, dn, shape);
            const TReciprocalDivisor prepared(d.data(), dn);
            const mpz_class md = MpzOf(d);
            for (size_t an : {dn, dn + 1, 2 * dn - 1, 2 * dn, 2 * dn + 1, 5 * dn + 3}) {
                const Words a = RandomWords(rng, an);
                Words q(an - dn + 1), r(dn);
                DivRemPrepared(q.data(), r.data(), a.data(), an, prepared);
                const mpz_class ma = MpzOf(a);
                ASSERT_TRUE(SameValue(MpzOf(q), mpz_class(ma / md))) << dn << " " << an;
                ASSERT_TRUE(SameValue(MpzOf(r), mpz_class(ma % md))) << dn << " " << an;
                DivRemPrepared(nullptr, r.data(), a.data(), an, prepared);
                ASSERT_TRUE(SameValue(MpzOf(r), mpz_class(ma % md))) << "remainder only " << dn;
            }
        }
    }
}

}  // namespace
