// The polar-form complex numbers, the transform routines and their guards,
// and Multiply against GMP from one byte to beyond the size where a 32-bit
// carry would overflow, and against the transform product it replaced.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <random>
#include <vector>

#include "ArithTestUtil.h"
#include "FFT.h"
#include "GmpOracle.h"
#include "LongAccess.h"
#include "TransformProduct.h"

namespace {

constexpr double Tolerance = 1e-12;

TEST(ComplexMA, EveryOperation) {
    const double pi = std::numbers::pi;
    const TComplexMA a = TComplexMA::Create(2.0, pi / 2);  // 2i
    const TComplexMA b = TComplexMA::Create(3.0, pi);      // -3
    EXPECT_EQ(a.Modulus(), 2.0);
    EXPECT_EQ(a.Argument(), pi / 2);

    const TComplexMA product = a * b;  // moduli multiplied, angles added, not reduced
    EXPECT_EQ(product.FM, 6.0);
    EXPECT_EQ(product.FA, pi / 2 + pi);
    const TComplexMA scaled = a * 1.5;
    EXPECT_EQ(scaled.FM, 3.0);
    EXPECT_EQ(scaled.FA, pi / 2);
    const TComplexMA quotient = a / b;
    EXPECT_DOUBLE_EQ(quotient.FM, 2.0 / 3.0);
    EXPECT_EQ(quotient.FA, pi / 2 - pi);
    const TComplexMA halved = a / 4.0;
    EXPECT_EQ(halved.FM, 0.5);
    EXPECT_EQ(halved.FA, pi / 2);

    const TComplexMA sum = a + b;  // -3 + 2i
    EXPECT_NEAR(sum.FM, std::sqrt(13.0), Tolerance);
    EXPECT_NEAR(sum.FA, std::atan2(2.0, -3.0), Tolerance);
    const TComplexMA difference = a - b;  // 3 + 2i
    EXPECT_NEAR(difference.FM, std::sqrt(13.0), Tolerance);
    EXPECT_NEAR(difference.FA, std::atan2(2.0, 3.0), Tolerance);

    EXPECT_NEAR(b.Real(), -3.0, Tolerance);
    EXPECT_NEAR(b.Imaginary(), 0.0, Tolerance);
    EXPECT_NEAR(a.Real(), 0.0, Tolerance);
    EXPECT_NEAR(a.Imaginary(), 2.0, Tolerance);
    const TComplexMA conjugate = a.Conjugate();
    EXPECT_EQ(conjugate.FM, 2.0);
    EXPECT_EQ(conjugate.FA, -pi / 2);
}

TEST(ComplexXY, FieldwiseSumsAndPolarParts) {
    const TComplexXY a{3.0, -4.0}, b{1.0, 2.0};
    const TComplexXY s = a + b, d = a - b;
    EXPECT_EQ(s.FX, 4.0);
    EXPECT_EQ(s.FY, -2.0);
    EXPECT_EQ(d.FX, 2.0);
    EXPECT_EQ(d.FY, -6.0);
    EXPECT_EQ(a.Modulus(), 5.0);
    EXPECT_EQ(a.Argument(), std::atan2(-4.0, 3.0));
}

TEST(Transform, BitReverseTable) {
    std::vector<int32_t> table;
    ASSERT_TRUE(BitReverseTable(table, 3));
    EXPECT_EQ(table, (std::vector<int32_t>{0, 4, 2, 6, 1, 5, 3, 7}));
    ASSERT_TRUE(BitReverseTable(table, 1));
    EXPECT_EQ(table, (std::vector<int32_t>{0, 1}));
    ASSERT_TRUE(BitReverseTable(table, 0));
    EXPECT_EQ(table, (std::vector<int32_t>{0}));
    ASSERT_TRUE(BitReverseTable(table, 10));
    for (int32_t i = 0; i < 1024; ++i) EXPECT_EQ(table[table[i]], i);
    // Refusals leave the table as it was.
    std::vector<int32_t> kept{9};
    EXPECT_FALSE(BitReverseTable(kept, 32));
    EXPECT_FALSE(BitReverseTable(kept, -1));
    EXPECT_EQ(kept, std::vector<int32_t>{9});
}

TEST(Transform, GuardsRefuseWithoutChange) {
    std::vector<int32_t> table4, table8, empty;
    BitReverseTable(table4, 2);
    BitReverseTable(table8, 3);
    const std::vector<TComplexMA> four(4, TComplexMA::Create(1.0, 0.0));
    struct Case {
        const char* name;
        std::vector<TComplexMA> data;
        const std::vector<int32_t>* table;
        int32_t count;
    };
    const Case cases[] = {
        {"empty data", {}, &table4, 4},
        {"empty table", four, &empty, 4},
        {"count zero", four, &table4, 0},
        {"count negative", four, &table4, -4},
        {"count not a power of two", four, &table4, 3},
        {"count beyond the data", four, &table8, 8},
        {"table of another size", four, &table8, 4},
    };
    for (const Case& c : cases) {
        std::vector<TComplexMA> data = c.data;
        EXPECT_FALSE(FFT(data, *c.table, c.count)) << c.name;
        EXPECT_FALSE(InverseFFT(data, *c.table, c.count)) << c.name;
        ASSERT_EQ(data.size(), c.data.size()) << c.name;
        for (size_t i = 0; i < data.size(); ++i) EXPECT_EQ(data[i].FM, c.data[i].FM) << c.name;
        std::vector<uint8_t> bytes{7};
        EXPECT_FALSE(FFTToBytes(bytes, data, *c.table, c.count)) << c.name;
        EXPECT_EQ(bytes, std::vector<uint8_t>{7}) << c.name;
    }
    // InverseFFT needs Data of exactly Count points; FFT takes a longer one.
    std::vector<TComplexMA> eight(8, TComplexMA::Create(1.0, 0.0));
    EXPECT_FALSE(InverseFFT(eight, table4, 4));
    EXPECT_TRUE(FFT(eight, table4, 4));

    std::vector<TComplexMA> data(4);
    std::vector<TComplexMA> none;
    EXPECT_FALSE(BytesToFFT({1, 2}, none, table4, 4));
    EXPECT_FALSE(BytesToFFT({1, 2}, data, empty, 4));
    EXPECT_FALSE(BytesToFFT({1, 2}, data, table4, 0));
    EXPECT_FALSE(BytesToFFT({1, 2, 3, 4, 5}, data, table4, 4));  // more digits than points
    EXPECT_TRUE(BytesToFFT({1, 2}, data, table4, 4));
}

TEST(Transform, RoundTripGivesTheDigitsBack) {
    std::vector<int32_t> table;
    BitReverseTable(table, 4);
    const std::vector<uint8_t> digits{0, 255, 17, 3, 0, 128, 1};
    std::vector<TComplexMA> data(1);  // sized by BytesToFFT
    ASSERT_TRUE(BytesToFFT(digits, data, table, 16));
    ASSERT_EQ(data.size(), 16u);
    std::vector<uint8_t> back;
    double error = 1.0;
    ASSERT_TRUE(FFTToBytes(back, data, table, 16, &error));
    std::vector<uint8_t> expected = digits;
    expected.resize(16, 0);
    EXPECT_EQ(back, expected);
    EXPECT_LT(error, 1e-9);
}

// The transform's arithmetic, the forward exponent positive: one point at
// index 1 of four transforms to e^(+i pi m / 2) = 1, i, -1, -i.
TEST(Transform, ForwardUsesThePositiveExponent) {
    std::vector<int32_t> table;
    BitReverseTable(table, 2);
    std::vector<TComplexMA> data(4);
    ASSERT_TRUE(BytesToFFT({0, 1}, data, table, 4));
    const double re[] = {1, 0, -1, 0}, im[] = {0, 1, 0, -1};
    for (int m = 0; m < 4; ++m) {
        EXPECT_NEAR(data[m].Real(), re[m], Tolerance) << m;
        EXPECT_NEAR(data[m].Imaginary(), im[m], Tolerance) << m;
    }
}

TEST(Transform, RoundingCheckSeesInexactCoefficients) {
    std::vector<int32_t> table;
    BitReverseTable(table, 1);
    // The inverse of two points (a, b) is ((a + b) / 2, (a - b) / 2).
    std::vector<TComplexMA> data{TComplexMA::Create(4.6, 0.0), TComplexMA::Create(0.0, 0.0)};
    std::vector<uint8_t> bytes;
    double error = 0.0;
    ASSERT_TRUE(FFTToBytes(bytes, data, table, 2, &error));
    EXPECT_NEAR(error, 0.3, 1e-12);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{2, 2}));
    // A clearly negative coefficient cannot be carried: infinite distance.
    data = {TComplexMA::Create(4.0, std::numbers::pi), TComplexMA::Create(0.0, 0.0)};
    ASSERT_TRUE(FFTToBytes(bytes, data, table, 2, &error));
    EXPECT_TRUE(std::isinf(error));
}

