// Addition, subtraction, shifts and bitwise operations: the sign tables and
// edge cases, the plain bit-serial model on random stored forms (normal or
// not, operand aliased to the receiver), and GMP on values of 1 to 5,000
// bits with both signs.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "CoreTestSupport.h"
#include "GmpOracle.h"

namespace {

TLongInteger Hex(const std::string& Text) {
    TLongInteger v;
    v.FromString16(Text);
    return v;
}

struct BinaryCase {
    const char* Op;
    int64_t A, B, Expected;
};

TLongInteger Apply(const std::string& Op, TLongInteger A, const TLongInteger& B) {
    if (Op == "+") return A.Add(B);
    if (Op == "-") return A.Subtract(B);
    if (Op == "and") return A.LogicalAnd(B);
    if (Op == "or") return A.LogicalOr(B);
    if (Op == "xor") return A.LogicalXor(B);
    ADD_FAILURE() << "unknown op " << Op;
    return A;
}

TEST(AddSub, SmallValueTable) {
    const BinaryCase cases[] = {
        {"+", 5, -5, 0},    {"-", -5, -5, 0},   {"-", 3, 5, -2},      {"-", -3, -5, 2},
        {"+", -3, 5, 2},    {"+", 3, -5, -2},   {"-", -3, 5, -8},     {"-", 3, -5, 8},
        {"-", 0, 7, -7},    {"-", 0, -7, 7},    {"-", 0, 0, 0},       {"+", 0, -7, -7},
        {"+", -7, 0, -7},   {"-", -7, 0, -7},   {"+", 255, 1, 256},   {"+", -5, -6, -11},
        {"-", 5, 3, 2},     {"+", 0, 0, 0},     {"+", 6, -5, 1},      {"-", -6, -5, -1},
        {"and", 12, 1, 0},  {"and", 12, 5, 4},  {"or", 1, 12, 13},    {"xor", 5, 3, 6},
        {"xor", 5, 5, 0},   {"xor", -5, 3, -6}, {"and", -12, -5, -4}, {"or", 12, -1, 13},
        {"xor", -5, -5, 0}, {"and", -5, 2, 0},  {"or", 0, -3, 3},     {"xor", 1, 1024, 1025},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.A << ' ' << c.Op << ' ' << c.B);
        TLongInteger r = Apply(c.Op, TLongInteger(c.A), TLongInteger(c.B));
        EXPECT_EQ(r.ToString16(), TLongInteger(c.Expected).ToString16());
        EXPECT_TRUE(IsNormal(r));
    }
}

