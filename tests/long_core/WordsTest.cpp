// The word kernels against GMP on random spans, including carries and
// borrows that run through every word, shifted-out bits, and outputs that
// coincide with an input.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "GmpOracle.h"
#include "words/Words.h"

namespace {

using WordVector = std::vector<uint64_t>;

std::string H(const mpz_class& V) { return V.get_str(16); }

mpz_class ToMpz(const WordVector& W) {
    mpz_class result;
    mpz_import(result.get_mpz_t(), W.size(), -1, sizeof(uint64_t), 0, 0, W.data());
    return result;
}

// Random words, now and then all ones or all zeros so that carries run.
WordVector RandomWords(std::mt19937_64& Rng, size_t N) {
    WordVector w(N);
    int kind = static_cast<int>(Rng() % 4);
    for (auto& word : w) word = kind == 0 ? ~uint64_t{0} : kind == 1 ? 0 : Rng();
    return w;
}

TEST(Words, MatchGmp) {
    std::mt19937_64 rng(31);
    for (int round = 0; round < 2000; ++round) {
        size_t an = 1 + rng() % 20;
        size_t bn = 1 + rng() % an;
        WordVector a = RandomWords(rng, an), b = RandomWords(rng, bn);
        mpz_class ma = ToMpz(a), mb = ToMpz(b);
        mpz_class base = mpz_class(1) << static_cast<mp_bitcnt_t>(64 * an);

        WordVector r(an);
        uint64_t carry = AddWordsUnequal(r.data(), a.data(), an, b.data(), bn);
        EXPECT_EQ(H(ToMpz(r) + carry * base), H(ma + mb));

        uint64_t borrow = SubtractWordsUnequal(r.data(), a.data(), an, b.data(), bn);
        EXPECT_EQ(borrow, ma < mb ? 1u : 0u);
        EXPECT_EQ(H(ToMpz(r)), H(borrow ? mpz_class(ma - mb + base) : mpz_class(ma - mb)));

        // In place, output on the first input.
        WordVector c = a;
        carry = AddWordsUnequal(c.data(), c.data(), an, b.data(), bn);
        EXPECT_EQ(H(ToMpz(c) + carry * base), H(ma + mb));

        unsigned bits = static_cast<unsigned>(rng() % 64);
        WordVector s = a;
        uint64_t out = ShiftWordsLeft(s.data(), s.data(), an, bits);
        mpz_class shifted = ma << bits;
        EXPECT_EQ(H(ToMpz(s)), H(shifted % base));
        EXPECT_EQ(out, mpz_class(shifted / base).get_ui());
        s = a;
        out = ShiftWordsRight(s.data(), s.data(), an, bits);
        EXPECT_EQ(H(ToMpz(s)), H(ma >> bits));
        mpz_class low = ma % (mpz_class(1) << bits);
        EXPECT_EQ(bits == 0 ? 0u : out >> (64 - bits), low.get_ui());

        WordVector e(an);
        for (size_t i = 0; i < bn; ++i) e[i] = b[i];
        int cmp = CompareWords(a.data(), e.data(), an);
        EXPECT_EQ(cmp, ma > mb ? 1 : ma < mb ? -1 : 0);
        EXPECT_EQ(BitLengthOfWords(a.data(), an),
                  ma == 0 ? 0 : static_cast<int64_t>(mpz_sizeinbase(ma.get_mpz_t(), 2)));
    }
}

TEST(Words, CarryAndBorrowInputs) {
    WordVector a{~uint64_t{0}, ~uint64_t{0}}, b{0, 0}, r(2);
    EXPECT_EQ(AddWords(r.data(), a.data(), b.data(), 2, 1), 1u);
    EXPECT_EQ(r, (WordVector{0, 0}));
    EXPECT_EQ(SubtractWords(r.data(), b.data(), b.data(), 2, 1), 1u);
    EXPECT_EQ(r, a);
    EXPECT_EQ(AddWords(r.data(), a.data(), b.data(), 0, 1), 1u);  // empty span passes the carry
}

}  // namespace