TEST(Transform, SizeIsTheSmallestPowerOfTwoAtLeastTwo) {
    const struct {
        int64_t positions;
        int32_t k;
        int64_t count;
    } cases[] = {{1, 1, 2}, {2, 1, 2},     {3, 2, 4},      {4, 2, 4},
                 {5, 3, 8}, {512, 9, 512}, {513, 10, 1024}};
    for (const auto& c : cases) {
        int32_t k = 0;
        int64_t count = 0;
        TransformSize(c.positions, k, count);
        EXPECT_EQ(k, c.k) << c.positions;
        EXPECT_EQ(count, c.count) << c.positions;
    }
}

TEST(Multiply, SmallCases) {
    const struct {
        int64_t a, b;
    } cases[] = {
        {0, 5},
        {5, 0},
        {-7, 0},
        {0, -7},
        {1, 1},
        {255, 255},
        {-3, 5},
        {-3, -5},
        {3, -5},
        {65535, 255},  // Count 2; the final carry appends the
                       // byte 254
        {INT64_MIN, -1},
    };
    for (const auto& c : cases) {
        TLongInteger x(c.a);
        const TLongInteger y(c.b);
        x.Multiply(y);
        mpz_class want = mpz_class(std::to_string(c.a)) * mpz_class(std::to_string(c.b));
        EXPECT_TRUE(SameValue(ToMpz(x), want)) << c.a << " * " << c.b;
        if (want == 0) {
            EXPECT_TRUE(x.Symb());
            EXPECT_EQ(x.Digit(), 1);
        }
    }
    TLongInteger x(int64_t{-12345});
    x.Multiply(x);
    EXPECT_TRUE(SameValue(ToMpz(x), 12345 * 12345));
    // A non-normal operand is normalised first: 5 with leading clear bits.
    TLongInteger padded = TLongInteger::FromRawBits(true, {true, false, true, false, false});
    TLongInteger three(int32_t{3});
    three.Multiply(padded);
    EXPECT_TRUE(SameValue(ToMpz(three), 15));
    EXPECT_EQ(three.Digit(), 4);
}

