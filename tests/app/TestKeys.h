// Test keys made with GMP, independent of the program's own prime search
// and key derivation: two random primes whose product has exactly the
// requested bit length, a public exponent coprime to lcm(P1 - 1, P2 - 1)
// and its inverse.
#pragma once

#include <gmpxx.h>

#include <random>

#include "GmpOracle.h"
#include "Long.h"
#include "Prime.h"

struct TTestKey {
    mpz_class P1, P2, N, E, D;
    TLongInteger LongN() const { return FromMpz(N); }
    TLongInteger LongE() const { return FromMpz(E); }
    TLongInteger LongD() const { return FromMpz(D); }
};

inline TTestKey MakeTestKey(std::mt19937_64& Rng, int NBits) {
    TTestKey Key;
    for (;;) {
        const int Bits1 = NBits / 2;
        const int Bits2 = NBits - Bits1;
        mpz_nextprime(Key.P1.get_mpz_t(), RandomMpz(Rng, Bits1).get_mpz_t());
        mpz_nextprime(Key.P2.get_mpz_t(), RandomMpz(Rng, Bits2).get_mpz_t());
        Key.N = Key.P1 * Key.P2;
        if (Key.P1 == Key.P2 || static_cast<int>(mpz_sizeinbase(Key.N.get_mpz_t(), 2)) != NBits)
            continue;
        mpz_class L;
        mpz_lcm(L.get_mpz_t(), mpz_class(Key.P1 - 1).get_mpz_t(),
                mpz_class(Key.P2 - 1).get_mpz_t());
        Key.E = 65537;
        if (Key.E >= L) Key.E = 3;
        while (gcd(Key.E, L) != 1) Key.E += 2;
        mpz_invert(Key.D.get_mpz_t(), Key.E.get_mpz_t(), L.get_mpz_t());
        return Key;
    }
}

// A key set of the program's own making: two different primes from
// RandomPrime and CalculateKeys from a random exponent start.
struct TOwnKey {
    TLongInteger P1, P2, E, D, N;
};

inline TOwnKey MakeOwnKey(int PrimeBits, int ExponentStartBits = 64) {
    const auto Table = SmallPrimes(32);
    TOwnKey K;
    do {
        K.P1 = RandomPrime(PrimeBits, Table);
        K.P2 = RandomPrime(PrimeBits, Table);
    } while (K.P1.Equal(K.P2));
    TLongInteger E0;
    E0.FromRandom(ExponentStartBits);
    CalculateKeys(K.P1, K.P2, E0, K.E, K.D, K.N);
    return K;
}
