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

}  // namespace

TKeyCheck CheckKeySet(const std::optional<TLongInteger>& N, const std::optional<TLongInteger>& E,
                      const std::optional<TLongInteger>& D, const std::optional<TLongInteger>& P1,
                      const std::optional<TLongInteger>& P2) {
    TKeyCheck Check;
    if (!N) return Check;
    if (P1 && P2) {
        Check.PrimesChecked = true;
        TLongInteger Product(*P1);
        Product.Multiply(*P2);
        Check.PrimesMatch = Product.Equal(*N) && Product.Symb() == N->Symb();
    }
    const TLongInteger Three(int32_t{3});
    if (E && D && !E->IsZero() && !D->IsZero() && N->GreaterThan(Three) && E->Symb() && D->Symb()) {
        Check.ExponentsChecked = true;
        for (int i = 0; i < KeyCheckMessages && Check.ExponentsMatch; ++i) {
            const TLongInteger M = RandomMessage(*N);
            TLongInteger C(M);
            C.PowAndMod(*E, *N).PowAndMod(*D, *N);
            Check.ExponentsMatch = C.Equal(M);
        }
    }
    return Check;
}
