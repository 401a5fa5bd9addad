// The strong test in every kernel mode (the power by the IFMA kernel, the
// ADX rows or the portable loops) against the plain model, at the sizes the
// IFMA kernel serves: primes, squares of primes, random odd numbers and
// numbers next to a power of two, with small, large and over-sized bases.
#include <gtest/gtest.h>

#include <random>

#include "KernelModes.h"
#include "Prime.h"
#include "PrimeModels.h"

namespace {

using StrongTestKernels = KernelModesTest;
INSTANTIATE_TEST_SUITE_P(Modes, StrongTestKernels, ::testing::ValuesIn(AllKernelModes),
                         KernelModeName);

TEST_P(StrongTestKernels, AgreesWithPlainModel) {
    std::mt19937_64 rng(52);
    for (int bits : {256, 513, 1023, 2048}) {
        mpz_class prime;
        mpz_nextprime(prime.get_mpz_t(), RandomMpz(rng, bits).get_mpz_t());
        mpz_class half;
        mpz_nextprime(half.get_mpz_t(), RandomMpz(rng, bits / 2).get_mpz_t());
        const mpz_class candidates[] = {prime, half * half, RandomMpz(rng, bits) | 1,
                                        (mpz_class(1) << bits) + 3, (mpz_class(1) << bits) - 1};
        for (const mpz_class& n : candidates) {
            for (const mpz_class& a : {mpz_class(3), mpz_class(131), mpz_class(n - 1),
                                       RandomMpz(rng, bits + 9), mpz_class(n + 3)}) {
                EXPECT_EQ(MillerRabinTest(FromMpz(a), FromMpz(n)), PlainStrongTest(a, n))
                    << bits << " bits, n " << n.get_str(16) << ", base " << a.get_str(16);
            }
        }
    }
}

}  // namespace
