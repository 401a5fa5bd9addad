// The carry-lookahead over lane masks against a lane-by-lane ripple: runs
// of lanes equal to the mask across the words' edges, a lane above it at
// the top of a word, carries leaving the top lane, and random masks.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "words/LaneCarries.h"

namespace {

using Words = std::vector<uint64_t>;

bool Bit(const Words& W, size_t Lane) { return (W[Lane / 64] >> (Lane % 64)) & 1; }

// One lane at a time: a carry enters after a lane above the mask, or after
// an equal lane that a carry entered.
Words RippledCarries(const Words& Above, const Words& Equal) {
    Words in(Above.size(), 0);
    bool carry = false;
    for (size_t lane = 0; lane < 64 * Above.size(); ++lane) {
        if (carry) in[lane / 64] |= uint64_t{1} << (lane % 64);
        carry = Bit(Above, lane) || (Bit(Equal, lane) && carry);
    }
    return in;
}

// Lanes [From, To) set.
Words LaneRun(size_t Size, size_t From, size_t To) {
    Words w(Size, 0);
    for (size_t lane = From; lane < To; ++lane) w[lane / 64] |= uint64_t{1} << (lane % 64);
    return w;
}

TEST(LaneCarries, MatchRipple) {
    const uint64_t all = ~uint64_t{0};
    const struct {
        Words Above, Equal;
    } cases[] = {
        {{0}, {0}},
        {{1}, {all - 1}},                    // ripples to the top lane and out
        {{uint64_t{1} << 63, 0}, {0, all}},  // above at lane 63, the next word equal
        {{uint64_t{1} << 62, 0}, {uint64_t{1} << 63, 0x0f}},  // through lane 63 into the next word
        {{1, 0, 0}, {all - 1, all, 7}},                       // across two whole words
        {LaneRun(3, 100, 101), LaneRun(3, 101, 192)},         // to the top of three words
        {{0, 0, 0}, {all, all, all}},                         // equal lanes alone carry nothing
        {{0x5555555555555555, 0x5555555555555555}, {0xaaaaaaaaaaaaaaaa, 0xaaaaaaaaaaaaaaaa}},
    };
    for (const auto& c : cases) {
        Words got(c.Above.size());
        LaneCarriesIn(got.data(), c.Above.data(), c.Equal.data(), c.Above.size());
        EXPECT_EQ(got, RippledCarries(c.Above, c.Equal)) << c.Above.size() << " words";
    }
    // Random disjoint masks, sparse and dense in equal lanes.
    std::mt19937_64 rng(64);
    for (int trial = 0; trial < 400; ++trial) {
        const size_t size = 1 + trial % 5;
        Words above(size), equal(size);
        for (size_t w = 0; w < size; ++w) {
            const uint64_t dense = rng() | rng() | (trial % 2 ? rng() : 0);
            above[w] = rng() & rng() & rng() & ~dense;
            equal[w] = dense & ~above[w];
        }
        Words got(size);
        LaneCarriesIn(got.data(), above.data(), equal.data(), size);
        EXPECT_EQ(got, RippledCarries(above, equal)) << "trial " << trial;
    }
}

}  // namespace
