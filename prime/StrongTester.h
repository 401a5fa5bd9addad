// Internal: the word-level strong probable-prime test behind MillerRabinTest
// and the prime walk. One tester per odd candidate; it keeps the Montgomery
// constants of the candidate so that many bases can be tried in turn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "words/Montgomery.h"

class TStrongTester {
public:
    // N: the candidate's magnitude, least significant word first, top word
    // non-zero, odd and at least 3.
    explicit TStrongTester(std::span<const uint64_t> N);

    // True when N is a strong probable prime to Base (any magnitude; reduced
    // modulo N first): a^d = 1 or a^(d 2^r) = N - 1 for some 0 <= r < s,
    // where N - 1 = d 2^s with d odd.
    bool Passes(std::span<const uint64_t> Base);

private:
    void MultiplySmall(uint64_t* X, uint64_t A) const;
    void PowerOfWord(uint64_t* X, uint64_t A, uint64_t* Scratch) const;
    bool Equals(const uint64_t* X, const std::vector<uint64_t>& Y) const;

    TMontgomery FMont;                // arithmetic modulo N, R = 2^(64 n)
    size_t FSize;                     // n
    int64_t FBits;                    // bit length of N
    uint64_t FTop = 0;                // the top 64 bits of N (N > 2^64), normalised
    uint64_t FTopInverse = 0;         // WordReciprocal(FTop)
    std::vector<uint64_t> FOne;       // R mod N
    std::vector<uint64_t> FMinusOne;  // (N - 1) R mod N = N - (R mod N)
    std::vector<uint64_t> FOdd;       // d
    int64_t FOddBits;                 // bit length of d
    int64_t FTwos;                    // s
    std::vector<uint64_t> FScratch;
    std::vector<uint64_t> FX;
    std::vector<uint64_t> FBase;
};
