// The primes behind a modulus: whether two values are its prime factors, and
// finding them again from a key set N, E, D.
#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "Long.h"

// Two prime factors of a modulus, in no particular order.
using TPrimePair = std::pair<TLongInteger, TLongInteger>;

// Called between the steps of long work (each strong test, each base tried):
// it may throw to stop the work, which then leaves by that exception. An
// empty function checks nothing.
using TWorkPoll = std::function<void()>;

// True when Candidate is at least 2 and passes the strong test to every odd
// base of the small-prime table RandomPrime uses (or is one of its entries).
// Poll runs before each strong test.
bool IsTablePrime(const TLongInteger& Candidate, const TWorkPoll& Poll = {});

// True when P1 and P2 are different, both pass the strong test to each base
// of the small-prime table (as RandomPrime's primes do) and P1 * P2 = N.
// Poll runs before each strong test.
bool IsPrimePairOf(const TLongInteger& P1, const TLongInteger& P2, const TLongInteger& N,
                   const TWorkPoll& Poll = {});

// Recovers the primes of N from a matching E and D (D the inverse of E
// modulo lambda(N), phi(N) or any multiple of lambda(N)): E * D - 1 = 2^s * t
// with t odd; for random bases g, a square root of 1 among g^t, g^(2t), ...
// other than 1 and N - 1 shares a factor with N (HAC 8.2.2 (i); Boneh,
// "Twenty years of attacks on the RSA cryptosystem", 1999, fact 1). The
// factors are checked with IsPrimePairOf. No value when N, E and D do not
// belong together, N has more than two prime factors, or no base splits N
// within the tries. Poll runs before each base and each strong test.
std::optional<TPrimePair> RecoverPrimes(const TLongInteger& N, const TLongInteger& E,
                                        const TLongInteger& D, const TWorkPoll& Poll = {});
