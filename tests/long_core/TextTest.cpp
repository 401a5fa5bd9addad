// Hexadecimal, base-2 and byte forms and the digit tables: edge-case
// tables, the plain model on random text and stored forms, and GMP round
// trips on values up to 5,000 bits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "GmpOracle.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(DigitTables, EveryByte) {
    for (int v = 0; v < 256; ++v) {
        char expected = v < 10 ? static_cast<char>('0' + v) : v < 16 ? "ABCDEF"[v - 10] : '\0';
        EXPECT_EQ(HexDigitChar(static_cast<uint8_t>(v)), expected) << v;
        char ch = static_cast<char>(v);
        uint8_t hex = ch >= '0' && ch <= '9'   ? ch - '0'
                      : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                               : 255;
        EXPECT_EQ(HexDigitValue(ch), hex) << v;
        EXPECT_EQ(DecDigitValue(ch), ch >= '0' && ch <= '9' ? ch - '0' : 255) << v;
    }
}

struct ParseCase {
    std::string Text;
    std::string Hex;  // expected ToString16 afterwards
    int32_t Digit;
};

TEST(Hex, ParseTable) {
    const ParseCase cases[] = {
        {"", "0", 1},
        {"   ", "0", 1},
        {"-", "0", 1},
        {"-0", "0", 1},
        {"- ", "0", 1},
        {"ff", "FF", 8},
        {"F F", "FF", 8},
        {"- 1A", "-1A", 5},
        {"00FF", "FF", 8},
        {"0x10", "0", 1},
        {"+5", "0", 1},
        {"12G", "0", 1},
        {"1-2", "0", 1},
        {"1A\r\n", "0", 1},
        {"1A\t", "0", 1},
        {"--1", "0", 1},
        {"1 -", "0", 1},
        {" -  1 ", "-1", 1},
        {"\xEF\xBC\x91", "0", 1},  // a full-width digit one in UTF-8
        {"-000", "0", 1},
        {"aBcDeF", "ABCDEF", 24},
        {"0000000000000000001", "1", 1},
        {"1 0000 0000 0000 0000", "10000000000000000", 65},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.Text << '"');
        TLongInteger v(int32_t{-99});
        v.FromString16(c.Text);
        EXPECT_EQ(v.ToString16(), c.Hex);
        EXPECT_EQ(v.Digit(), c.Digit);
        EXPECT_TRUE(IsNormal(v));
        EXPECT_TRUE(PackingHolds(v));
    }
}

