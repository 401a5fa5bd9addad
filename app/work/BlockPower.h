// The power a task raises each value to: Value^Key mod N, by the Chinese
// remainder theorem when the key is the private exponent and the primes of
// the key set are known, else by the plain PowAndMod. Both give the same
// number for every value.
#pragma once

#include <optional>

#include "CrtPower.h"
#include "Long.h"

class TBlockPower {
public:
    // The plain power with Key modulo N.
    TBlockPower(const TLongInteger& Key, const TLongInteger& N);

    // The private power with D modulo N. The primes are known when P1 and P2
    // are two different primes whose product is N (after a key generation,
    // or a key file whose N matches them); else they are recovered from N,
    // E and D when those belong together (a both-keys file). They live only
    // inside this object. Poll runs between the steps of the primality tests
    // and the recovery and may throw to stop them (a cancel). The primes are
    // used only for N up to KeyCheckMaxBits bits; primes, an E or a D with
    // more bits than N are not used for the recovery (the power then stays
    // the plain one, which gives the same numbers).
    static TBlockPower Private(const TLongInteger& P1, const TLongInteger& P2,
                               const TLongInteger& E, const TLongInteger& D, const TLongInteger& N,
                               const TWorkPoll& Poll = {});

    const TLongInteger& Key() const { return FKey; }
    const TLongInteger& Modulus() const { return FModulus; }
    bool UsesPrimes() const { return FCrt.has_value(); }

    // Value := Value^Key mod N with PowAndMod's sign rule and errors (a zero
    // key or modulus raises). Threads each use a copy of their own: the
    // plain power may normalise its operands.
    void Apply(TLongInteger& Value) const;

private:
    TLongInteger FKey;
    TLongInteger FModulus;
    std::optional<TCrtPower> FCrt;
};
