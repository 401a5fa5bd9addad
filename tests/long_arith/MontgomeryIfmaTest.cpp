// The AVX-512 IFMA Montgomery kernel against GMP: products of operands below
// 2M (the kernel's contract) at every vector count, plain and pipelined
// (modulo M k), moduli of every shape the carries care about, the pair of
// products against two single ones, and the way into the 52-bit form and
// out. Skipped without IFMA.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ArithTestUtil.h"
#include "GmpOracle.h"
#include "KernelModes.h"
#include "words/MontgomeryIfma.h"

namespace {

using Words = std::vector<uint64_t>;
constexpr uint64_t DigitMask = (uint64_t{1} << 52) - 1;

// Digits and back, written from the form's description: digit j holds bits
// 52 j .. 52 j + 51.
Words DigitsOf(const mpz_class& V, size_t Lanes) {
    Words d(Lanes);
    for (size_t j = 0; j < Lanes; ++j) {
        const mpz_class digit = (V >> static_cast<mp_bitcnt_t>(52 * j)) & mpz_class(DigitMask);
        d[j] = digit.get_ui();
    }
    return d;
}

::testing::AssertionResult Digits(const Words& D, mpz_class& Value) {
    Value = 0;
    for (size_t j = D.size(); j-- > 0;) {
        if (D[j] > DigitMask)
            return ::testing::AssertionFailure() << "digit " << j << " not normalised";
        Value = (Value << 52) + mpz_class(static_cast<unsigned long>(D[j]));
    }
    return ::testing::AssertionSuccess();
}

// The digits that hold 4M, pipelined 4 M k with k < 2^52.
size_t DigitCount(size_t N, bool Pipelined = false) {
    return (64 * N + (Pipelined ? 52 : 0) + 2 + 51) / 52;
}

// The modulus the products work with: M, or pipelined M (-M^-1 mod 2^52).
mpz_class Working(const mpz_class& M, bool Pipelined) {
    if (!Pipelined) return M;
    const mpz_class base = mpz_class(1) << 52;
    mpz_class inv;
    mpz_invert(inv.get_mpz_t(), M.get_mpz_t(), base.get_mpz_t());
    return M * ((base - inv) % base);
}

// Odd moduli of N words: random, all ones, a top word of 1, just above
// 2^(64 N - 1), and just above a power of two on a digit boundary.
mpz_class Modulus(std::mt19937_64& Rng, size_t N, int Style) {
    Words m(N);
    for (auto& w : m) w = Rng();
    mpz_class v = MpzOfWords(m);
    const mp_bitcnt_t bits = static_cast<mp_bitcnt_t>(64 * N);
    switch (Style) {
        case 1:
            v = (mpz_class(1) << bits) - 1;
            break;
        case 2:
            v = (mpz_class(1) << (bits - 64)) + (v & ((mpz_class(1) << (bits - 64)) - 1));
            break;
        case 3:
            v = (mpz_class(1) << (bits - 1)) + 1;
            break;
        case 4: {
            const mp_bitcnt_t top = static_cast<mp_bitcnt_t>((bits - 1) / 52 * 52);
            v = (mpz_class(1) << top) + 1;
            break;
        }
        default:
            v |= mpz_class(1) << (bits - 1);
    }
    return v | 1;
}

// Operands below 2M: random, 2M - 1, M, M - 1, 0, 1, and all-ones digits
// reduced below 2M.
mpz_class Operand(std::mt19937_64& Rng, const mpz_class& M, size_t Lanes, int Style) {
    switch (Style) {
        case 0:
            return 2 * M - 1;
        case 1:
            return M;
        case 2:
            return M - 1;
        case 3:
            return 0;
        case 4:
            return 1;
        case 5:
            return ((mpz_class(1) << static_cast<mp_bitcnt_t>(52 * Lanes)) - 1) % (2 * M);
        default: {
            Words w((52 * Lanes + 63) / 64);
            for (auto& x : w) x = Rng();
            return MpzOfWords(w) % (2 * M);
        }
    }
}

class IfmaKernel : public ::testing::Test {
protected:
    void SetUp() override {
        if (!UseKernelMode(TKernelMode::Ifma)) GTEST_SKIP() << "no AVX-512 IFMA on this processor";
    }
    void TearDown() override { RestoreKernelModes(); }
};

// Every vector count, with the largest and smallest modulus of several (51
// words fill 8 vectors, 129 words 20; 259 words, 40 vectors, are the most
// the kernel holds).
const size_t Sizes[] = {1,   2,   4,   6,   7,   8,   9,   12,  15,  16,  17,  23,  24,  25,
                        31,  32,  33,  40,  47,  51,  52,  58,  59,  64,  65,  71,  72,  77,
                        78,  90,  96,  97,  103, 104, 110, 116, 117, 122, 123, 128, 129, 130,
                        155, 162, 181, 192, 207, 208, 220, 233, 246, 250, 256, 259};

// Where the kernel stops holding a modulus, one chain and two.
TEST(IfmaKernelSize, FitsUpToItsVectors) {
    const struct {
        size_t N;
        bool Pipelined, Fits, PairFits;
    } cases[] = {
        {1, false, true, true},      {51, false, true, true},    {52, false, true, false},
        {51, true, true, true},      {52, true, true, false},    {259, false, true, false},
        {259, true, true, false},    {260, false, false, false}, {260, true, false, false},
        {1000, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IfmaMontgomeryFits(c.N, c.Pipelined), c.Fits) << c.N << ", " << c.Pipelined;
        EXPECT_EQ(IfmaPairFits(c.N, c.Pipelined), c.PairFits) << c.N << ", " << c.Pipelined;
    }
}

// Pipelined, the bound 2M and the operands' edges are those of M k, the
// residues those modulo M.
TEST_F(IfmaKernel, ProductsMatchGmp) {
    std::mt19937_64 rng(52);
    for (const bool pipelined : {false, true})
        for (size_t n : Sizes) {
            ASSERT_TRUE(IfmaMontgomeryFits(n, pipelined)) << n;
            for (int trial = 0; trial < 20; ++trial) {
                const mpz_class m = Modulus(rng, n, trial % 5);
                const mpz_class mk = Working(m, pipelined);
                const Words mw = WordsOf(m, n);
                const TIfmaMontgomery mont(mw.data(), n, pipelined);
                const size_t lanes = mont.Size();
                ASSERT_EQ(lanes % 8, 0u);
                ASSERT_EQ(mont.Digits(), DigitCount(n, pipelined));
                ASSERT_GE(lanes, mont.Digits());
                const mpz_class r = mpz_class(1) << static_cast<mp_bitcnt_t>(52 * mont.Digits());
                mpz_class rInv;
                mpz_invert(rInv.get_mpz_t(), r.get_mpz_t(), m.get_mpz_t());
                const mpz_class a = Operand(rng, mk, lanes, trial % 7);
                const mpz_class b = Operand(rng, mk, lanes, (trial / 3) % 7 + (trial % 2) * 3);
                const Words ad = DigitsOf(a, lanes), bd = DigitsOf(b, lanes);
                const auto where = [&] {
                    return ::testing::Message() << n << " words, trial " << trial << ", M "
                                                << Hex(m) << (pipelined ? ", pipelined" : "");
                };

                const auto check = [&](const Words& Got, const mpz_class& X, const mpz_class& Y) {
                    mpz_class v;
                    ASSERT_TRUE(Digits(Got, v)) << where();
                    EXPECT_LT(v, 2 * mk) << where();
                    const mpz_class want = X * Y * rInv % m;
                    EXPECT_TRUE(SameValue(v % m, want)) << where();
                };
                Words out(lanes);
                mont.Multiply(out.data(), ad.data(), bd.data());
                check(out, a, b);
                mont.Square(out.data(), ad.data());
                check(out, a, a);
                // In place over either factor.
                Words x = ad;
                mont.Multiply(x.data(), x.data(), bd.data());
                check(x, a, b);
                x = bd;
                mont.Multiply(x.data(), ad.data(), x.data());
                check(x, a, b);
                x = ad;
                mont.Square(x.data(), x.data());
                check(x, a, a);
            }
        }
}

// Two products at once give the digits of two single ones, also when the
// moduli have different digit counts within the same vectors, plain and
// pipelined.
TEST_F(IfmaKernel, PairEqualsTwoSingles) {
    std::mt19937_64 rng(53);
    const struct {
        size_t X, Y;
    } pairs[] = {{8, 8}, {16, 16}, {16, 15}, {15, 16}, {24, 23}, {32, 32}, {31, 32}, {4, 6}};
    for (const bool pipelined : {false, true})
        for (const auto& p : pairs) {
            for (int trial = 0; trial < 8; ++trial) {
                const mpz_class mx = Modulus(rng, p.X, trial % 5),
                                my = Modulus(rng, p.Y, trial % 4);
                const Words mxw = WordsOf(mx, p.X), myw = WordsOf(my, p.Y);
                const TIfmaMontgomery x(mxw.data(), p.X, pipelined), y(myw.data(), p.Y, pipelined);
                if (pipelined && x.Vectors() != y.Vectors()) continue;  // one digit more each
                ASSERT_EQ(x.Vectors(), y.Vectors()) << p.X << ", " << p.Y;
                const mpz_class wx = Working(mx, pipelined), wy = Working(my, pipelined);
                const Words ax = DigitsOf(Operand(rng, wx, x.Size(), trial % 7), x.Size());
                const Words bx = DigitsOf(Operand(rng, wx, x.Size(), 6), x.Size());
                const Words ay = DigitsOf(Operand(rng, wy, y.Size(), (trial + 3) % 7), y.Size());
                const Words by = DigitsOf(Operand(rng, wy, y.Size(), 6), y.Size());
                Words sx(x.Size()), sy(y.Size()), px(x.Size()), py(y.Size());
                x.Multiply(sx.data(), ax.data(), bx.data());
                y.Multiply(sy.data(), ay.data(), by.data());
                TIfmaMontgomery::MultiplyPair(x, px.data(), ax.data(), bx.data(), y, py.data(),
                                              ay.data(), by.data());
                EXPECT_EQ(px, sx) << p.X << ", " << p.Y << ", trial " << trial;
                EXPECT_EQ(py, sy) << p.X << ", " << p.Y << ", trial " << trial;
            }
        }
}

// Into the form (A R mod M for A shorter and longer than M) and out again,
// fully reduced; leaving M or 2M - 1 (pipelined: of M k) gives their
// residues.
TEST_F(IfmaKernel, EnterAndLeave) {
    std::mt19937_64 rng(54);
    for (const bool pipelined : {false, true})
        for (size_t n : Sizes) {
            ASSERT_TRUE(IfmaMontgomeryFits(n, pipelined)) << n;
            for (int trial = 0; trial < 6; ++trial) {
                const mpz_class m = Modulus(rng, n, trial % 5);
                const mpz_class mk = Working(m, pipelined);
                const Words mw = WordsOf(m, n);
                const TIfmaMontgomery mont(mw.data(), n, pipelined);
                const mpz_class r = mpz_class(1) << static_cast<mp_bitcnt_t>(52 * mont.Digits());
                Words a(1 + rng() % (2 * n + 1));
                for (auto& w : a) w = rng();
                Words form(mont.Size()), back(n);
                mont.Enter(form.data(), a.data(), a.size());
                mpz_class v;
                ASSERT_TRUE(Digits(form, v));
                EXPECT_TRUE(SameValue(v, MpzOfWords(a) * r % m)) << n;
                mont.Leave(back.data(), form.data());
                EXPECT_TRUE(SameValue(MpzOfWords(back), MpzOfWords(a) % m)) << n;
                for (const mpz_class& edge : {mk, mpz_class(2 * mk - 1), mpz_class(mk - 1)}) {
                    const Words d = DigitsOf(edge, mont.Size());
                    mont.Leave(back.data(), d.data());
                    mpz_class rInv;
                    mpz_invert(rInv.get_mpz_t(), r.get_mpz_t(), m.get_mpz_t());
                    EXPECT_TRUE(SameValue(MpzOfWords(back), edge * rInv % m)) << n;
                }
            }
        }
}

}  // namespace
