// Internal: what the quadratic sieve fixes before it sieves: the multiplier
// k, the factor base of kN with the square roots of kN, and the sizes.
#pragma once

#include <cstdint>
#include <vector>

#include "Long.h"

struct TSiqsSetup {
    uint32_t Multiplier = 1;
    TLongInteger KN;
    // Index 0 stands for -1; from index 1 the primes p with kN a square
    // modulo p (p | kN included), increasing.
    std::vector<uint32_t> Primes;
    std::vector<uint32_t> Roots;  // sqrt(kN) mod p (0 for p | kN)
    std::vector<uint8_t> Logs;    // round(log2 p * LogScale)
    double LogScale = 1;
    uint32_t SieveHalf = 0;    // x runs over [-SieveHalf, SieveHalf)
    uint32_t FirstSieved = 1;  // smaller indices are not sieved (small-prime variation)
    uint64_t LargeBound = 0;   // largest cofactor kept as a large prime
    uint64_t LargeBound2 = 0;  // largest cofactor split into two large primes (0: none)
    uint8_t Threshold = 0;     // sieve byte start: 128 - scaled threshold
};

// The Knuth-Schroeppel multiplier among the square-free k < 100 (Silverman,
// "The multiple polynomial quadratic sieve", Math. Comp. 48, 1987, 4).
uint32_t ChooseMultiplier(const TLongInteger& N);

// Everything above for N (odd, composite, no perfect power, no factor below
// the largest factor-base prime: the caller has trial-divided).
TSiqsSetup MakeSiqsSetup(const TLongInteger& N);
