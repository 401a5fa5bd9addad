// The primes behind a modulus: whether two values are its prime factors, and
// finding them again from a key set N, E, D.
#pragma once

#include <optional>
#include <utility>

#include "Long.h"

// Two prime factors of a modulus, in no particular order.
using TPrimePair = std::pair<TLongInteger, TLongInteger>;

// True when P1 and P2 are different, both pass the strong test to each base
// of the small-prime table (as RandomPrime's primes do) and P1 * P2 = N.
bool IsPrimePairOf(const TLongInteger& P1, const TLongInteger& P2, const TLongInteger& N);

// Recovers the primes of N from a matching E and D (D the inverse of E
// modulo lambda(N), phi(N) or any multiple of lambda(N)): E * D - 1 = 2^s * t
// with t odd; for random bases g, a square root of 1 among g^t, g^(2t), ...
// other than 1 and N - 1 shares a factor with N (HAC 8.2.2 (i); Boneh,
// "Twenty years of attacks on the RSA cryptosystem", 1999, fact 1). The
// factors are checked with IsPrimePairOf. No value when N, E and D do not
// belong together, N has more than two prime factors, or no base splits N
// within the tries.
std::optional<TPrimePair> RecoverPrimes(const TLongInteger& N, const TLongInteger& E,
                                        const TLongInteger& D);