// The product's stored form: its bit count and word count exact (the top
// word of AN + BN is clear when the bit lengths add up to no more than
// 64 (AN + BN - 1)), its sign by the factors' signs, for factors in normal
// form and for factors that need normalising first (clear bits or words on
// top, no bits at all, a negative zero).
TEST(Multiply, StoredFormOfProducts) {
    const auto raw = [](bool NonNegative, int Bits, std::initializer_list<int> SetBits) {
        std::vector<bool> bits(static_cast<size_t>(Bits), false);
        for (int b : SetBits) bits[static_cast<size_t>(b)] = true;
        return TLongInteger::FromRawBits(NonNegative, bits);
    };
    const auto power = [](int Exponent, bool Negative) {
        mpz_class v;
        mpz_ui_pow_ui(v.get_mpz_t(), 2, static_cast<unsigned long>(Exponent));
        return Negative ? mpz_class(-v) : v;
    };
    const auto ones = [&](int Bits) { return mpz_class(power(Bits, false) - 1); };
    const struct {
        const char* name;
        TLongInteger a, b;
    } cases[] = {
        {"2^63 2^64, top word clear", FromMpz(power(63, false)), FromMpz(power(64, false))},
        {"1 2^200, top word clear", FromMpz(mpz_class(1)), FromMpz(power(200, false))},
        {"2^200 1", FromMpz(power(200, false)), FromMpz(mpz_class(1))},
        {"-2^127 2^127, full top word", FromMpz(power(127, true)), FromMpz(power(127, false))},
        {"all ones 64 x 64", FromMpz(ones(64)), FromMpz(ones(64))},
        {"all ones 1,024 x 1,024", FromMpz(ones(1024)), FromMpz(ones(1024))},
        {"all ones 1,024 x 1 bit", FromMpz(ones(1024)), FromMpz(mpz_class(-1))},
        {"2^1663 -2^1664, 26 words", FromMpz(power(1663, false)), FromMpz(power(1664, true))},
        {"-all ones 4,096 x -2^4095", FromMpz(-ones(4096)), FromMpz(power(4095, true))},
        {"clear words on top", raw(true, 300, {0, 70}), FromMpz(ones(130))},
        {"clear bits on top, negative", FromMpz(ones(64)), raw(false, 70, {63})},
        {"no bits", raw(false, 0, {}), FromMpz(ones(200))},
        {"negative zero", FromMpz(ones(200)), raw(false, 130, {})},
    };
    for (const auto& c : cases) {
        const mpz_class want = ToMpz(c.a) * ToMpz(c.b);
        TLongInteger x(c.a);
        x.Multiply(c.b);
        EXPECT_TRUE(SameValue(ToMpz(x), want)) << c.name;
        const int32_t bits =
            want == 0 ? 1 : static_cast<int32_t>(mpz_sizeinbase(want.get_mpz_t(), 2));
        EXPECT_EQ(x.Digit(), bits) << c.name;
        EXPECT_EQ(TLongIntegerAccess::Words(x).size(), static_cast<size_t>((bits + 63) / 64))
            << c.name;
        EXPECT_EQ(x.Symb(), want >= 0) << c.name;
    }
}

