// The strong test in every kernel mode (the power by the IFMA kernel, the
// ADX rows or the portable loops) against the plain model, at the sizes the
// IFMA kernel serves: primes, squares of primes, random odd numbers and
// numbers next to a power of two, with small, large and over-sized bases.
#include <gtest/gtest.h>

#include <random>

#include "KernelModes.h"
#include "Prime.h"
#include "PrimeModels.h"
#include "StrongTester.h"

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

// The strong test itself, base 2 included (MillerRabinTest passes base 2
// untested): a^d = 1 or a^(d 2^r) = N - 1 for some r < s.
bool StrongModel(const mpz_class& A, const mpz_class& N) {
    const mpz_class m = N - 1;
    mpz_class d = m;
    int s = 0;
    while (mpz_even_p(d.get_mpz_t())) {
        d >>= 1;
        ++s;
    }
    mpz_class x;
    mpz_powm(x.get_mpz_t(), A.get_mpz_t(), d.get_mpz_t(), N.get_mpz_t());
    if (x == 1 || x == m) return true;
    for (int r = 1; r < s; ++r) {
        x = x * x % N;
        if (x == m) return true;
    }
    return false;
}

// One-word bases take the windowed power, whose window width depends on the
// base's size: bases from 0 to just below 2^63 (and the general path above),
// on one-word moduli, moduli just above 2^(64 k - 1) and 2^(64 k), all-ones
// words, primes, strong pseudoprimes and their products.
TEST_P(StrongTestKernels, WordBasesAgreeWithModel) {
    std::mt19937_64 rng(63);
    const uint64_t bases[] = {0,
                              1,
                              2,
                              3,
                              4,
                              5,
                              6,
                              97,
                              131,
                              257,
                              (uint64_t{1} << 21) - 1,
                              uint64_t{1} << 21,
                              (uint64_t{1} << 31) - 1,
                              (uint64_t{1} << 32) + 15,
                              (uint64_t{1} << 40) + 1,
                              (uint64_t{1} << 62) + 3,
                              (uint64_t{1} << 63) - 25,
                              uint64_t{1} << 63,
                              ~uint64_t{0}};
    std::vector<mpz_class> moduli = {mpz_class("3215031751"),          mpz_class("2152302898747"),
                                     mpz_class("3474749660383"),       mpz_class("341550071728321"),
                                     mpz_class("3825123056546413051"), mpz_class(131 * 137)};
    for (int bits : {64, 65, 127, 128, 192, 255, 256, 320, 511, 512, 576}) {
        mpz_class prime;
        mpz_nextprime(prime.get_mpz_t(), RandomMpz(rng, bits).get_mpz_t());
        mpz_class half;
        mpz_nextprime(half.get_mpz_t(), RandomMpz(rng, bits / 2).get_mpz_t());
        moduli.push_back(prime);
        moduli.push_back(half * half);
        moduli.push_back(RandomMpz(rng, bits) | 1);
        moduli.push_back((mpz_class(1) << (bits - 1)) + 1);
        moduli.push_back((mpz_class(1) << bits) + 1);
        moduli.push_back((mpz_class(1) << bits) - 1);
    }
    for (const mpz_class& n : moduli) {
        if (n < 5) continue;
        TLongInteger candidate = FromMpz(n);
        TStrongTester tester(candidate.Words());
        for (uint64_t a : bases) {
            const uint64_t word[1] = {a};
            const mpz_class base = MpzOfWords({a});
            EXPECT_EQ(tester.Passes(word), StrongModel(base, n))
                << "n " << n.get_str() << ", base " << a;
        }
    }
}

}  // namespace
