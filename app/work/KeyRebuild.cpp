#include "KeyRebuild.h"

#include <algorithm>

#include "Prime.h"

TKeyNumbers TRebuiltKey::Numbers() const { return TKeyNumbers{N, E, D, P, Q}; }

TKeySetValues TRebuiltKey::Values() const { return TKeySetValues{N, E, D, P, Q}; }

TLongInteger CarmichaelLambda(const std::vector<TLongInteger>& Primes) {
    const TLongInteger One(int32_t{1});
    TLongInteger Lambda(One);
    std::vector<TLongInteger> Sorted(Primes);
    std::sort(Sorted.begin(), Sorted.end(),
              [](const TLongInteger& A, const TLongInteger& B) { return A.LessThan(B); });
    for (size_t i = 0; i < Sorted.size();) {
        size_t Next = i + 1;
        TLongInteger Part(Sorted[i]);
        Part.Subtract(One);
        for (; Next < Sorted.size() && Sorted[Next].Equal(Sorted[i]); ++Next)
            Part.Multiply(Sorted[i]);
        // lambda(2^k) is 2^(k-2) from k = 3 on.
        if (Sorted[i].Equal(TLongInteger(int32_t{2})) && Next - i >= 3) Part.ShiftR(1);
        Lambda = LeastCommonMultiple(Lambda, Part);
        i = Next;
    }
    return Lambda;
}

std::optional<TRebuiltKey> RebuildKeySet(const TLongInteger& N, const TLongInteger& E,
                                         std::vector<TLongInteger> Primes) {
    TLongInteger Product(int32_t{1});
    for (const TLongInteger& Prime : Primes) Product.Multiply(Prime);
    if (Primes.empty() || !Product.Equal(N)) return std::nullopt;
    TRebuiltKey Key{N, E, TLongInteger(), CarmichaelLambda(Primes), {}, {}, {}};
    std::optional<TLongInteger> D = ModularInverse(E, Key.Lambda);
    if (!D) return std::nullopt;
    Key.D = std::move(*D);
    if (Primes.size() == 2 && !Primes[0].Equal(Primes[1])) {
        const bool FirstLarger = Primes[0].GreaterThan(Primes[1]);
        Key.P = Primes[FirstLarger ? 0 : 1];
        Key.Q = Primes[FirstLarger ? 1 : 0];
        Key.Crt = CrtValues(Key.D, *Key.P, *Key.Q);
    }
    return Key;
}
