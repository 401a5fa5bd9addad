// Recovering the primes of a modulus from N, E and D, and recognising them:
// key sets made with GMP, D taken modulo lambda(N) and modulo phi(N), and
// sets that do not belong together.
#include <gtest/gtest.h>

#include <random>

#include "GmpOracle.h"
#include "KeyRecovery.h"

namespace {

struct TGmpKey {
    mpz_class P, Q, N, E, DLambda, DPhi;
};

TGmpKey MakeKey(std::mt19937_64& Rng, int PrimeBits) {
    for (;;) {
        TGmpKey Key;
        mpz_nextprime(Key.P.get_mpz_t(), RandomMpz(Rng, PrimeBits).get_mpz_t());
        mpz_nextprime(Key.Q.get_mpz_t(), RandomMpz(Rng, PrimeBits).get_mpz_t());
        if (Key.P == Key.Q) continue;
        Key.N = Key.P * Key.Q;
        const mpz_class Phi = (Key.P - 1) * (Key.Q - 1);
        mpz_class Lambda;
        mpz_lcm(Lambda.get_mpz_t(), mpz_class(Key.P - 1).get_mpz_t(),
                mpz_class(Key.Q - 1).get_mpz_t());
        Key.E = 65537;
        if (Key.E >= Lambda) Key.E = 3;
        while (gcd(Key.E, Phi) != 1) Key.E += 2;
        mpz_invert(Key.DLambda.get_mpz_t(), Key.E.get_mpz_t(), Lambda.get_mpz_t());
        mpz_invert(Key.DPhi.get_mpz_t(), Key.E.get_mpz_t(), Phi.get_mpz_t());
        return Key;
    }
}

bool IsPair(const std::optional<TPrimePair>& Pair, const TGmpKey& Key) {
    if (!Pair) return false;
    const mpz_class A = ToMpz(Pair->first), B = ToMpz(Pair->second);
    return (A == Key.P && B == Key.Q) || (A == Key.Q && B == Key.P);
}

TEST(KeyRecovery, RecoversBothPrimesForEitherD) {
    std::mt19937_64 Rng(11);
    for (const int Bits : {16, 32, 64, 128, 512, 1024}) {
        for (int Round = 0; Round < 3; ++Round) {
            const TGmpKey Key = MakeKey(Rng, Bits);
            EXPECT_TRUE(
                IsPair(RecoverPrimes(FromMpz(Key.N), FromMpz(Key.E), FromMpz(Key.DLambda)), Key))
                << Bits << " bits, D mod lambda";
            EXPECT_TRUE(
                IsPair(RecoverPrimes(FromMpz(Key.N), FromMpz(Key.E), FromMpz(Key.DPhi)), Key))
                << Bits << " bits, D mod phi";
        }
    }
}

TEST(KeyRecovery, RefusesSetsThatDoNotBelongTogether) {
    std::mt19937_64 Rng(12);
    const TGmpKey Key = MakeKey(Rng, 256);
    const TGmpKey Other = MakeKey(Rng, 256);
    const TLongInteger N = FromMpz(Key.N), E = FromMpz(Key.E), D = FromMpz(Key.DLambda);
    EXPECT_FALSE(RecoverPrimes(N, E, FromMpz(Key.DLambda + 2)));
    EXPECT_FALSE(RecoverPrimes(FromMpz(Other.N), E, D));
    EXPECT_FALSE(RecoverPrimes(N, TLongInteger(), D));
    EXPECT_FALSE(RecoverPrimes(TLongInteger(int32_t{5}), E, D));
    mpz_class Negative = -Key.N;
    EXPECT_FALSE(RecoverPrimes(FromMpz(Negative), E, D));
    // Three primes: a square root of 1 splits N, but not into two primes.
    mpz_class R;
    mpz_nextprime(R.get_mpz_t(), RandomMpz(Rng, 64).get_mpz_t());
    const mpz_class N3 = Key.P * Key.Q * R;
    mpz_class Lambda3, D3;
    mpz_lcm(Lambda3.get_mpz_t(), mpz_class(Key.P - 1).get_mpz_t(),
            mpz_class(Key.Q - 1).get_mpz_t());
    mpz_lcm(Lambda3.get_mpz_t(), Lambda3.get_mpz_t(), mpz_class(R - 1).get_mpz_t());
    if (mpz_invert(D3.get_mpz_t(), Key.E.get_mpz_t(), Lambda3.get_mpz_t()) != 0) {
        EXPECT_FALSE(RecoverPrimes(FromMpz(N3), E, FromMpz(D3)));
    }
}

TEST(KeyRecovery, RecognisesPrimePairs) {
    std::mt19937_64 Rng(13);
    const TGmpKey Key = MakeKey(Rng, 128);
    const TLongInteger P = FromMpz(Key.P), Q = FromMpz(Key.Q), N = FromMpz(Key.N);
    struct TCase {
        const char* Name;
        TLongInteger P1, P2, N;
        bool Expected;
    };
    const TCase Cases[] = {
        {"the primes", P, Q, N, true},
        {"either order", Q, P, N, true},
        {"other modulus", P, Q, FromMpz(Key.N + 2), false},
        {"same prime twice", P, P, FromMpz(Key.P * Key.P), false},
        {"a composite factor", TLongInteger(int32_t{1}), N, N, false},
        {"zero", TLongInteger(), Q, TLongInteger(), false},
        {"9 * 11 composite", TLongInteger(int32_t{9}), TLongInteger(int32_t{11}),
         TLongInteger(int32_t{99}), false},
        {"2 * 3", TLongInteger(int32_t{2}), TLongInteger(int32_t{3}), TLongInteger(int32_t{6}),
         true},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(IsPrimePairOf(Case.P1, Case.P2, Case.N), Case.Expected) << Case.Name;
}

}  // namespace
