// The private-key power by the Chinese remainder theorem: M^D mod N from the
// two halves M^(D mod (P-1)) mod P and M^(D mod) mod Q, recombined by
// Garner's formula (HAC 14.75, note 14.71). Each half is a Montgomery power
// on half the words, so the whole costs about a quarter of the plain power.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "KeyRecovery.h"
#include "Long.h"

class TCrtPower {
public:
    // The power with exponent D modulo N = P * Q, or no value when the
    // shortcut does not apply: P and Q not different odd primes whose
    // product is N (IsPrimePairOf), or D not positive. Poll runs before
    // each strong test of the primes.
    static std::optional<TCrtPower> Make(const TLongInteger& P, const TLongInteger& Q,
                                         const TLongInteger& N, const TLongInteger& D,
                                         const TWorkPoll& Poll = {});

    // Value := Value^D mod N with the sign rule of PowAndMod (the base's sign
    // for an odd D, positive for an even one): the same number that
    // Value.PowAndMod(D, N) gives, for every Value, also one not below N or
    // sharing a factor with N. Reads only this object, so threads may share
    // it.
    void Apply(TLongInteger& Value) const;

private:
    TCrtPower() = default;

    std::vector<uint64_t> FP, FQ;    // the primes, P the one with the inverse
    std::vector<uint64_t> FDp, FDq;  // D mod (P - 1) and D mod (Q - 1), each >= 1
    std::vector<uint64_t> FQInv;     // Q^-1 mod P, PN words
    bool FOddExponent = false;
};
