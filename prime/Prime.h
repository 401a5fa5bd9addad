// Module Prime: the number theory of key generation over TLongInteger. The
// table of small primes, the strong probable-prime test, the random prime
// search, gcd, lcm, extended Euclid, modular inverse and the derivation of a
// key set. Every routine returns a new value owned by the caller and leaves
// its read-only arguments' values unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Long.h"

// The first Count primes in increasing order, found by trial division by the
// primes already found. Count 0 (or a negative Count) gives an empty table.
std::vector<TLongInteger> SmallPrimes(int32_t Count);

// Strong probable-prime test (Miller-Rabin; Knuth, TAOCP vol. 2, 4.5.4,
// algorithm P) of Candidate to Base. True when Candidate is prime or a strong
// probable prime to Base. Two-bit candidates (2, 3) pass for every base; base
// 2 passes every odd candidate; an even candidate, and any candidate below 2,
// fails. Base and Candidate are non-negative in every intended use.
bool MillerRabinTest(const TLongInteger& Base, const TLongInteger& Candidate);

// A random prime of Bits - 1 or Bits bits (Bits >= 4): the first candidate of
// the walk 6r + 1, 6r + 5, 6r + 7, ... (r a random odd value of Bits - 3
// bits) that passes the table: equal to an entry, or not divisible by any
// entry and a strong probable prime to every entry. Table is only read, so
// several searches may share it. Bits <= 3 start the walk at 1, which fails
// the strong test, so the search gives 5 with the usual table. A table with
// an entry of magnitude 1 would reject every candidate: std::invalid_argument
// once the walk has passed every entry.
TLongInteger RandomPrime(int32_t Bits, const std::vector<TLongInteger>& Table);

// gcd(A, B) by Euclid's algorithm with the truncating, dividend-signed
// remainder of Modulus (so the sign follows the last non-zero remainder);
// gcd(0, 0) = 0.
TLongInteger GreatestCommonDivisor(const TLongInteger& A, const TLongInteger& B);

// A * B / gcd(A, B); zero when both are zero.
TLongInteger LeastCommonMultiple(const TLongInteger& A, const TLongInteger& B);

// Extended Euclid: returns g = gcd(A, B) as GreatestCommonDivisor finds it
// and sets X and Y (distinct objects) so that A*X + B*Y = g.
TLongInteger ExtendedEuclid(const TLongInteger& A, const TLongInteger& B, TLongInteger& X,
                            TLongInteger& Y);

// True when the gcd of A and B has magnitude 1. A zero B with a non-zero A
// gives false.
bool IsCoprime(const TLongInteger& A, const TLongInteger& B);

// The inverse of A modulo M in [0, M) (M > 0), or no value when gcd(A, M) is
// not 1.
std::optional<TLongInteger> ModularInverse(const TLongInteger& A, const TLongInteger& M);

// An RSA key set from the primes P1, P2 and the exponent start E0 >= 0:
// N = P1 * P2; L = lcm(P1 - 1, P2 - 1); E = E0 halved until below L, then
// counted up to the first value coprime to L; D = E^-1 mod L. Throws
// std::invalid_argument, changing nothing, when L is not positive (a P of
// 1, say), for which the halving of E would never end.
void CalculateKeys(const TLongInteger& P1, const TLongInteger& P2, const TLongInteger& E0,
                   TLongInteger& E, TLongInteger& D, TLongInteger& N);
