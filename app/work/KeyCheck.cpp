#include "KeyCheck.h"

namespace {

// A random value in [2, N - 2] for N > 3.
TLongInteger RandomMessage(const TLongInteger& N) {
    TLongInteger Range(N);
    Range.Subtract(TLongInteger(int32_t{3}));
    TLongInteger M;
    M.FromRandom(N.Digit() + 16);
    M.Modulus(Range).Add(TLongInteger(int32_t{2}));
    return M;
}

bool Positive(const std::optional<TLongInteger>& V) { return V && !V->IsZero() && V->Symb(); }

}  // namespace

TKeyCheck CheckKeySet(const TKeySetParts& Parts, const TWorkPoll& Poll) {
    TKeyCheck Check;
    Check.EWithN = Parts.EWithN;
    Check.DWithN = Parts.DWithN;
    const auto& N = Parts.N;
    if (!N) return Check;
    Check.ModulusBits = N->Digit();
    if (N->Digit() > KeyCheckMaxBits) {
        Check.Skipped = TKeyCheckSkip::ModulusTooLarge;
        return Check;
    }
    if (Parts.P1 && Parts.P2) {
        Check.PrimesChecked = true;
        // Primes larger than N cannot multiply to it; the product would only
        // cost time.
        if (Parts.P1->Digit() + Parts.P2->Digit() <= N->Digit() + 1) {
            TLongInteger Product(*Parts.P1);
            Product.Multiply(*Parts.P2);
            Check.PrimesMatch = Product.Equal(*N) && Product.Symb() == N->Symb();
        } else {
            Check.PrimesMatch = false;
        }
    }
    const auto &E = Parts.E, &D = Parts.D;
    if (!Positive(E) || !Positive(D) || !N->GreaterThan(TLongInteger(int32_t{3}))) return Check;
    if (E->Digit() > N->Digit()) {
        Check.Skipped = TKeyCheckSkip::ELargerThanN;
        return Check;
    }
    if (D->Digit() > N->Digit()) {
        Check.Skipped = TKeyCheckSkip::DLargerThanN;
        return Check;
    }
    Check.ExponentsChecked = true;
    for (int i = 0; i < KeyCheckMessages && Check.ExponentsMatch; ++i) {
        const TLongInteger M = RandomMessage(*N);
        TLongInteger C(M);
        if (Poll) Poll();
        C.PowAndMod(*E, *N);
        if (Poll) Poll();
        C.PowAndMod(*D, *N);
        Check.ExponentsMatch = C.Equal(M);
    }
    return Check;
}

TKeyCheck CheckKeySet(const std::optional<TLongInteger>& N, const std::optional<TLongInteger>& E,
                      const std::optional<TLongInteger>& D, const std::optional<TLongInteger>& P1,
                      const std::optional<TLongInteger>& P2) {
    return CheckKeySet(TKeySetParts{N, E, D, P1, P2});
}
