// The whole private key set of a broken public key: from the prime factors
// of N (however they were found), D = E^-1 modulo lambda(N) as the key
// generation takes it, and the CRT values of a two-prime key.
#pragma once

#include <optional>
#include <vector>

#include "KeyDetails.h"
#include "KeyExport.h"
#include "KeyFormats.h"
#include "Long.h"

struct TRebuiltKey {
    TLongInteger N, E, D, Lambda;
    // P > Q, and the CRT values, only for N = P Q with P != Q.
    std::optional<TLongInteger> P, Q;
    std::optional<TCrtValues> Crt;

    // As a load of both kinds gives it (P and Q when known).
    TKeyNumbers Numbers() const;
    // As the save buttons take it.
    TKeySetValues Values() const;
};

// lambda(N) (Carmichael's function) from the prime factors of N, repeated by
// multiplicity: the lcm over the prime powers p^k of p^(k-1) (p - 1).
TLongInteger CarmichaelLambda(const std::vector<TLongInteger>& Primes);

// The key set of N and E from the prime factors of N (each prime, repeated
// by multiplicity; their product must be N). No value when the product is
// not N or E has no inverse modulo lambda(N).
std::optional<TRebuiltKey> RebuildKeySet(const TLongInteger& N, const TLongInteger& E,
                                         std::vector<TLongInteger> Primes);
