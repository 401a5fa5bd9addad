#include "KeyRecovery.h"

#include <vector>

#include "Prime.h"

bool IsTablePrime(const TLongInteger& Candidate, const TWorkPoll& Poll) {
    static const std::vector<TLongInteger> Table = SmallPrimes(32);
    if (Candidate.LessThan(TLongInteger(int32_t{2}))) return false;
    for (const TLongInteger& Base : Table) {
        if (Candidate.Equal(Base)) return true;
        if (Base.Equal(TLongInteger(int32_t{2}))) continue;
        if (Poll) Poll();
        if (!MillerRabinTest(Base, Candidate)) return false;
    }
    return true;
}

namespace {

// A random base in [2, N - 2] (N > 4).
TLongInteger RandomBase(const TLongInteger& N) {
    TLongInteger Range(N);
    Range.Subtract(TLongInteger(int32_t{3}));
    TLongInteger Base;
    Base.FromRandom(N.Digit() + 16).Modulus(Range).Add(TLongInteger(int32_t{2}));
    return Base;
}

std::optional<TPrimePair> Checked(const TLongInteger& N, const TLongInteger& Factor,
                                  const TWorkPoll& Poll) {
    TLongInteger Other(N);
    Other.Divide(Factor);
    if (!IsPrimePairOf(Factor, Other, N, Poll)) return std::nullopt;
    return TPrimePair{Factor, Other};
}

}  // namespace

bool IsPrimePairOf(const TLongInteger& P1, const TLongInteger& P2, const TLongInteger& N,
                   const TWorkPoll& Poll) {
    if (P1.Equal(P2) || !P1.Symb() || !P2.Symb()) return false;
    TLongInteger Product(P1);
    Product.Multiply(P2);
    return Product.Equal(N) && N.Symb() && IsTablePrime(P1, Poll) && IsTablePrime(P2, Poll);
}

std::optional<TPrimePair> RecoverPrimes(const TLongInteger& N, const TLongInteger& E,
                                        const TLongInteger& D, const TWorkPoll& Poll) {
    const TLongInteger One(int32_t{1});
    const TLongInteger Two(int32_t{2});
    if (!N.Symb() || !E.Symb() || !D.Symb() || !N.GreaterThan(TLongInteger(int32_t{5})))
        return std::nullopt;
    if (N.IsEven()) return Checked(N, TLongInteger(int32_t{2}), Poll);

    TLongInteger T(E);
    T.Multiply(D).Subtract(One);
    if (!T.GreaterThan(One) || T.IsOdd()) return std::nullopt;
    int32_t Twos = 0;
    while (T.IsEven()) {
        T.ShiftR(1);
        ++Twos;
    }
    TLongInteger NMinusOne(N);
    NMinusOne.Subtract(One);
    // Each base splits N with probability at least one half when E and D
    // match, so 64 failures mean they do not.
    constexpr int Tries = 64;
    for (int Try = 0; Try < Tries; ++Try) {
        if (Poll) Poll();
        TLongInteger X = RandomBase(N);
        X.PowAndMod(T, N);
        if (X.Equal(One) || X.Equal(NMinusOne)) continue;
        for (int32_t Step = 0; Step < Twos; ++Step) {
            TLongInteger Square(X);
            Square.PowAndMod(Two, N);
            if (Square.Equal(One)) {
                // X is a square root of 1 other than +-1: X - 1 shares
                // exactly one prime with N.
                X.Subtract(One);
                return Checked(N, GreatestCommonDivisor(X, N).AbsoluteVal(), Poll);
            }
            if (Square.Equal(NMinusOne)) break;
            X = std::move(Square);
        }
    }
    return std::nullopt;
}
