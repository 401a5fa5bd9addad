// The base-10^19 conversions, split against plain (one word at a time) and
// GMP, around every chunk count where the split changes level; and the
// decimal text of values up to a million bits against GMP.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ArithTestUtil.h"
#include "GmpOracle.h"
#include "WordTestUtil.h"
#include "words/WordsRadix.h"

namespace {

mpz_class FromChunks(const Words& Chunks) {
    mpz_class v = 0;
    for (size_t i = Chunks.size(); i-- > 0;) {
        v *= mpz_class("10000000000000000000");
        v += mpz_class(std::to_string(Chunks[i]));
    }
    return v;
}

// Counts around the split threshold and each doubling above it.
std::vector<size_t> ChunkCounts(size_t Split) {
    std::vector<size_t> counts{1, 2, 5};
    for (size_t c = Split; c <= 16 * Split; c *= 2) {
        for (size_t d : {c - 1, c, c + 1}) counts.push_back(d);
    }
    return counts;
}

TEST(Radix, WordsToChunksSplitAndPlainMatchGmp) {
    std::mt19937_64 rng(61);
    for (size_t chunks : ChunkCounts(WordsToChunksSplit)) {
        // Words holding about that many chunks: 63 chunks per 64 words,
        // rounded both ways.
        for (size_t n : {chunks * 63 / 64, chunks * 63 / 64 + 1}) {
            if (n == 0) continue;
            const Words a = RandomWords(rng, n, false);
            const Words split = WordsToChunks(a.data(), n);
            const Words plain = WordsToChunksPlain(a.data(), n);
            ASSERT_EQ(split, plain) << n;
            ASSERT_TRUE(SameValue(FromChunks(split), MpzOf(a))) << n;
            for (size_t i = 0; i < split.size(); ++i) ASSERT_LT(split[i], RadixChunkBase) << n;
            ASSERT_TRUE(split.size() == 1 || split.back() != 0) << n;
        }
    }
}

// Splits whose top power lies around RadixNewtonThreshold, where the
// division by the power turns to its kept reciprocal (the power without
// its zero low words is about 0.69 2^L words at level L, so levels 4 to 10
// straddle it): the largest value of each chunk count (all nines, the
// largest remainders), the power itself (a zero remainder) and random
// values, each level converted more than once so the kept reciprocal is
// used again.
TEST(Radix, WordsToChunksAroundTheReciprocalThreshold) {
    std::mt19937_64 rng(64);
    const mpz_class base("10000000000000000000");
    for (unsigned level = 4; level <= 10; ++level) {
        const unsigned count = 2u << level;
        mpz_class power, largest;
        mpz_pow_ui(power.get_mpz_t(), base.get_mpz_t(), count / 2);
        largest = power * power - 1;
        const size_t words = mpz_sizeinbase(largest.get_mpz_t(), 2) / 64 + 1;
        const mpz_class values[] = {largest, power, power + 1, power * power / 3,
                                    MpzOf(RandomWords(rng, words - 1))};
        for (const mpz_class& v : values) {
            const Words a = WordsOf(v, words);
            const Words split = WordsToChunks(a.data(), words);
            ASSERT_EQ(split, WordsToChunksPlain(a.data(), words)) << level;
            ASSERT_TRUE(SameValue(FromChunks(split), v)) << level;
        }
    }
}

TEST(Radix, ChunksToWordsSplitAndPlainMatchGmp) {
    std::mt19937_64 rng(62);
    for (size_t count : ChunkCounts(ChunksToWordsSplit)) {
        Words chunks(count);
        for (size_t i = 0; i < count; ++i) {
            // All nines in some chunks (the largest digits), zeros in others.
            const uint64_t r = rng();
            chunks[i] = (r & 3) == 0 ? RadixChunkBase - 1 : ((r & 3) == 1 ? 0 : r % RadixChunkBase);
        }
        const Words split = ChunksToWords(chunks.data(), count);
        const Words plain = ChunksToWordsPlain(chunks.data(), count);
        ASSERT_EQ(split, plain) << count;
        ASSERT_TRUE(SameValue(MpzOf(split), FromChunks(chunks))) << count;
    }
}

// The plain conversion, which takes two chunks per sweep from three words
// on and one at a time below, on the values around the powers of ten where
// the chunk count changes (10^k - 1, 10^k, 10^k + 1) and around the word
// lengths 2 and 3, against GMP's digits.
TEST(Radix, WordsToChunksPlainAroundPowersOfTen) {
    std::vector<mpz_class> values;
    for (unsigned k : {1u, 18u, 19u, 20u, 37u, 38u, 39u, 57u, 76u, 95u}) {
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), 10, k);
        for (int d : {-1, 0, 1}) values.push_back(p + d);
    }
    for (unsigned bits : {64u, 128u, 192u, 256u}) {
        const mpz_class p = mpz_class(1) << bits;
        for (int d : {-1, 0, 1}) values.push_back(p + d);
    }
    for (const mpz_class& v : values) {
        Words a((mpz_sizeinbase(v.get_mpz_t(), 2) + 63) / 64);
        mpz_export(a.data(), nullptr, -1, sizeof(uint64_t), 0, 0, v.get_mpz_t());
        const Words chunks = WordsToChunksPlain(a.data(), a.size());
        ASSERT_TRUE(SameValue(FromChunks(chunks), v)) << v.get_str();
        ASSERT_TRUE(chunks.size() == 1 || chunks.back() != 0) << v.get_str();
        for (uint64_t c : chunks) ASSERT_LT(c, RadixChunkBase) << v.get_str();
    }
}

// The decimal text at large sizes, both ways, against GMP; all-nines text
// (the largest value of its length) included.
TEST(Radix, DecimalTextOfLargeValues) {
    std::mt19937_64 rng(63);
    for (int bits : {5000, 70000, 1 << 20}) {
        const mpz_class a = RandomMpz(rng, bits, true);
        const std::string text = FromMpz(a).ToString10();
        ASSERT_EQ(text, a.get_str(10)) << bits;
        TLongInteger back;
        back.FromString10(text);
        ASSERT_TRUE(SameValue(ToMpz(back), a)) << bits;
    }
    const std::string nines(20000, '9');
    TLongInteger v;
    v.FromString10(nines);
    ASSERT_TRUE(SameValue(ToMpz(v), mpz_class(nines)));
    ASSERT_EQ(v.ToString10(), nines);
}

}  // namespace