TEST(Hex, WriteTable) {
    auto raw = [](bool symb, std::vector<bool> bits) {
        return TLongInteger::FromRawBits(symb, bits);
    };
    const std::pair<TLongInteger, std::string> cases[] = {
        {TLongInteger(), "0"},
        {TLongInteger(int32_t{5}), "5"},
        {TLongInteger(int32_t{255}), "FF"},
        {TLongInteger(int32_t{256}), "100"},
        {TLongInteger(int32_t{-26}), "-1A"},
        {raw(true, {1, 0, 0, 0, 0}), "01"},
        {raw(true, {1, 0, 0, 0}), "1"},
        {raw(false, {0}), "-0"},
        {raw(false, {}), "0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(value.ToString16(), text);
}

TEST(Base2, Tables) {
    EXPECT_EQ(TLongInteger(int32_t{5}).ToString2(), "101");
    EXPECT_EQ(TLongInteger(int32_t{-5}).ToString2(), "-101");
    EXPECT_EQ(TLongInteger().ToString2(), "0");
    EXPECT_EQ(TLongInteger::FromRawBits(false, {1, 0, 0}).ToString2(), "-001");
    const ParseCase cases[] = {
        {"1 0 1", "5", 3}, {"-101", "-5", 3}, {"102", "0", 1}, {"", "0", 1},
        {"0001", "1", 1},  {"-", "0", 1},     {"-0", "0", 1},  {"1f", "0", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TLongInteger v(int32_t{7});
        v.FromString2(c.Text);
        EXPECT_EQ(v.ToString16(), c.Hex);
        EXPECT_EQ(v.Digit(), c.Digit);
    }
}

TEST(Bytes, Tables) {
    EXPECT_EQ(TLongInteger().ToBytes(), Bytes{0x00});
    EXPECT_EQ(TLongInteger(int32_t{255}).ToBytes(), Bytes{0xFF});
    EXPECT_EQ(TLongInteger(int32_t{256}).ToBytes(), (Bytes{0x00, 0x01}));
    EXPECT_EQ(TLongInteger(int32_t{-1}).ToBytes(), Bytes{0x01});
    std::vector<bool> padded(17, false);
    padded[0] = true;
    EXPECT_EQ(TLongInteger::FromRawBits(true, padded).ToBytes(), (Bytes{1, 0, 0}));

    const std::pair<Bytes, std::string> reads[] = {
        {{}, "0"},
        {{0, 0}, "0"},
        {{0x34, 0x12}, "1234"},
        {{0xFF, 0x00}, "FF"},
        {{0, 0, 0, 0, 0, 0, 0, 0, 1}, "10000000000000000"},
    };
    for (const auto& [bytes, hex] : reads) {
        TLongInteger v(int32_t{-3});
        v.FromBytes(bytes);
        EXPECT_EQ(v.ToString16(), hex);
        EXPECT_TRUE(v.Symb());
        EXPECT_TRUE(IsNormal(v));
    }
    TLongInteger ff;
    ff.FromBytes({0xFF, 0x00});
    EXPECT_EQ(ff.Digit(), 8);
    // Bytes to value and back: trailing zero bytes dropped, at least one left.
    TLongInteger v;
    EXPECT_EQ(v.FromBytes({7, 0, 9, 0, 0}).ToBytes(), (Bytes{7, 0, 9}));
    EXPECT_EQ(v.FromBytes({0, 0, 0}).ToBytes(), Bytes{0});
}

// Random texts over digits, both cases, spaces, signs and a few invalid
// characters, read by both the value and the plain model.
TEST(Text, ParsingMatchesReference) {
    std::mt19937_64 rng(5);
    const std::string alphabet = "0123456789abcdefABCDEF   --01gx\t\xC3";
    for (int round = 0; round < 4000; ++round) {
        bool hex = round % 2 == 0;
        size_t length = rng() % (round % 7 == 0 ? 60 : 12);
        std::string text;
        // Mostly plausible texts so that many parse.
        bool clean = rng() % 3 != 0;
        for (size_t i = 0; i < length; ++i) {
            if (clean) {
                const char* pool = hex ? "0123456789abcdefABCDEF " : "01 ";
                size_t poolSize = hex ? 23 : 3;
                text += pool[rng() % poolSize];
            } else {
                text += alphabet[rng() % alphabet.size()];
            }
        }
        if (clean && rng() % 3 == 0) text.insert(0, rng() % 2 ? "-" : " - ");
        TLongInteger v(int32_t{12345});
        if (hex) {
            v.FromString16(text);
        } else {
            v.FromString2(text);
        }
        EXPECT_EQ(ToRef(v), Ref::FromString(text, hex)) << '"' << text << '"';
        EXPECT_TRUE(PackingHolds(v));
    }
}

// Writers on random stored forms, normal or not, against the plain model.
TEST(Text, WritersMatchReferenceOnRandomForms) {
    std::mt19937_64 rng(6);
    for (int round = 0; round < 3000; ++round) {
        TRefLong r = RandomRef(rng, round % 4 == 0 ? 400 : 40, true);
        TLongInteger v = FromRef(r);
        EXPECT_EQ(v.ToString16(), Ref::ToString16(r));
        EXPECT_EQ(v.ToString2(), Ref::ToString2(r));
        EXPECT_EQ(v.ToBytes(), Ref::ToBytes(r));
        EXPECT_EQ(ToRef(v), r);  // the writers do not normalise
        Bytes bytes(rng() % 40);
        for (auto& b : bytes) b = static_cast<uint8_t>(rng() % 3 == 0 ? 0 : rng());
        v.FromBytes(bytes);
        EXPECT_EQ(ToRef(v), Ref::FromBytes(bytes));
        EXPECT_TRUE(PackingHolds(v));
    }
}

// Normal values of 1 to 5,000 bits, both signs: hexadecimal against GMP and
// round trips through every form.
TEST(Text, RoundTripsAgainstGmp) {
    std::mt19937_64 rng(7);
    for (int round = 0; round < 2000; ++round) {
        int bits = 1 + static_cast<int>(rng() % (round % 10 == 0 ? 5000 : 300));
        mpz_class m = RandomMpz(rng, bits, true);
        TLongInteger v = FromMpz(m);
        std::string hex = v.ToString16();
        std::string expected = m.get_str(16);
        for (char& ch : expected)
            if (ch >= 'a' && ch <= 'f') ch = static_cast<char>(ch - 32);
        ASSERT_EQ(hex, expected);
        EXPECT_EQ(v.Digit(), bits);
        TLongInteger back;
        back.FromString16(hex);
        EXPECT_EQ(ToMpz(back).get_str(16), m.get_str(16));
        back.FromString2(v.ToString2());
        EXPECT_EQ(ToMpz(back).get_str(16), m.get_str(16));
        back.FromBytes(v.ToBytes());
        EXPECT_EQ(ToMpz(back).get_str(16), mpz_class(abs(m)).get_str(16));
        EXPECT_EQ(v.ToBytes().size(), static_cast<size_t>((bits - 1) / 8 + 1));
    }
}

}  // namespace