TEST(Multiply, RandomOperandsMatchGmp) {
    std::mt19937_64 rng(31);
    for (int trial = 0; trial < 600; ++trial) {
        const int aBits = 1 + static_cast<int>(rng() % (trial < 500 ? 1200 : 12000));
        const int bBits = 1 + static_cast<int>(rng() % (trial < 500 ? 1200 : 12000));
        const mpz_class a = RandomMpz(rng, aBits, true), b = RandomMpz(rng, bBits, true);
        TLongInteger x = FromMpz(a);
        x.Multiply(FromMpz(b));
        ASSERT_TRUE(SameValue(ToMpz(x), a * b)) << aBits << " x " << bBits;
    }
}

// Byte lengths whose sum minus one sits on either side of a power of two
// (the transform size changes there), with all digits 255, the largest
// coefficients.
TEST(Multiply, AcrossTransformSizes) {
    for (int positions : {511, 512, 513, 1023, 1024, 1025, 2048, 2049}) {
        const int aBytes = positions / 2 + 1;
        const int bBytes = positions + 1 - aBytes;
        mpz_class a, b;
        mpz_ui_pow_ui(a.get_mpz_t(), 2, 8 * aBytes);
        mpz_ui_pow_ui(b.get_mpz_t(), 2, 8 * bBytes);
        a -= 1;
        b -= 1;
        TLongInteger x = FromMpz(a);
        x.Multiply(FromMpz(b));
        ASSERT_TRUE(SameValue(ToMpz(x), a * b)) << positions;
    }
}

// Up to two 8,192-bit values the product comes out of the transform itself,
// well inside the rounding margin.
TEST(Multiply, TransformIsExactUpTo8192Bits) {
    std::mt19937_64 rng(32);
    for (int bits : {2048, 4096, 8192}) {
        for (int pattern = 0; pattern < 2; ++pattern) {
            mpz_class a = RandomMpz(rng, bits), b = RandomMpz(rng, bits);
            if (pattern == 1) {  // all ones
                mpz_ui_pow_ui(a.get_mpz_t(), 2, bits);
                a -= 1;
                b = a;
            }
            const std::vector<uint8_t> da = FromMpz(a).ToBytes(), db = FromMpz(b).ToBytes();
            std::vector<uint8_t> product;
            double error = 1.0;
            ASSERT_TRUE(FFTMultiplyBytes(da, db, product, error));
            EXPECT_LT(error, 1e-6) << bits;
            TLongInteger p;
            p.FromBytes(product);
            EXPECT_TRUE(SameValue(ToMpz(p), a * b)) << bits;
            TLongInteger x = FromMpz(a);
            x.Multiply(FromMpz(b));
            EXPECT_TRUE(SameValue(ToMpz(x), a * b)) << bits;
        }
    }
}

