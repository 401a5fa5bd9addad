// The defined results of division, powers and decimal text on small values:
// signs, zero operands, the order of the checks and the exception texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GmpOracle.h"

namespace {

TLongInteger Dec(const std::string& Text) {
    TLongInteger v;
    v.FromString10(Text);
    return v;
}

// The value's decimal text, with "(-)" marking a negative flag on zero.
std::string Show(const TLongInteger& V) {
    std::string text = ToMpz(V).get_str(10);
    if (!V.Symb() && V.IsZero()) text = "(-)" + text;
    return text;
}

// Runs Op and gives "Class: message" of what it raised, or "" for nothing.
template <class Op>
std::string Raised(Op&& Operation) {
    try {
        Operation();
    } catch (const EZeroError& e) {
        return std::string("EZeroError: ") + e.what();
    } catch (const EPowerError& e) {
        return std::string("EPowerError: ") + e.what();
    }
    return "";
}

const std::string DivideZero = std::string("EZeroError: ") + ZeroDivideMessage;
const std::string ModulusZero = std::string("EZeroError: ") + ZeroModulusMessage;
const std::string NegativePower = std::string("EPowerError: ") + NegativePowerMessage;
const std::string NonPositivePower = std::string("EPowerError: ") + NonPositivePowerMessage;

TEST(EdgeCases, ExceptionTextsAreExact) {
    EXPECT_EQ(DivideZero, "EZeroError: Error Message: Cannot divide ZERO!!");
    EXPECT_EQ(ModulusZero, "EZeroError: Error Message: Cannot divide ZERO!");
    EXPECT_EQ(NegativePower,
              "EPowerError: Error Message: Power index mustnot be Smaller than ZERO!");
    EXPECT_EQ(NonPositivePower,
              "EPowerError: Error Message: Power index must be greater than ZERO!");
}

TEST(EdgeCases, DivideAndModulus) {
    const struct {
        const char *a, *b, *quotient, *remainder, *raised;
    } cases[] = {
        {"7", "2", "3", "1", ""},
        {"-7", "2", "-3", "-1", ""},
        {"7", "-2", "-3", "1", ""},
        {"-7", "-2", "3", "-1", ""},
        {"2", "7", "0", "2", ""},
        {"-2", "7", "0", "-2", ""},
        {"-6", "3", "-2", "0", ""},
        {"-2", "-7", "0", "-2", ""},
        {"0", "0", "0", "0", ""},  // zero first: no exception
        {"0", "-5", "0", "0", ""},
        {"5", "0", "", "", DivideZero.c_str()},
        {"-5", "0", "", "", DivideZero.c_str()},
        {"18446744073709551616", "18446744073709551615", "1", "1", ""},
        {"-340282366920938463463374607431768211456", "18446744073709551616",
         "-18446744073709551616", "0", ""},
    };
    for (const auto& c : cases) {
        TLongInteger q = Dec(c.a), r = Dec(c.a);
        const TLongInteger b = Dec(c.b);
        const std::string raisedQ = Raised([&] { q.Divide(b); });
        const std::string raisedR = Raised([&] { r.Modulus(b); });
        EXPECT_EQ(raisedQ, c.raised) << c.a << " / " << c.b;
        EXPECT_EQ(raisedR, c.raised) << c.a << " % " << c.b;
        if (*c.raised != '\0') {
            // Refused before any change.
            EXPECT_EQ(Show(q), c.a);
            EXPECT_EQ(Show(r), c.a);
            continue;
        }
        EXPECT_EQ(Show(q), c.quotient) << c.a << " / " << c.b;
        EXPECT_EQ(Show(r), c.remainder) << c.a << " % " << c.b;
    }
}

TEST(EdgeCases, DividingByItself) {
    TLongInteger x = Dec("-123456789012345678901234567890");
    TLongInteger y(x);
    x.Divide(x);
    y.Modulus(y);
    EXPECT_EQ(Show(x), "1");
    EXPECT_EQ(Show(y), "0");
}

TEST(EdgeCases, DivAndMod) {
    const struct {
        const char *a, *b, *quotient, *remainder, *raised;
    } cases[] = {
        {"1234", "10", "123", "4", ""}, {"-7", "2", "-3", "1", ""},
        {"7", "-2", "-3", "1", ""},     {"3", "10", "0", "3", ""},
        {"-3", "10", "0", "3", ""},     {"0", "10", "0", "0", ""},
        {"0", "0", "0", "0", ""},       {"7", "0", "", "", DivideZero.c_str()},
    };
    for (const auto& c : cases) {
        TLongInteger q = Dec(c.a), r = Dec("99");
        const TLongInteger b = Dec(c.b);
        EXPECT_EQ(Raised([&] { q.DivAndMod(b, r); }), c.raised) << c.a << " / " << c.b;
        if (*c.raised != '\0') {
            EXPECT_EQ(Show(q), c.a);
            EXPECT_EQ(Show(r), "99");
            continue;
        }
        EXPECT_EQ(Show(q), c.quotient) << c.a << " / " << c.b;
        EXPECT_EQ(Show(r), c.remainder) << c.a << " / " << c.b;
    }
}

TEST(EdgeCases, Power) {
    const struct {
        const char *base, *exponent, *result, *raised;
    } cases[] = {
        {"2", "10", "1024", ""},
        {"-2", "3", "-8", ""},
        {"-2", "2", "4", ""},
        {"7", "0", "1", ""},
        {"-7", "0", "1", ""},
        {"0", "0", "0", ""},
        {"0", "5", "0", ""},
        {"3", "1", "3", ""},
        {"-1", "1001", "-1", ""},
        {"10", "40", "10000000000000000000000000000000000000000", ""},
        {"2", "-1", "", NegativePower.c_str()},
        {"0", "-1", "", NegativePower.c_str()},  // the exponent is checked first
    };
    for (const auto& c : cases) {
        TLongInteger x = Dec(c.base);
        const TLongInteger e = Dec(c.exponent);
        EXPECT_EQ(Raised([&] { x.Power(e); }), c.raised) << c.base << " ^ " << c.exponent;
        EXPECT_EQ(Show(x), *c.raised ? c.base : c.result) << c.base << " ^ " << c.exponent;
    }
}

TEST(EdgeCases, PowAndMod) {
    const struct {
        const char *base, *exponent, *modulus, *result, *raised;
    } cases[] = {
        {"4", "13", "497", "445", ""},
        {"4", "0", "497", "", NonPositivePower.c_str()},
        {"4", "-3", "497", "", NonPositivePower.c_str()},
        {"4", "13", "0", "", ModulusZero.c_str()},
        {"4", "0", "0", "", NonPositivePower.c_str()},  // exponent before modulus
        {"0", "0", "5", "", NonPositivePower.c_str()},  // and before a zero base
        {"0", "3", "0", "", ModulusZero.c_str()},
        {"12345", "3", "1", "0", ""},
        {"0", "3", "5", "0", ""},
        {"9", "2", "5", "1", ""},    // base above the modulus
        {"2", "10", "-5", "4", ""},  // the modulus' sign plays no part
        {"-2", "3", "5", "-3", ""},
        {"-2", "2", "5", "4", ""},
        {"-4", "1", "2", "0", ""},  // zero stays non-negative
        {"-5", "3", "5", "0", ""},
        {"2", "100", "1000000007", "976371285", ""},                // odd modulus
        {"3", "100", "1000000008", "156185145", ""},                // even modulus
        {"-3", "65537", "340282366920938463463374607431768211456",  // 2^128
         "-171842656251105050063913981884906602499", ""},
    };
    for (const auto& c : cases) {
        TLongInteger x = Dec(c.base);
        const TLongInteger e = Dec(c.exponent), m = Dec(c.modulus);
        EXPECT_EQ(Raised([&] { x.PowAndMod(e, m); }), c.raised)
            << c.base << " ^ " << c.exponent << " mod " << c.modulus;
        EXPECT_EQ(Show(x), *c.raised ? c.base : c.result)
            << c.base << " ^ " << c.exponent << " mod " << c.modulus;
    }
}

TEST(EdgeCases, PowAndModWithOperandsAliasingTheReceiver) {
    TLongInteger x = Dec("12345678901234567891");
    x.PowAndMod(x, Dec("1000000007"));  // x ^ x
    mpz_class want, b("12345678901234567891");
    mpz_powm(want.get_mpz_t(), b.get_mpz_t(), b.get_mpz_t(), mpz_class(1000000007).get_mpz_t());
    EXPECT_EQ(Show(x), want.get_str(10));
    TLongInteger y = Dec("1000000007");
    y.PowAndMod(Dec("3"), y);  // modulo itself
    EXPECT_EQ(Show(y), "0");
}

TEST(EdgeCases, FromString10) {
    const struct {
        const char* text;
        const char* value;
    } cases[] = {
        {"1 234", "1234"},
        {"007", "7"},
        {"-123", "-123"},
        {"- 12", "-12"},
        {"-0", "0"},
        {"", "0"},
        {"   ", "0"},
        {"12a", "0"},
        {"-12a", "0"},
        {"+5", "0"},
        {"5-", "0"},
        {"1\t2", "0"},
        {"-", "0"},
        {"--5", "0"},
        {" - ", "0"},
        {"1\n", "0"},
        {"0000000000000000000000000000000000000001", "1"},
        {"18446744073709551616", "18446744073709551616"},
        {"99999999999999999999999999999999999999", "99999999999999999999999999999999999999"},
    };
    for (const auto& c : cases) {
        const TLongInteger v = Dec(c.text);
        EXPECT_EQ(Show(v), c.value) << '"' << c.text << '"';
        TLongInteger normal(v);
        EXPECT_TRUE(v.Symb() || !normal.IsZero()) << c.text;
    }
    // Digit counts stay normal, e.g. "007" has 3 bits.
    EXPECT_EQ(Dec("007").Digit(), 3);
    EXPECT_EQ(Dec("-0").Digit(), 1);
}

// One byte that is not a digit at any place of a 27-digit text (within the
// words the check reads eight at a time and in the tail it reads one by
// one) gives zero: the bytes next to '0' and '9', and bytes whose sum with
// 6 carries into the next one.
TEST(EdgeCases, FromString10RejectsAnyNonDigitByte) {
    const std::string digits = "123456789012345678901234567";
    for (const char bad : {'/', ':', '?', '@', '\x00', '\xB0', '\xFA', '\xFF', 'a'}) {
        for (size_t at = 0; at < digits.size(); ++at) {
            std::string text = digits;
            text[at] = bad;
            EXPECT_EQ(Show(Dec(text)), "0") << at << " " << static_cast<int>(bad);
        }
    }
    EXPECT_EQ(Show(Dec(digits)), digits);
}

TEST(EdgeCases, ToString10) {
    const struct {
        TLongInteger value;
        const char* text;
    } cases[] = {
        {TLongInteger(), "0"},
        {TLongInteger(int32_t{10}), "10"},
        {TLongInteger(int32_t{-1234}), "-1234"},
        {Dec("18446744073709551616"), "18446744073709551616"},
        {Dec("10000000000000000000"), "10000000000000000000"},  // one chunk exactly
        {Dec("-9999999999999999999"), "-9999999999999999999"},
        {TLongInteger(INT64_MIN), "-9223372036854775808"},
        // Non-normal forms: leading clear bits are ignored; no bits is "0".
        {TLongInteger::FromRawBits(true, {true, false, true, false, false, false}), "5"},
        {TLongInteger::FromRawBits(true, {}), "0"},
        {TLongInteger::FromRawBits(false, {}), "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.ToString10(), c.text);
    // The receiver is left as it was.
    const TLongInteger raw = TLongInteger::FromRawBits(false, {true, false, false});
    EXPECT_EQ(raw.ToString10(), "-1");
    EXPECT_EQ(raw.Digit(), 3);
    EXPECT_FALSE(raw.Symb());
}

}  // namespace
