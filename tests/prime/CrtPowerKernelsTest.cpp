// The private-key power by the primes in every kernel mode (both halves at
// once on IFMA, in turn on the ADX rows and the portable loops) against
// GMP: key shapes of RSA work, both primes of full size and one a bit
// short, and the edge blocks.
#include <gtest/gtest.h>

#include <random>

#include "CrtPower.h"
#include "GmpOracle.h"
#include "KernelModes.h"

namespace {

using CrtPowerKernels = KernelModesTest;
INSTANTIATE_TEST_SUITE_P(Modes, CrtPowerKernels, ::testing::ValuesIn(AllKernelModes),
                         KernelModeName);

TEST_P(CrtPowerKernels, MatchesGmp) {
    std::mt19937_64 rng(65537);
    const struct {
        int PBits, QBits;
    } shapes[] = {{256, 256}, {512, 512}, {512, 511}, {1024, 1024}, {1023, 1024}, {768, 767}};
    for (const auto& s : shapes) {
        mpz_class p, q;
        mpz_nextprime(p.get_mpz_t(), RandomMpz(rng, s.PBits).get_mpz_t());
        do {
            mpz_nextprime(q.get_mpz_t(), RandomMpz(rng, s.QBits).get_mpz_t());
        } while (q == p);
        const mpz_class n = p * q, lambda = lcm(mpz_class(p - 1), mpz_class(q - 1));
        mpz_class d;
        mpz_invert(d.get_mpz_t(), mpz_class(65537).get_mpz_t(), lambda.get_mpz_t());
        const auto power = TCrtPower::Make(FromMpz(p), FromMpz(q), FromMpz(n), FromMpz(d));
        ASSERT_TRUE(power.has_value());
        const mpz_class top = (mpz_class(1) << mpz_sizeinbase(n.get_mpz_t(), 2)) - 1;
        for (const mpz_class& block :
             {mpz_class(1), mpz_class(n - 1), mpz_class(p), mpz_class(2 * q), top,
              RandomMpz(rng, static_cast<int>(mpz_sizeinbase(n.get_mpz_t(), 2)) + 7),
              mpz_class(RandomMpz(rng, s.PBits + s.QBits) % n)}) {
            TLongInteger value = FromMpz(block);
            power->Apply(value);
            mpz_class want;
            mpz_powm(want.get_mpz_t(), block.get_mpz_t(), d.get_mpz_t(), n.get_mpz_t());
            EXPECT_EQ(ToMpz(value), want)
                << s.PBits << "/" << s.QBits << " block " << block.get_str(16);
        }
    }
}

}  // namespace
