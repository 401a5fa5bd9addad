// The private-key power by the Chinese remainder theorem against the plain
// PowAndMod on the same numbers: random key sets from 32 to 2,048 bits, the
// edge blocks (0, 1, N - 1, N, multiples of either prime, values above N,
// negative values) and exponents that are no inverse at all.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "CrtPower.h"
#include "GmpOracle.h"

namespace {

struct TPrimes {
    mpz_class P, Q, N;
};

TPrimes MakePrimes(std::mt19937_64& Rng, int PBits, int QBits) {
    TPrimes Key;
    do {
        mpz_nextprime(Key.P.get_mpz_t(), RandomMpz(Rng, PBits).get_mpz_t());
        mpz_nextprime(Key.Q.get_mpz_t(), RandomMpz(Rng, QBits).get_mpz_t());
    } while (Key.P == Key.Q || Key.P == 2 || Key.Q == 2);
    Key.N = Key.P * Key.Q;
    return Key;
}

// The blocks to try: the edges, then random values below N and up to the
// cipher block size (8 bits more than N has), and their negatives.
std::vector<mpz_class> Blocks(std::mt19937_64& Rng, const TPrimes& Key) {
    std::vector<mpz_class> Blocks;
    for (const mpz_class& Edge : {mpz_class(0), mpz_class(1), mpz_class(2), mpz_class(Key.N - 1),
                                  Key.N, mpz_class(Key.N + 1), Key.P, Key.Q, mpz_class(3 * Key.P),
                                  mpz_class(5 * Key.Q), mpz_class(2 * Key.N), mpz_class(Key.P - 1),
                                  mpz_class(Key.Q + 1), mpz_class(Key.N * Key.P)})
        Blocks.push_back(Edge);
    const size_t Bits = mpz_sizeinbase(Key.N.get_mpz_t(), 2);
    for (int I = 0; I < 6; ++I) Blocks.push_back(RandomMpz(Rng, static_cast<int>(Bits)) % Key.N);
    for (int I = 0; I < 3; ++I) Blocks.push_back(RandomMpz(Rng, static_cast<int>(Bits + 7)));
    const size_t Count = Blocks.size();
    for (size_t I = 1; I < 6; ++I) Blocks.push_back(-Blocks[I + Count - 6]);
    Blocks.push_back(-Key.P);
    return Blocks;
}

void ExpectSameAsPlain(const TPrimes& Key, const mpz_class& D, std::mt19937_64& Rng) {
    const TLongInteger N = FromMpz(Key.N);
    const TLongInteger LongD = FromMpz(D);
    // Either order of the primes.
    for (const bool Swap : {false, true}) {
        const auto Power =
            TCrtPower::Make(FromMpz(Swap ? Key.Q : Key.P), FromMpz(Swap ? Key.P : Key.Q), N, LongD);
        ASSERT_TRUE(Power.has_value());
        for (const mpz_class& Block : Blocks(Rng, Key)) {
            TLongInteger Plain = FromMpz(Block);
            Plain.PowAndMod(LongD, N);
            TLongInteger Crt = FromMpz(Block);
            Power->Apply(Crt);
            EXPECT_EQ(Crt.ToString16(), Plain.ToString16())
                << "N " << Key.N.get_str(16) << " D " << D.get_str(16) << " block "
                << Block.get_str(16);
        }
    }
}

TEST(CrtPower, SameNumberAsThePlainPower) {
    std::mt19937_64 Rng(2024);
    const struct {
        int PBits, QBits, Rounds;
    } Sizes[] = {{16, 16, 6},   {17, 40, 4},   {64, 64, 4},     {65, 63, 3},    {128, 128, 3},
                 {256, 200, 2}, {512, 512, 2}, {1024, 1024, 1}, {1024, 1000, 1}};
    for (const auto& Size : Sizes) {
        for (int Round = 0; Round < Size.Rounds; ++Round) {
            const TPrimes Key = MakePrimes(Rng, Size.PBits, Size.QBits);
            const mpz_class Phi = (Key.P - 1) * (Key.Q - 1);
            mpz_class Lambda;
            mpz_lcm(Lambda.get_mpz_t(), mpz_class(Key.P - 1).get_mpz_t(),
                    mpz_class(Key.Q - 1).get_mpz_t());
            mpz_class E = 65537, DPhi, DLambda;
            while (gcd(E, Phi) != 1) E += 2;
            mpz_invert(DPhi.get_mpz_t(), E.get_mpz_t(), Phi.get_mpz_t());
            mpz_invert(DLambda.get_mpz_t(), E.get_mpz_t(), Lambda.get_mpz_t());
            // Inverses modulo phi and lambda; exponents that are multiples of
            // P - 1 (a half exponent of 0); an even one; one above N.
            const mpz_class Exponents[] = {DPhi,
                                           DLambda,
                                           mpz_class(Key.P - 1),
                                           Lambda,
                                           mpz_class(Phi * 3 + 2),
                                           mpz_class(Key.N + 12345),
                                           mpz_class(1),
                                           mpz_class(2)};
            for (const mpz_class& D : Exponents) ExpectSameAsPlain(Key, D, Rng);
        }
    }
}

TEST(CrtPower, RefusedWithoutTwoDifferentOddPrimesOfNOrAPositiveExponent) {
    std::mt19937_64 Rng(7);
    const TPrimes Key = MakePrimes(Rng, 64, 64);
    const TLongInteger P = FromMpz(Key.P), Q = FromMpz(Key.Q), N = FromMpz(Key.N);
    const TLongInteger D = FromMpz(mpz_class(65537));
    const struct {
        const char* Case;
        mpz_class P, Q, N, D;
    } Cases[] = {
        {"same prime twice", Key.P, Key.P, Key.P * Key.P, 65537},
        {"product is not N", Key.P, Key.Q, Key.N + 2, 65537},
        {"a factor not prime", Key.P * 3, Key.Q, Key.N * 3, 65537},
        {"the prime 2", 2, Key.Q, 2 * Key.Q, 65537},
        {"zero exponent", Key.P, Key.Q, Key.N, 0},
        {"negative exponent", Key.P, Key.Q, Key.N, -3},
    };
    for (const auto& Case : Cases)
        EXPECT_FALSE(
            TCrtPower::Make(FromMpz(Case.P), FromMpz(Case.Q), FromMpz(Case.N), FromMpz(Case.D))
                .has_value())
            << Case.Case;
    EXPECT_TRUE(TCrtPower::Make(P, Q, N, D).has_value());
}

}  // namespace
