// The word-sized number theory of the factor base and the method stages
// against GMP: products and powers modulo a word on both sides of the
// one-word product, Jacobi symbols, and square roots modulo primes of every
// shape Tonelli-Shanks meets (p = 3 mod 4, and p - 1 divisible by a high
// power of 2), products by Barrett's reduction, and the exact division of a
// few words by an odd word.
#include <gtest/gtest.h>

#include <random>

#include "GmpOracle.h"
#include "WordMath.h"

namespace {

mpz_class M(uint64_t V) {
    mpz_class r;
    mpz_import(r.get_mpz_t(), 1, -1, sizeof V, 0, 0, &V);
    return r;
}

uint64_t U(const mpz_class& V) {
    uint64_t r = 0;
    mpz_export(&r, nullptr, -1, sizeof r, 0, 0, V.get_mpz_t());
    return r;
}

// Operands on both sides of 2^32, where the product leaves one word.
std::vector<uint64_t> Operands(std::mt19937_64& Rng) {
    std::vector<uint64_t> v = {0,
                               1,
                               2,
                               0xfffffffe,
                               0xffffffff,
                               0x100000000,
                               0x100000001,
                               0x7fffffffffffffff,
                               0xffffffffffffffff};
    for (int i = 0; i < 6; ++i) {
        v.push_back(Rng() >> 32);
        v.push_back(Rng());
    }
    return v;
}

TEST(WordMath, ProductsAndPowersAgainstGmp) {
    std::mt19937_64 rng(43);
    for (uint64_t m : {uint64_t{1}, uint64_t{3}, uint64_t{1000003}, uint64_t{0xfffffffb},
                       uint64_t{0x10000000f}, uint64_t{0xffffffffffffffc5}, rng() | 1, rng()}) {
        for (uint64_t a : Operands(rng)) {
            for (uint64_t b : Operands(rng)) {
                ASSERT_EQ(MulModWord(a, b, m), U(M(a) * M(b) % M(m))) << a << " " << b << " " << m;
            }
            for (uint64_t e : {uint64_t{0}, uint64_t{1}, uint64_t{2}, uint64_t{65537}, rng()}) {
                mpz_class want;
                mpz_powm(want.get_mpz_t(), M(a).get_mpz_t(), M(e).get_mpz_t(), M(m).get_mpz_t());
                ASSERT_EQ(PowModWord(a, e, m), U(want)) << a << " ^ " << e << " mod " << m;
            }
        }
    }
}

TEST(WordMath, JacobiAgainstGmp) {
    std::mt19937_64 rng(47);
    std::vector<uint64_t> moduli = {
        1, 3, 5, 7, 9, 15, 21, 45, 65537, 1000001, 0xffffffffffffffc5, 0xffffffffffffffff};
    for (int i = 0; i < 8; ++i) moduli.push_back(rng() | 1);
    for (uint64_t m : moduli) {
        std::vector<uint64_t> values = Operands(rng);
        for (uint64_t a : {m, m - 1, 2 * m, 3 * m + 2}) values.push_back(a);
        for (uint64_t a : values)
            ASSERT_EQ(JacobiWord(a, m), mpz_jacobi(M(a).get_mpz_t(), M(m).get_mpz_t()))
                << a << " / " << m;
    }
}

TEST(WordMath, SquareRootsModuloPrimes) {
    std::mt19937_64 rng(53);
    // 3 mod 4; 5 mod 8; p - 1 = 2^16, 7 2^20, 119 2^23, 2^32 - 2^20 + ... :
    // one to many rounds of Tonelli-Shanks.
    for (uint64_t p : {uint64_t{3}, uint64_t{7}, uint64_t{13}, uint64_t{65537}, uint64_t{7340033},
                       uint64_t{998244353}, uint64_t{4293918721}, uint64_t{1000003},
                       uint64_t{0xffffffffffffffc5}}) {
        for (uint64_t a : Operands(rng)) {
            const uint64_t r = SqrtModPrime(a, p);
            const int j = mpz_jacobi(M(a).get_mpz_t(), M(p).get_mpz_t());
            if (j == 1) {
                ASSERT_LT(r, p);
                ASSERT_EQ(U(M(r) * M(r) % M(p)), U(M(a) % M(p))) << a << " mod " << p;
            } else {
                ASSERT_EQ(r, 0u) << a << " mod " << p;
            }
        }
    }
}

TEST(WordMath, BarrettProductsAgainstGmp) {
    std::mt19937_64 rng(67);
    // The smallest odd moduli and the top of 32 bits, where the estimated
    // quotient falls short most often; factors above the modulus too.
    for (uint32_t p :
         {3u, 5u, 83u, 65521u, 4294967291u, 4294967295u, static_cast<uint32_t>(rng()) | 1u}) {
        const uint64_t r = UINT64_MAX / p;
        std::vector<uint32_t> values = {0, 1, p - 1, p - 2, 0xffffffffu, 0xfffffffeu};
        if (p > 3) values.push_back(p / 2);
        for (int i = 0; i < 12; ++i) values.push_back(static_cast<uint32_t>(rng()) % p);
        for (int i = 0; i < 4; ++i) values.push_back(static_cast<uint32_t>(rng()));
        for (uint32_t a : values)
            for (uint32_t b : values)
                ASSERT_EQ(MulModBarrett(a, b, p, r), U(M(a) * M(b) % M(p)))
                    << a << " " << b << " " << p;
    }
}

TEST(WordMath, ExactDivisionAgainstGmp) {
    std::mt19937_64 rng(59);
    // Small and 32-bit primes of the factor base, and odd divisors up to the
    // top of the word, where the borrow carried between words is largest.
    for (uint64_t p : {uint64_t{3}, uint64_t{5}, uint64_t{83}, uint64_t{65521},
                       uint64_t{4294967291}, uint64_t{0xffffffffffffffc5}, rng() | 1}) {
        const uint64_t inverse = InverseMod2To64(p);
        ASSERT_EQ(p * inverse, 1u) << p;
        for (size_t n = 1; n <= 4; ++n) {
            // Multiples and their neighbours, the largest multiple of n
            // words, zero, and words of all ones.
            std::vector<mpz_class> values = {0, mpz_class(1), (mpz_class(1) << (64 * n)) - 1};
            const mpz_class top = ((mpz_class(1) << (64 * n)) - 1) / M(p) * M(p);
            values.push_back(top);
            for (int k = 0; k < 8; ++k) {
                const mpz_class quotient = RandomMpz(rng, static_cast<int>(rng() % (64 * n)) + 1);
                const mpz_class multiple = quotient * M(p);
                if (multiple >= (mpz_class(1) << (64 * n))) continue;
                for (int d : {0, 1, -1, 2}) values.push_back(multiple + d);
            }
            for (const mpz_class& v : values) {
                if (v < 0 || v >= (mpz_class(1) << (64 * n))) continue;
                const std::vector<uint64_t> w = WordsOf(v, n);
                std::vector<uint64_t> q(n, 0xdeadbeef);
                const bool exact = DivideExactWords(q.data(), w.data(), n, p, inverse);
                ASSERT_EQ(exact, v % M(p) == 0) << v.get_str() << " / " << p;
                if (exact) {
                    ASSERT_EQ(MpzOfWords(q), v / M(p)) << v.get_str() << " / " << p;
                }
                // In place, as the sieve divides.
                std::vector<uint64_t> in = w;
                ASSERT_EQ(DivideExactWords(in.data(), in.data(), n, p, inverse), exact);
                if (exact) {
                    ASSERT_EQ(in, q);
                }
            }
        }
    }
}

}  // namespace
