// gcd, lcm, extended Euclid, coprimality, inverse and key sets: the fixed
// cases, the iterative loops against the recursive steps on signed random
// values, very long Euclid chains on a worker thread, and key sets from
// random prime pairs checked by encrypting and decrypting.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <thread>
#include <utility>

#include "GmpOracle.h"
#include "Prime.h"
#include "PrimeModels.h"

namespace {

TLongInteger L(int64_t V) { return TLongInteger(V); }

std::string Dec(const TLongInteger& V) { return V.ToString10(); }

TEST(KeyMath, GcdAndLcmCases) {
    struct TCase {
        int64_t A, B, Gcd, Lcm;
    };
    const TCase cases[] = {
        {240, 46, 2, 5520}, {7, 0, 7, 0},     {0, 7, 7, 0},      {0, 0, 0, 0},
        {4, 6, 2, 12},      {60, 52, 4, 780}, {5, 0, 5, 0},      {17, 3120, 1, 53040},
        {-4, 6, 2, -12},    {4, -6, -2, 12},  {-4, -6, -2, -12}, {1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Dec(GreatestCommonDivisor(L(c.A), L(c.B))), std::to_string(c.Gcd))
            << c.A << ", " << c.B;
        EXPECT_EQ(Dec(LeastCommonMultiple(L(c.A), L(c.B))), std::to_string(c.Lcm))
            << c.A << ", " << c.B;
        EXPECT_EQ(GreatestCommonDivisor(L(c.A), L(c.B)).ToString10(), PlainGcd(c.A, c.B).get_str());
    }
    EXPECT_TRUE(GreatestCommonDivisor(L(0), L(0)).Symb());
}

TEST(KeyMath, ExtendedEuclidCases) {
    struct TCase {
        int64_t A, B, G, X, Y;
    };
    const TCase cases[] = {
        {240, 46, 2, -9, 47},   {7, 0, 7, 1, 0},    {0, 7, 7, 0, 1},   {0, 0, 0, 1, 0},
        {17, 3120, 1, -367, 2}, {3, 40, 1, -13, 1}, {-1, 5, -1, 1, 0},
    };
    for (const auto& c : cases) {
        TLongInteger x = L(123), y = L(-456);
        const TLongInteger g = ExtendedEuclid(L(c.A), L(c.B), x, y);
        EXPECT_EQ(Dec(g), std::to_string(c.G)) << c.A << ", " << c.B;
        EXPECT_EQ(Dec(x), std::to_string(c.X)) << c.A << ", " << c.B;
        EXPECT_EQ(Dec(y), std::to_string(c.Y)) << c.A << ", " << c.B;
        mpz_class px, py;
        EXPECT_MPZ_EQ(PlainExtendedEuclid(c.A, c.B, px, py), c.G);
        EXPECT_MPZ_EQ(px, c.X);
        EXPECT_MPZ_EQ(py, c.Y);
    }
}

TEST(KeyMath, CoprimeAndInverseCases) {
    struct TCoprime {
        int64_t A, B;
        bool Expected;
    };
    const TCoprime coprime[] = {{3, 40, true}, {4, 40, false}, {0, 1, true},
                                {0, 0, false}, {1, 0, false},  {1, 1, true},
                                {-3, 5, true}, {6, -4, false}, {17, 3120, true}};
    for (const auto& c : coprime) {
        EXPECT_EQ(IsCoprime(L(c.A), L(c.B)), c.Expected) << c.A << ", " << c.B;
    }
    struct TInverse {
        int64_t A, M, Inverse;  // -1: no inverse
    };
    const TInverse inverse[] = {{17, 3120, 2753}, {3, 40, 27}, {4, 40, -1}, {1, 1, 0},  {0, 7, -1},
                                {8, 7, 1},        {1, 7, 1},   {-1, 5, 4},  {-3, 7, 2}, {6, 9, -1}};
    for (const auto& c : inverse) {
        const auto result = ModularInverse(L(c.A), L(c.M));
        if (c.Inverse < 0) {
            EXPECT_FALSE(result.has_value()) << c.A << ", " << c.M;
        } else {
            ASSERT_TRUE(result.has_value()) << c.A << ", " << c.M;
            EXPECT_EQ(Dec(*result), std::to_string(c.Inverse)) << c.A << ", " << c.M;
        }
    }
}

// The loops against the recursive steps, with both signs, and the inverse
// against its defining property.
TEST(KeyMath, LoopsAgreeWithRecursiveSteps) {
    std::mt19937_64 rng(31);
    for (int i = 0; i < 400; ++i) {
        const int bits = 1 + static_cast<int>(rng() % 300);
        const mpz_class a = RandomMpz(rng, bits, true);
        const mpz_class b = RandomMpz(rng, 1 + static_cast<int>(rng() % 300), true);
        mpz_class px, py;
        const mpz_class pg = PlainExtendedEuclid(a, b, px, py);
        TLongInteger x, y;
        const TLongInteger g = ExtendedEuclid(FromMpz(a), FromMpz(b), x, y);
        ASSERT_MPZ_EQ(ToMpz(g), pg);
        EXPECT_MPZ_EQ(ToMpz(x), px);
        EXPECT_MPZ_EQ(ToMpz(y), py);
        EXPECT_MPZ_EQ(a * px + b * py, pg);
        EXPECT_MPZ_EQ(ToMpz(GreatestCommonDivisor(FromMpz(a), FromMpz(b))), PlainGcd(a, b));
        EXPECT_MPZ_EQ(ToMpz(LeastCommonMultiple(FromMpz(a), FromMpz(b))), a * b / pg);
        EXPECT_MPZ_EQ(IsCoprime(FromMpz(a), FromMpz(b)), abs(pg) == 1);
        const mpz_class m = abs(b) + 1;
        const auto inverse = ModularInverse(FromMpz(a), FromMpz(m));
        mpz_class g2;
        mpz_gcd(g2.get_mpz_t(), a.get_mpz_t(), m.get_mpz_t());
        ASSERT_EQ(inverse.has_value(), g2 == 1);
        if (inverse) {
            const mpz_class v = ToMpz(*inverse);
            EXPECT_MPZ_GE(v, 0);
            EXPECT_MPZ_LT(v, m);
            EXPECT_MPZ_EQ(((a * v - 1) % m), 0) << a.get_str() << " " << m.get_str();
        }
    }
}

// Consecutive Fibonacci numbers give the longest Euclid chains: about 11,800
// steps at 8,192 bits. Run on a worker thread, whose stack is the smaller.
TEST(KeyMath, LongChainsOnWorkerThread) {
    mpz_class f1, f2;
    mpz_fib2_ui(f2.get_mpz_t(), f1.get_mpz_t(), 11800);  // F(11800), F(11799)
    ASSERT_GE(mpz_sizeinbase(f2.get_mpz_t(), 2), 8000u);
    std::thread worker([&] {
        TLongInteger x, y;
        const TLongInteger g = ExtendedEuclid(FromMpz(f2), FromMpz(f1), x, y);
        EXPECT_MPZ_EQ(ToMpz(g), 1);
        EXPECT_MPZ_EQ(f2 * ToMpz(x) + f1 * ToMpz(y), 1);
        EXPECT_MPZ_EQ(ToMpz(GreatestCommonDivisor(FromMpz(f2), FromMpz(f1))), 1);
        EXPECT_MPZ_EQ(ToMpz(LeastCommonMultiple(FromMpz(f2), FromMpz(f1))), f2 * f1);
        EXPECT_TRUE(IsCoprime(FromMpz(f2), FromMpz(f1)));
        const auto inverse = ModularInverse(FromMpz(f1), FromMpz(f2));
        ASSERT_TRUE(inverse.has_value());
        EXPECT_MPZ_EQ(ToMpz(*inverse) * f1 % f2, 1);
    });
    worker.join();
}

TEST(KeyMath, CalculateKeysCases) {
    struct TCase {
        int64_t P1, P2, E0, N, E, D;
    };
    const TCase cases[] = {
        {61, 53, 17, 3233, 17, 413},
        {61, 53, 1000, 3233, 503, 107},
        {61, 53, 65537, 3233, 517, 433},
        {3, 5, 16, 15, 3, 3},
        {61, 53, 0, 3233, 1, 1},
        {2, 2, 5, 4, 0, 0},
        {2, 3, 7, 6, 1, 1},
    };
    for (const auto& c : cases) {
        TLongInteger e = L(99), d = L(-12345), n = L(7);
        CalculateKeys(L(c.P1), L(c.P2), L(c.E0), e, d, n);
        EXPECT_EQ(Dec(n), std::to_string(c.N)) << c.P1 << " " << c.P2 << " " << c.E0;
        EXPECT_EQ(Dec(e), std::to_string(c.E)) << c.P1 << " " << c.P2 << " " << c.E0;
        EXPECT_EQ(Dec(d), std::to_string(c.D)) << c.P1 << " " << c.P2 << " " << c.E0;
    }
}

// Outputs may be the inputs themselves; a pair whose lcm(P1 - 1, P2 - 1) is
// not positive is refused with the outputs untouched instead of halving E
// forever.
TEST(KeyMath, CalculateKeysAliasingAndRefusal) {
    TLongInteger p1 = L(61), p2 = L(53), e = L(65537), d, n;
    CalculateKeys(p1, p2, e, e, d, p1);
    EXPECT_EQ(Dec(p1), "3233");
    EXPECT_EQ(Dec(e), "517");
    EXPECT_EQ(Dec(d), "433");
    const std::pair<int64_t, int64_t> refused[] = {{1, 53}, {53, 1}, {1, 1}, {0, 0}};
    for (const auto& [q1, q2] : refused) {
        TLongInteger e2 = L(11), d2 = L(22), n2 = L(33);
        EXPECT_THROW(CalculateKeys(L(q1), L(q2), L(17), e2, d2, n2), std::invalid_argument);
        EXPECT_EQ(Dec(e2), "11");
        EXPECT_EQ(Dec(d2), "22");
        EXPECT_EQ(Dec(n2), "33");
    }
}

// Key sets from random prime pairs: E D = 1 mod lcm(P1 - 1, P2 - 1), E
// derived as described, and m^E^D = m mod N for random messages.
TEST(KeyMath, CalculateKeysOnRandomPrimePairs) {
    std::mt19937_64 rng(99);
    const int sizes[] = {16, 17, 64, 100, 256, 512, 1024};
    for (int bits : sizes) {
        for (int round = 0; round < (bits >= 512 ? 2 : 5); ++round) {
            mpz_class p1 = RandomMpz(rng, bits), p2 = RandomMpz(rng, bits);
            mpz_nextprime(p1.get_mpz_t(), p1.get_mpz_t());
            mpz_nextprime(p2.get_mpz_t(), p2.get_mpz_t());
            const mpz_class e0 = RandomMpz(rng, 16 + static_cast<int>(rng() % 49));
            TLongInteger e, d, n;
            CalculateKeys(FromMpz(p1), FromMpz(p2), FromMpz(e0), e, d, n);
            mpz_class l;
            const mpz_class a = p1 - 1, b = p2 - 1;
            mpz_lcm(l.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
            mpz_class expectedE = e0;
            while (expectedE >= l) expectedE >>= 1;
            for (;;) {
                mpz_class g;
                mpz_gcd(g.get_mpz_t(), expectedE.get_mpz_t(), l.get_mpz_t());
                if (g == 1) break;
                ++expectedE;
            }
            EXPECT_MPZ_EQ(ToMpz(n), p1 * p2);
            EXPECT_MPZ_EQ(ToMpz(e), expectedE);
            const mpz_class dv = ToMpz(d);
            EXPECT_MPZ_GT(dv, 0);
            EXPECT_MPZ_LT(dv, l);
            EXPECT_MPZ_EQ(ToMpz(e) * dv % l, 1);
            for (int k = 0; k < 3; ++k) {
                const mpz_class m = RandomMpz(rng, 2 * bits - 2) % (p1 * p2);
                TLongInteger c = FromMpz(m);
                if (c.IsZero()) continue;
                c.PowAndMod(e, n);
                if (c.IsZero()) continue;
                c.PowAndMod(d, n);
                EXPECT_MPZ_EQ(ToMpz(c), m);
            }
        }
    }
}

}  // namespace
