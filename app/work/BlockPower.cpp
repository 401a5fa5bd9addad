#include "BlockPower.h"

#include "KeyRecovery.h"

TBlockPower::TBlockPower(const TLongInteger& Key, const TLongInteger& N) : FKey(Key), FModulus(N) {}

TBlockPower TBlockPower::Private(const TLongInteger& P1, const TLongInteger& P2,
                                 const TLongInteger& E, const TLongInteger& D,
                                 const TLongInteger& N) {
    TBlockPower Power(D, N);
    if (D.IsZero() || N.IsZero()) return Power;
    Power.FCrt = TCrtPower::Make(P1, P2, N, D);
    if (!Power.FCrt && !E.IsZero()) {
        if (const std::optional<TPrimePair> Primes = RecoverPrimes(N, E, D))
            Power.FCrt = TCrtPower::Make(Primes->first, Primes->second, N, D);
    }
    return Power;
}

void TBlockPower::Apply(TLongInteger& Value) const {
    if (FCrt)
        FCrt->Apply(Value);
    else
        Value.PowAndMod(FKey, FModulus);
}
