// The value model: construction, normal form, comparison rules (including
// the non-normal stored forms), sign operations and bit access.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "CoreTestSupport.h"

namespace {

using Bits = std::vector<bool>;

struct FormCase {
    const char* Name;
    TLongInteger Value;
    bool Symb;
    Bits Expected;
};

TEST(Value, ConstructionGivesExactNormalForms) {
    const FormCase cases[] = {
        {"default", TLongInteger(), true, {false}},
        {"int64 0", TLongInteger(int64_t{0}), true, {false}},
        {"int32 0", TLongInteger(int32_t{0}), true, {false}},
        {"uint32 0", TLongInteger(uint32_t{0}), true, {false}},
        {"uint16 0", TLongInteger(uint16_t{0}), true, {false}},
        {"uint8 0", TLongInteger(uint8_t{0}), true, {false}},
        {"1", TLongInteger(int32_t{1}), true, {true}},
        {"2", TLongInteger(int32_t{2}), true, {false, true}},
        {"uint8 255", TLongInteger(uint8_t{255}), true, Bits(8, true)},
        {"int32 -1", TLongInteger(int32_t{-1}), false, {true}},
        {"uint32 max", TLongInteger(UINT32_MAX), true, Bits(32, true)},
        {"uint16 max", TLongInteger(uint16_t{65535}), true, Bits(16, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Value.Symb(), c.Symb);
        EXPECT_EQ(ToRef(c.Value).Bits, c.Expected);
        EXPECT_TRUE(PackingHolds(c.Value));
    }
}

TEST(Value, MostNegativeValuesConvertExactly) {
    Bits top32(32, false);
    top32[31] = true;
    Bits top64(64, false);
    top64[63] = true;
    TLongInteger a(INT32_MIN);
    EXPECT_FALSE(a.Symb());
    EXPECT_EQ(ToRef(a).Bits, top32);
    TLongInteger b;
    b.FromInteger(INT64_MIN);
    EXPECT_FALSE(b.Symb());
    EXPECT_EQ(ToRef(b).Bits, top64);
    EXPECT_EQ(b.ToString16(), "-8000000000000000");
    EXPECT_EQ(TLongInteger(INT64_MAX).ToString16(), "7FFFFFFFFFFFFFFF");
}

TEST(Value, FromIntegerOverwritesALongerValue) {
    TLongInteger v;
    v.FromString16("123456789ABCDEF0123456789ABCDEF");
    v.FromInteger(uint8_t{5});
    EXPECT_EQ(v.Digit(), 3);
    EXPECT_TRUE(PackingHolds(v));
    v.FromInteger(int32_t{0});
    EXPECT_TRUE(v.IsZero());
    EXPECT_EQ(v.Digit(), 1);
}

TEST(Value, ZeroPredicates) {
    TLongInteger z;
    EXPECT_EQ(z.Digit(), 1);
    EXPECT_TRUE(z.IsZero());
    EXPECT_TRUE(z.IsEven());
    EXPECT_FALSE(z.IsOdd());
    TLongInteger m3(int32_t{-3});
    EXPECT_TRUE(m3.IsOdd());
    EXPECT_FALSE(m3.IsEven());
    TLongInteger six(int32_t{6});
    EXPECT_FALSE(six.GetValue(0));
    EXPECT_TRUE(six.GetValue(2));
    EXPECT_FALSE(six.GetValue(3));   // beyond the stored bits
    EXPECT_FALSE(six.GetValue(-1));  // an index no caller passes
}

TEST(Value, EmptyArrayIsNeitherEvenNorOddAndNormalisesToZero) {
    TLongInteger e = TLongInteger::FromRawBits(false, {});
    EXPECT_EQ(e.Digit(), 0);
    EXPECT_FALSE(e.IsEven());
    EXPECT_FALSE(e.IsOdd());
    EXPECT_EQ(e.ToString16(), "0");
    EXPECT_EQ(e.ToString2(), "0");
    EXPECT_EQ(e.ToBytes(), std::vector<uint8_t>{0});
    EXPECT_TRUE(e.IsZero());
    EXPECT_EQ(e.Digit(), 1);
    EXPECT_TRUE(e.Symb());
}

TEST(Value, NegativeZeroIsZeroAfterIsZero) {
    TLongInteger v = TLongInteger::FromRawBits(false, {false, false, false});
    EXPECT_TRUE(v.IsZero());
    EXPECT_TRUE(v.Symb());
    EXPECT_EQ(v.Digit(), 1);
}

TEST(Value, SignOperations) {
    TLongInteger v(int32_t{-5});
    v.AbsoluteVal();
    EXPECT_EQ(v.ToString16(), "5");
    TLongInteger w(int32_t{-5});
    w.Positive();
    EXPECT_EQ(w.ToString16(), "-5");
    TLongInteger z;
    z.Negative();
    EXPECT_TRUE(z.Symb());
    EXPECT_EQ(z.Digit(), 1);
    TLongInteger big;
    big.FromString16("-1234567890ABCDEF1234");
    big.Negative().Negative();
    EXPECT_EQ(big.ToString16(), "-1234567890ABCDEF1234");
    // AbsoluteVal and Positive keep a non-normal form; Negative normalises.
    TLongInteger nn = TLongInteger::FromRawBits(false, {true, false, false});
    nn.AbsoluteVal();
    EXPECT_EQ(nn.Digit(), 3);
    EXPECT_TRUE(nn.Symb());
    nn.Negative();
    EXPECT_EQ(nn.Digit(), 1);
    EXPECT_FALSE(nn.Symb());
}

TEST(Value, CopiesKeepTheStoredForm) {
    TLongInteger nn = TLongInteger::FromRawBits(false, {true, false, true, false, false});
    TLongInteger copy(nn);
    EXPECT_EQ(ToRef(copy), ToRef(nn));
    TLongInteger target(int32_t{77});
    target.CopyVal(nn);
    EXPECT_EQ(ToRef(target), ToRef(nn));
    target.CopyVal(target);
    EXPECT_EQ(ToRef(target), ToRef(nn));
    TLongInteger assigned;
    assigned = nn;
    EXPECT_EQ(ToRef(assigned), ToRef(nn));
    TLongInteger moved(std::move(assigned));
    EXPECT_EQ(ToRef(moved), ToRef(nn));
    EXPECT_TRUE(PackingHolds(assigned));  // moved-from stays usable
    EXPECT_TRUE(assigned.IsZero());
    // Independent storage: changing the copy leaves the original alone.
    copy.Add(TLongInteger(int32_t{1}));
    EXPECT_EQ(nn.Digit(), 5);
}

struct CompareCase {
    const char* Name;
    TLongInteger A;
    TLongInteger B;
    bool Equal, Less, Greater;
};

TEST(Value, ComparisonTable) {
    auto raw = [](bool symb, Bits bits) { return TLongInteger::FromRawBits(symb, bits); };
    const CompareCase cases[] = {
        {"-5 vs 5", TLongInteger(int32_t{-5}), TLongInteger(int32_t{5}), true, true, false},
        {"5 vs -5", TLongInteger(int32_t{5}), TLongInteger(int32_t{-5}), true, false, true},
        {"-7 vs -5", TLongInteger(int32_t{-7}), TLongInteger(int32_t{-5}), false, true, false},
        {"-5 vs -7", TLongInteger(int32_t{-5}), TLongInteger(int32_t{-7}), false, false, true},
        {"5 vs 5", TLongInteger(int32_t{5}), TLongInteger(int32_t{5}), true, false, false},
        {"4 vs 5", TLongInteger(int32_t{4}), TLongInteger(int32_t{5}), false, true, false},
        {"0 vs 0", TLongInteger(), TLongInteger(), true, false, false},
        // Stored counts differ: Equal says false without looking further.
        {"5 with leading zeros vs 5", raw(true, {1, 0, 1, 0, 0}), TLongInteger(int32_t{5}), false,
         false, false},
        // Negative zero is decided by its sign flag before normalising.
        {"-0 vs 0", raw(false, {0}), TLongInteger(), true, true, false},
        {"0 vs -0", TLongInteger(), raw(false, {0}), true, false, true},
        {"-0 vs -3", raw(false, {0}), TLongInteger(int32_t{-3}), false, false, true},
        {"empty vs 0", raw(true, {}), TLongInteger(), false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TLongInteger a = c.A, b = c.B;
        EXPECT_EQ(a.Equal(b), c.Equal);
        a = c.A, b = c.B;
        EXPECT_EQ(a.LessThan(b), c.Less);
        a = c.A, b = c.B;
        EXPECT_EQ(a.GreaterThan(b), c.Greater);
    }
}

TEST(Value, ComparisonNormalisesBothOperands) {
    TLongInteger padded = TLongInteger::FromRawBits(true, {1, 0, 1, 0, 0});
    TLongInteger five(int32_t{5});
    EXPECT_FALSE(padded.LessThan(five));
    EXPECT_EQ(padded.Digit(), 3);
    TLongInteger padded2 = TLongInteger::FromRawBits(true, {1, 0, 1, 0, 0});
    EXPECT_FALSE(five.GreaterThan(padded2));
    EXPECT_EQ(padded2.Digit(), 3);
    // Equal with differing stored counts leaves both as they were.
    TLongInteger padded3 = TLongInteger::FromRawBits(true, {1, 0, 1, 0, 0});
    EXPECT_FALSE(padded3.Equal(five));
    EXPECT_EQ(padded3.Digit(), 5);
}

TEST(Value, WordsAndFromWords) {
    TLongInteger v = TLongInteger::FromRawBits(false, Bits(130, false));
    auto w = v.Words();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0], 0u);
    EXPECT_TRUE(v.Symb());
    const uint64_t words[] = {5, 0, 0};
    v.FromWords(words, false);
    EXPECT_EQ(v.ToString16(), "-5");
    EXPECT_EQ(v.Digit(), 3);
    v.FromWords({}, false);
    EXPECT_TRUE(v.IsZero());
    EXPECT_TRUE(v.Symb());
    // From its own words.
    v.FromString16("1FFFFFFFFFFFFFFFF");
    v.FromWords(v.Words().subspan(1), true);
    EXPECT_EQ(v.ToString16(), "1");
}

// Every comparison and sign operation on random stored forms, normal or
// not, against the plain model: result and the resulting stored forms.
TEST(Value, MatchesReferenceOnRandomForms) {
    std::mt19937_64 rng(11);
    for (int round = 0; round < 3000; ++round) {
        int maxBits = round % 3 == 0 ? 300 : 70;
        TRefLong ra = RandomRef(rng, maxBits, true);
        TRefLong rb = (round % 5 == 0) ? ra : RandomRef(rng, maxBits, true);
        for (int op = 0; op < 7; ++op) {
            TRefLong ea = ra, eb = rb;
            TLongInteger a = FromRef(ra), b = FromRef(rb);
            bool got = false, expected = false;
            switch (op) {
                case 0:
                    got = a.Equal(b), expected = Ref::Equal(ea, eb);
                    break;
                case 1:
                    got = a.LessThan(b), expected = Ref::LessThan(ea, eb);
                    break;
                case 2:
                    got = a.GreaterThan(b), expected = Ref::GreaterThan(ea, eb);
                    break;
                case 3:
                    got = a.IsZero(), expected = Ref::IsZero(ea);
                    break;
                case 4:
                    a.Negative(), Ref::Negative(ea);
                    break;
                case 5:
                    got = a.IsOdd(), expected = !ea.Bits.empty() && ea.Bits[0];
                    break;
                case 6:
                    got = a.IsEven(), expected = !ea.Bits.empty() && !ea.Bits[0];
                    break;
            }
            SCOPED_TRACE(::testing::Message() << "round " << round << " op " << op);
            EXPECT_EQ(got, expected);
            EXPECT_EQ(ToRef(a), ea);
            EXPECT_EQ(ToRef(b), eb);
            EXPECT_TRUE(PackingHolds(a));
            EXPECT_TRUE(PackingHolds(b));
        }
    }
}

}  // namespace
