#include "BlockPower.h"

#include "KeyCheck.h"
#include "KeyRecovery.h"

TBlockPower::TBlockPower(const TLongInteger& Key, const TLongInteger& N) : FKey(Key), FModulus(N) {}

TBlockPower TBlockPower::Private(const TLongInteger& P1, const TLongInteger& P2,
                                 const TLongInteger& E, const TLongInteger& D,
                                 const TLongInteger& N, const TWorkPoll& Poll) {
    TBlockPower Power(D, N);
    const int32_t Bits = N.Digit();
    // Above the bound the primality tests alone could take hours.
    if (D.IsZero() || N.IsZero() || Bits > KeyCheckMaxBits) return Power;
    if (P1.Digit() + P2.Digit() <= Bits + 1) Power.FCrt = TCrtPower::Make(P1, P2, N, D, Poll);
    // The recovery raises to E * D: both must be of N's size at most.
    if (!Power.FCrt && !E.IsZero() && E.Digit() <= Bits && D.Digit() <= Bits) {
        if (const std::optional<TPrimePair> Primes = RecoverPrimes(N, E, D, Poll))
            Power.FCrt = TCrtPower::Make(Primes->first, Primes->second, N, D, Poll);
    }
    return Power;
}

void TBlockPower::Apply(TLongInteger& Value) const {
    if (FCrt)
        FCrt->Apply(Value);
    else
        Value.PowAndMod(FKey, FModulus);
}
