// Values in normal form may be read by several threads at once (compared,
// copied, written as text or bytes, used as the operand of an operation on
// another value): none of those reads may write to them. Meaningful under
// ThreadSanitizer.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "CoreTestSupport.h"

namespace {

TEST(Concurrency, SharedNormalValuesAreOnlyRead) {
    std::vector<TLongInteger> table;
    for (int32_t p : {2, 3, 5, 7, 11, 13, 0, -9}) table.emplace_back(p);
    TLongInteger big;
    big.FromString16("-FEDCBA9876543210FEDCBA9876543210");
    table.push_back(big);

    auto reader = [&table](int Seed) {
        TLongInteger v(int32_t{Seed});
        for (int round = 0; round < 200; ++round) {
            for (const auto& p : table) {
                v.Add(p).Subtract(p).LogicalXor(p).LogicalXor(p);
                v.LogicalOr(p).LogicalAnd(p);
                (void)v.Equal(p);
                (void)v.LessThan(p);
                (void)v.GreaterThan(p);
                (void)p.IsZero();
                (void)p.ToString16();
                (void)p.ToBytes();
                TLongInteger copy(p);
                v.CopyVal(copy).Add(TLongInteger(int32_t{Seed}));
            }
        }
    };
    std::thread first(reader, 1), second(reader, 2);
    first.join();
    second.join();
    EXPECT_EQ(table.back().ToString16(), "-FEDCBA9876543210FEDCBA9876543210");
    for (const auto& p : table) EXPECT_TRUE(IsNormal(p));
}

}  // namespace