// All-ones operands of 70,000 bytes: coefficients near 65,025 x 70,000 pass
// 2^32, which a 32-bit running sum of coefficient and carry would wrap. The
// rounding error of the transform grows about 2.2 times per doubling of its
// size (all-ones digits: 2e-8 at 1,024 points, 8e-6 at 2^18, 1.2e-4 at
// 2^22); from below 1e-4 here it stays under the 0.125 bound up to 2^29
// points, the largest product of two values of 2^31 - 1 bits. So the
// transform stays exact at every size the class can hold; the rounding and
// residue checks in Multiply guard it all the same.
TEST(Multiply, CoefficientsBeyondThirtyTwoBits) {
    mpz_class a;
    mpz_ui_pow_ui(a.get_mpz_t(), 2, 8 * 70000);
    a -= 1;
    const std::vector<uint8_t> digits = FromMpz(a).ToBytes();
    std::vector<uint8_t> product;
    double error = 1.0;
    ASSERT_TRUE(FFTMultiplyBytes(digits, digits, product, error));
    EXPECT_LT(error, 1e-4);
    TLongInteger p;
    p.FromBytes(product);
    EXPECT_TRUE(SameValue(ToMpz(p), a * a));

    // And through Multiply, random operands of the same size.
    std::mt19937_64 rng(33);
    const mpz_class b = RandomMpz(rng, 8 * 70000, true), c = RandomMpz(rng, 8 * 69000, true);
    TLongInteger x = FromMpz(b);
    x.Multiply(FromMpz(c));
    EXPECT_TRUE(SameValue(ToMpz(x), b * c));
}

}  // namespace

namespace {

// Multiply on words against the transform product on random
// operands of both signs, in stored forms with clear bits on top too, from
// one bit to beyond the Karatsuba threshold.
TEST(Multiply, SameAsTransformProduct) {
    std::mt19937_64 rng(34);
    for (int trial = 0; trial < 100; ++trial) {
        const int aBits = 1 + static_cast<int>(rng() % 3000);
        const int bBits = 1 + static_cast<int>(rng() % 3000);
        TLongInteger a = FromMpz(RandomMpz(rng, aBits, true));
        const TLongInteger b = FromMpz(RandomMpz(rng, bBits, true));
        if (trial % 5 == 0) {
            // The same value with clear bits on top.
            std::vector<bool> bits(static_cast<size_t>(a.Digit()) + 1 + trial % 70, false);
            for (int32_t i = 0; i < a.Digit(); ++i) bits[static_cast<size_t>(i)] = a.GetValue(i);
            a = TLongInteger::FromRawBits(a.Symb(), bits);
        }
        const TLongInteger want = TransformProduct(a, b);
        TLongInteger x(a);
        x.Multiply(b);
        ASSERT_EQ(x.Symb(), want.Symb()) << trial;
        ASSERT_EQ(x.Digit(), want.Digit()) << trial;
        ASSERT_TRUE(SameValue(ToMpz(x), ToMpz(want))) << trial;
    }
}

// Powers whose squares cross every product algorithm's threshold.
TEST(Multiply, LargePowersMatchGmp) {
    const struct {
        int64_t base;
        unsigned long exponent;
    } cases[] = {{3, 20000}, {-7, 40001}, {(int64_t{1} << 62) + 1, 3000}, {-2, 70000}, {3, 150000}};
    for (const auto& c : cases) {
        TLongInteger x(c.base);
        x.Power(TLongInteger(static_cast<int64_t>(c.exponent)));
        mpz_class want;
        mpz_pow_ui(want.get_mpz_t(), mpz_class(std::to_string(c.base)).get_mpz_t(), c.exponent);
        ASSERT_TRUE(SameValue(ToMpz(x), want)) << c.base << "^" << c.exponent;
    }
}

}  // namespace
