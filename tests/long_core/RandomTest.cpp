// The process-wide generator and the random values: the ChaCha20 block
// against RFC 8439, draws in [0, 1), reseeds that never repeat draws, exact
// bit lengths, and concurrent use from several threads.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "ChaCha20.h"
#include "CoreTestSupport.h"
#include "Random.h"

namespace {

TEST(ChaCha20, BlockMatchesRfc8439Vector) {
    // RFC 8439, section 2.3.2.
    const uint32_t key[8] = {0x03020100, 0x07060504, 0x0b0a0908, 0x0f0e0d0c,
                             0x13121110, 0x17161514, 0x1b1a1918, 0x1f1e1d1c};
    const uint32_t nonce[3] = {0x09000000, 0x4a000000, 0x00000000};
    const uint32_t expected[16] = {0xe4e7f110, 0x15593bd1, 0x1fdd0f50, 0xc47120a3,
                                   0xc7f4d1c7, 0x0368c033, 0x9aaa2204, 0x4e6cd4c3,
                                   0x466482d2, 0x09aa9f07, 0x05d7c214, 0xa2028bd9,
                                   0xd19c12b5, 0xb94e16de, 0xe883d0cb, 0x4e3c50a2};
    uint32_t out[16];
    ChaCha20Block(key, 1, nonce, out);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(out[i], expected[i]) << i;
}

TEST(Random, DrawsLieInTheUnitInterval) {
    double sum = 0;
    const int count = 20000;
    for (int i = 0; i < count; ++i) {
        double u = RandomDraw();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        sum += u;
    }
    // Mean of uniform draws: 0.5 with standard deviation about 0.002 here.
    EXPECT_NEAR(sum / count, 0.5, 0.02);
}

// Reseeds in quick succession (often within one clock tick) must not
// repeat draws: the clock is mixed into the state, not put in its place.
TEST(Random, ReseedsWithinOneTickDoNotRepeat) {
    std::set<double> seen;
    for (int i = 0; i < 2000; ++i) {
        RandomReseed();
        seen.insert(RandomDraw());
    }
    EXPECT_EQ(seen.size(), 2000u);
}

TEST(Random, ValueTable) {
    TLongInteger v(int32_t{99});
    EXPECT_TRUE(v.FromRandom(0).IsZero());
    v = TLongInteger(int32_t{99});
    EXPECT_TRUE(v.FromRandom(-3).IsZero());
    EXPECT_TRUE(TLongInteger().FromRandomOdd(-1).IsZero());
    EXPECT_TRUE(TLongInteger().FromRandomEven(0).IsZero());
    EXPECT_EQ(v.FromRandom(1).ToString16(), "1");
    EXPECT_EQ(v.FromRandomOdd(1).ToString16(), "1");
    EXPECT_EQ(v.FromRandomEven(1).ToString16(), "1");
    EXPECT_EQ(v.FromRandomOdd(2).ToString16(), "3");
    EXPECT_EQ(v.FromRandomEven(2).ToString16(), "2");
    for (int32_t bits : {3, 63, 64, 65, 128, 1000}) {
        SCOPED_TRACE(bits);
        v = TLongInteger(int32_t{-5});
        v.FromRandom(bits);
        EXPECT_EQ(v.Digit(), bits);
        EXPECT_TRUE(v.Symb());
        EXPECT_TRUE(IsNormal(v));
        EXPECT_TRUE(PackingHolds(v));
        EXPECT_TRUE(v.FromRandomOdd(bits).IsOdd());
        EXPECT_EQ(v.Digit(), bits);
        EXPECT_TRUE(v.FromRandomEven(bits).IsEven());
        EXPECT_EQ(v.Digit(), bits);
        EXPECT_TRUE(PackingHolds(v));
    }
}

TEST(Random, BitsAreBalanced) {
    TLongInteger v;
    v.FromRandom(4097);
    int ones = 0;
    for (int32_t i = 0; i < 4096; ++i) ones += v.GetValue(i);
    // 4096 fair bits: mean 2048, standard deviation 32.
    EXPECT_GT(ones, 2048 - 250);
    EXPECT_LT(ones, 2048 + 250);
}

// Three threads draw values at once, as the key generation workers do;
// the lock keeps the generator consistent (checked under ThreadSanitizer)
// and every value is well formed and distinct.
TEST(Random, ConcurrentDrawsFromSeveralThreads) {
    const int perThread = 60;
    std::vector<std::vector<std::string>> results(3);
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([t, &results] {
            TLongInteger v;
            for (int i = 0; i < perThread; ++i) {
                if (t == 2) {
                    v.FromRandom(64);
                } else {
                    v.FromRandomOdd(128);
                }
                results[t].push_back(v.ToString16());
            }
        });
    }
    for (auto& thread : threads) thread.join();
    std::set<std::string> distinct;
    for (int t = 0; t < 3; ++t) {
        for (const auto& hex : results[t]) {
            TLongInteger v;
            v.FromString16(hex);
            EXPECT_EQ(v.Digit(), t == 2 ? 64 : 128);
            if (t != 2) {
                EXPECT_TRUE(v.IsOdd());
            }
            distinct.insert(hex);
        }
    }
    EXPECT_EQ(distinct.size(), 3u * perThread);
}

}  // namespace