TEST(AddSub, CarryLengthensTheArray) {
    TLongInteger v(uint8_t{255});
    v.Add(TLongInteger(int32_t{1}));
    EXPECT_EQ(v.Digit(), 9);
    TLongInteger w = Hex("FFFFFFFFFFFFFFFF");
    w.Add(TLongInteger(int32_t{1}));
    EXPECT_EQ(w.ToString16(), "10000000000000000");
    w.Subtract(TLongInteger(int32_t{1}));
    EXPECT_EQ(w.ToString16(), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(w.Digit(), 64);
}

TEST(AddSub, OperandMayBeTheReceiver) {
    TLongInteger x = Hex("-123456789ABCDEF0123");
    x.Add(x);
    EXPECT_EQ(x.ToString16(), "-2468ACF13579BDE0246");
    x.Subtract(x);
    EXPECT_TRUE(x.IsZero());
    EXPECT_TRUE(x.Symb());
    TLongInteger z;
    z.Subtract(z);
    EXPECT_TRUE(z.Symb());
    EXPECT_EQ(z.Digit(), 1);
    TLongInteger y = Hex("F0F0");
    y.LogicalXor(y);
    EXPECT_EQ(y.Digit(), 1);
    y = Hex("-F0F0");
    y.LogicalAnd(y).LogicalOr(y);
    EXPECT_EQ(y.ToString16(), "-F0F0");
}

TEST(Shift, Table) {
    const struct {
        const char* Value;
        bool Left;
        int32_t Shift;
        const char* Expected;
    } cases[] = {
        {"5", true, 0, "5"},
        {"5", true, -3, "5"},
        {"5", true, 3, "28"},
        {"0", true, 100, "0"},
        {"-5", false, 1, "-2"},
        {"-5", false, 3, "0"},
        {"-5", false, 2, "-1"},
        {"5", false, 0, "5"},
        {"5", false, -1, "5"},
        {"-1", true, 64, "-10000000000000000"},
        {"10000000000000000", false, 64, "1"},
        {"-FFFFFFFFFFFFFFFFF", false, 4, "-FFFFFFFFFFFFFFFF"},
        {"1", true, 127, "80000000000000000000000000000000"},
        {"-7", false, INT32_MAX, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Value << (c.Left ? " << " : " >> ") << c.Shift);
        TLongInteger v = Hex(c.Value);
        if (c.Left) {
            v.ShiftL(c.Shift);
        } else {
            v.ShiftR(c.Shift);
        }
        EXPECT_EQ(v.ToString16(), c.Expected);
        EXPECT_TRUE(IsNormal(v));
        EXPECT_TRUE(PackingHolds(v));
    }
}

TEST(Shift, NonPositiveShiftLeavesTheFormAlone) {
    TLongInteger v = TLongInteger::FromRawBits(false, {false, false});
    v.ShiftL(0).ShiftR(-2);
    EXPECT_EQ(v.Digit(), 2);
    EXPECT_FALSE(v.Symb());
}

TEST(Shift, ResultBeyondTheBitCountLimitThrows) {
    TLongInteger v(int32_t{5});
    EXPECT_THROW(v.ShiftL(INT32_MAX - 1), std::length_error);
    EXPECT_EQ(v.ToString16(), "5");
    TLongInteger z;
    z.ShiftL(INT32_MAX);  // zero stays zero without allocating
    EXPECT_TRUE(z.IsZero());
}

TEST(Not, Table) {
    auto raw = [](bool symb, std::vector<bool> bits) {
        return TLongInteger::FromRawBits(symb, bits);
    };
    const std::pair<TLongInteger, std::string> cases[] = {
        {TLongInteger(int32_t{5}), "2"},
        {TLongInteger(int32_t{1}), "0"},
        {TLongInteger(int32_t{-1}), "0"},
        {TLongInteger(), "1"},
        {TLongInteger(int32_t{-6}), "-1"},
        {Hex("FFFFFFFFFFFFFFFF"), "0"},
        {Hex("10000000000000000"), "FFFFFFFFFFFFFFFF"},
        // Stored leading clear bits are inverted too.
        {raw(true, {1, 0, 1, 0, 0}), "1A"},
        // A negative zero is not normalised first: its bit becomes 1.
        {raw(false, {0}), "-1"},
        {raw(false, {}), "0"},
    };
    for (const auto& [value, expected] : cases) {
        TLongInteger v = value;
        v.LogicalNot();
        EXPECT_EQ(v.ToString16(), expected) << value.ToString2();
        EXPECT_TRUE(IsNormal(v));
    }
}

// Every operation of this file on random stored forms, normal or not, with
// the operand sometimes the receiver itself, against the plain model.
TEST(AddSub, MatchesReferenceOnRandomForms) {
    std::mt19937_64 rng(21);
    for (int round = 0; round < 4000; ++round) {
        int maxBits = round % 4 == 0 ? 400 : 80;
        TRefLong ra = RandomRef(rng, maxBits, true);
        TRefLong rb = RandomRef(rng, maxBits, true);
        int shift = static_cast<int>(rng() % 200) - 10;
        bool aliased = round % 9 == 0;
        for (int op = 0; op < 8; ++op) {
            TRefLong ea = ra, eb = rb;
            TLongInteger a = FromRef(ra), b = FromRef(rb);
            TLongInteger& par = aliased ? a : b;
            TRefLong& epar = aliased ? ea : eb;
            switch (op) {
                case 0:
                    a.Add(par), Ref::Add(ea, epar);
                    break;
                case 1:
                    a.Subtract(par), Ref::Subtract(ea, epar);
                    break;
                case 2:
                    a.LogicalAnd(par), Ref::LogicalAnd(ea, epar);
                    break;
                case 3:
                    a.LogicalOr(par), Ref::LogicalOrXor(ea, epar, false);
                    break;
                case 4:
                    a.LogicalXor(par), Ref::LogicalOrXor(ea, epar, true);
                    break;
                case 5:
                    a.LogicalNot(), Ref::LogicalNot(ea);
                    break;
                case 6:
                    a.ShiftL(shift), Ref::ShiftL(ea, shift);
                    break;
                case 7:
                    a.ShiftR(shift), Ref::ShiftR(ea, shift);
                    break;
            }
            SCOPED_TRACE(::testing::Message()
                         << "round " << round << " op " << op << " a " << Ref::ToString2(ra)
                         << " b " << Ref::ToString2(rb) << " shift " << shift);
            EXPECT_EQ(ToRef(a), ea);
            EXPECT_EQ(ToRef(b), eb);
            EXPECT_TRUE(PackingHolds(a));
            EXPECT_TRUE(PackingHolds(b));
        }
    }
}

mpz_class Magnitude(const mpz_class& V) { return abs(V); }

// The sign of the receiver applied to a magnitude result.
mpz_class WithSignOf(const mpz_class& Receiver, const mpz_class& Magnitude) {
    return sgn(Receiver) < 0 ? mpz_class(-Magnitude) : Magnitude;
}

void ExpectSame(const TLongInteger& Got, const mpz_class& Expected, const char* What) {
    ASSERT_TRUE(IsNormal(Got)) << What;
    ASSERT_TRUE(PackingHolds(Got)) << What;
    ASSERT_EQ(ToMpz(Got).get_str(16), Expected.get_str(16)) << What;
}

// Normal values of 1 to 5,000 bits with both signs against GMP.
TEST(AddSub, MatchesGmp) {
    std::mt19937_64 rng(22);
    for (int round = 0; round < 3000; ++round) {
        int maxBits = round % 10 == 0 ? 5000 : 400;
        int bitsA = 1 + static_cast<int>(rng() % maxBits);
        // Often equal or near lengths, where carries and borrows run far.
        int bitsB = rng() % 3 == 0 ? bitsA : 1 + static_cast<int>(rng() % maxBits);
        mpz_class ma = RandomMpz(rng, bitsA, true);
        mpz_class mb = rng() % 8 == 0 ? mpz_class(-ma) : RandomMpz(rng, bitsB, true);
        if (rng() % 16 == 0) ma = 0;
        TLongInteger a = FromMpz(ma), b = FromMpz(mb);
        int32_t shift = static_cast<int32_t>(rng() % 300);

        ExpectSame(TLongInteger(a).Add(b), ma + mb, "add");
        ExpectSame(TLongInteger(a).Subtract(b), ma - mb, "subtract");
        mpz_class shifted = Magnitude(ma) << shift;
        ExpectSame(TLongInteger(a).ShiftL(shift), WithSignOf(ma, shifted), "shiftl");
        shifted = Magnitude(ma) >> shift;
        ExpectSame(TLongInteger(a).ShiftR(shift), WithSignOf(ma, shifted), "shiftr");
        mpz_class am = Magnitude(ma), bm = Magnitude(mb);
        ExpectSame(TLongInteger(a).LogicalAnd(b), WithSignOf(ma, am & bm), "and");
        ExpectSame(TLongInteger(a).LogicalOr(b), WithSignOf(ma, am | bm), "or");
        ExpectSame(TLongInteger(a).LogicalXor(b), WithSignOf(ma, am ^ bm), "xor");
        size_t length = ma == 0 ? 1 : mpz_sizeinbase(am.get_mpz_t(), 2);
        mpz_class ones = (mpz_class(1) << static_cast<mp_bitcnt_t>(length)) - 1;
        ExpectSame(TLongInteger(a).LogicalNot(), WithSignOf(ma, ones - am), "not");

        EXPECT_EQ(a.Equal(b), am == bm);
        EXPECT_EQ(a.LessThan(b), ma < mb);
        EXPECT_EQ(a.GreaterThan(b), ma > mb);
        EXPECT_EQ(b.LessThan(a), mb < ma);
        EXPECT_EQ(a.LessThan(a), false);
    }
}

}  // namespace
