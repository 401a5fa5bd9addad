// Q(x) = A x^2 + 2 B x + C in words against GMP, for polynomials of the
// sieve's shape from small to the largest sizes the sieve takes: A
// dividing B^2 - kN, |x| up to the ends of the 32-bit offsets, and values
// of both signs with carries through every word.
#include <gtest/gtest.h>

#include <random>

#include "GmpOracle.h"
#include "SiqsPolyValue.h"

namespace {

TEST(SiqsPolyValue, ValuesAgainstGmp) {
    std::mt19937_64 rng(61);
    for (int bits : {40, 64, 65, 100, 128, 160, 192, 256, 330, 400}) {
        for (int trial = 0; trial < 6; ++trial) {
            // kN = B^2 - A C with |B| about A, A about sqrt(kN) / 2^15, as
            // the sieve chooses them; the sign of C and of B from the trial.
            const mpz_class a = RandomMpz(rng, bits / 2 - 15 > 2 ? bits / 2 - 15 : 2);
            mpz_class b = RandomMpz(rng, static_cast<int>(mpz_sizeinbase(a.get_mpz_t(), 2)));
            if (trial % 2 == 1) b = -b;
            mpz_class c = RandomMpz(rng, bits / 2 + 15);
            if (trial % 3 != 2) c = -c;
            const mpz_class kn = b * b - a * c;
            TSiqsPolyValue poly;
            poly.Set(FromMpz(a), FromMpz(b), FromMpz(kn));
            std::vector<int64_t> xs = {
                0, 1, -1, 2, -2, 32767, -32768, (int64_t{1} << 31) - 1, -(int64_t{1} << 31) + 1};
            for (int k = 0; k < 10; ++k)
                xs.push_back(static_cast<int64_t>(rng() % 262144) - 131072);
            std::vector<uint64_t> out;
            for (int64_t x : xs) {
                const mpz_class want = a * x * x + 2 * b * x + c;
                const bool nonNegative = poly.Value(x, out);
                EXPECT_EQ(nonNegative, want >= 0) << bits << " " << x;
                EXPECT_EQ(MpzOfWords(out), abs(want)) << bits << " " << x;
                EXPECT_TRUE(out.size() == 1 || out.back() != 0) << bits << " " << x;
            }
        }
    }
}

}  // namespace
