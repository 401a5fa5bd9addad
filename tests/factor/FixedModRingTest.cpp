// The fixed-size Montgomery ring against GMP at each size it is built for
// (1 to 4 words): products, sums, differences, powers and the forms of
// words, on moduli at the edges of their size (top word 1, top word all
// ones, the largest odd value) and on operands at the edges of the residues.
#include <gtest/gtest.h>

#include <random>

#include "FactorTestSupport.h"
#include "FixedModRing.h"

namespace {

template <size_t W>
mpz_class OfElem(const typename TFixedModRing<W>::TElem& A) {
    return MpzOfWords(std::vector<uint64_t>(A.begin(), A.end()));
}

template <size_t W>
typename TFixedModRing<W>::TElem ElemOf(const mpz_class& V) {
    const std::vector<uint64_t> w = WordsOf(V, W);
    typename TFixedModRing<W>::TElem r{};
    for (size_t i = 0; i < W; ++i) r[i] = w[i];
    return r;
}

// Odd moduli of exactly W words: random ones, and the edges of the size.
std::vector<mpz_class> Moduli(size_t W, std::mt19937_64& Rng) {
    const int bits = static_cast<int>(64 * W);
    std::vector<mpz_class> out;
    out.push_back(W == 1 ? mpz_class(3) : (mpz_class(1) << (bits - 64)) + 1);  // top word 1
    out.push_back((mpz_class(1) << bits) - 1);                                 // largest odd
    out.push_back((mpz_class(1) << bits) - 3);
    if (W > 1) out.push_back((mpz_class(1) << (bits - 1)) + (mpz_class(1) << (bits - 65)) + 1);
    for (int i = 0; i < 6; ++i) out.push_back(RandomMpz(Rng, bits - (i % 3) * 20) | 1);
    return out;
}

template <size_t W>
void CheckSize() {
    std::mt19937_64 rng(31 + W);
    for (const mpz_class& n : Moduli(W, rng)) {
        SCOPED_TRACE(testing::Message() << W << " words, N = " << n.get_str(16));
        ASSERT_EQ((mpz_sizeinbase(n.get_mpz_t(), 2) + 63) / 64, W);
        const TFixedModRing<W> ring(FromMpz(n));
        const mpz_class r = (mpz_class(1) << (64 * W)) % n;
        mpz_class rInverse;
        ASSERT_NE(mpz_invert(rInverse.get_mpz_t(), r.get_mpz_t(), n.get_mpz_t()), 0);
        EXPECT_EQ(OfElem<W>(ring.One()), r);
        std::vector<mpz_class> values = {0, 1, 2, n - 1, n - 2, (n - 1) / 2, (n + 1) / 2};
        for (int i = 0; i < 10; ++i) values.push_back(RandomMpz(rng, static_cast<int>(64 * W)) % n);
        for (const mpz_class& a : values) {
            for (const mpz_class& b : values) {
                typename TFixedModRing<W>::TElem out;
                ring.Mul(out, ElemOf<W>(a), ElemOf<W>(b));
                EXPECT_EQ(OfElem<W>(out), a * b * rInverse % n) << a << " * " << b;
                ring.Add(out, ElemOf<W>(a), ElemOf<W>(b));
                EXPECT_EQ(OfElem<W>(out), (a + b) % n) << a << " + " << b;
                ring.Sub(out, ElemOf<W>(a), ElemOf<W>(b));
                EXPECT_EQ(OfElem<W>(out), ((a - b) % n + n) % n) << a << " - " << b;
            }
            // The same product with the result in an operand's place.
            typename TFixedModRing<W>::TElem inPlace = ElemOf<W>(a);
            ring.Sqr(inPlace, inPlace);
            EXPECT_EQ(OfElem<W>(inPlace), a * a * rInverse % n);
            EXPECT_EQ(ToMpz(ring.To(ElemOf<W>(a))), a * rInverse % n);
            EXPECT_EQ(ToMpz(ring.Gcd(ElemOf<W>(a))), gcd(a, n));
        }
        for (uint64_t w : {uint64_t{0}, uint64_t{1}, uint64_t{3}, uint64_t{0xffffffffffffffff}}) {
            const mpz_class wm(std::to_string(w));
            EXPECT_EQ(OfElem<W>(ring.FromWord(w)), wm * r % n) << w;
            for (uint64_t e : {uint64_t{0}, uint64_t{1}, uint64_t{2}, uint64_t{65537},
                               uint64_t{0xfedcba9876543211}}) {
                typename TFixedModRing<W>::TElem p;
                ring.PowWord(p, ring.FromWord(w), e);
                mpz_class want;
                const mpz_class em(std::to_string(e));
                mpz_powm(want.get_mpz_t(), wm.get_mpz_t(), em.get_mpz_t(), n.get_mpz_t());
                EXPECT_EQ(ToMpz(ring.To(p)), want) << w << " ^ " << e;
            }
        }
    }
}

TEST(FixedModRing, OneWord) { CheckSize<1>(); }
TEST(FixedModRing, TwoWords) { CheckSize<2>(); }
TEST(FixedModRing, ThreeWords) { CheckSize<3>(); }
TEST(FixedModRing, FourWords) { CheckSize<4>(); }

}  // namespace
