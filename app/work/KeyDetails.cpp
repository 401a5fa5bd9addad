#include "KeyDetails.h"

#include "KeyCheck.h"
#include "KeyRecovery.h"
#include "Prime.h"

namespace {

TLongInteger Minus1(const TLongInteger& Value) {
    TLongInteger Result(Value);
    Result.Subtract(TLongInteger(int32_t{1}));
    return Result;
}

TLongInteger Mod(const TLongInteger& Value, const TLongInteger& M) {
    TLongInteger Result(Value);
    Result.Modulus(M);
    return Result;
}

}  // namespace

std::optional<TCrtValues> CrtValues(const TLongInteger& D, const TLongInteger& P,
                                    const TLongInteger& Q) {
    auto QInv = ModularInverse(Q, P);
    if (!QInv) return std::nullopt;
    return TCrtValues{Mod(D, Minus1(P)), Mod(D, Minus1(Q)), std::move(*QInv)};
}

std::vector<TEuclidRow> EuclidTable(const TLongInteger& A, const TLongInteger& B, size_t MaxRows) {
    std::vector<TEuclidRow> Rows;
    Rows.push_back({A, TLongInteger(), TLongInteger(int32_t{1}), TLongInteger()});
    Rows.push_back({B, TLongInteger(), TLongInteger(), TLongInteger(int32_t{1})});
    while (!Rows.back().R.IsZero() && Rows.size() < MaxRows) {
        TEuclidRow& Before = Rows[Rows.size() - 2];
        TEuclidRow& Last = Rows.back();
        TLongInteger Quotient(Before.R);
        Quotient.Divide(Last.R);
        Last.Q = Quotient;
        // Each of R, S, T: previous minus quotient times current.
        TEuclidRow Next;
        for (auto Member : {&TEuclidRow::R, &TEuclidRow::S, &TEuclidRow::T}) {
            TLongInteger Product(Last.*Member);
            Product.Multiply(Quotient);
            Next.*Member = Before.*Member;
            (Next.*Member).Subtract(Product);
        }
        Rows.push_back(std::move(Next));
    }
    return Rows;
}

std::optional<std::pair<TLongInteger, TLongInteger>> PrimesOf(
    const TLongInteger& N, const std::optional<TLongInteger>& E,
    const std::optional<TLongInteger>& D, const std::optional<TLongInteger>& P1,
    const std::optional<TLongInteger>& P2, bool* Recovered, const TWorkPoll& Poll) {
    if (Recovered) *Recovered = false;
    const TLongInteger One(int32_t{1});
    // Primes with more bits together than N cannot multiply to it.
    if (P1 && P2 && P1->GreaterThan(One) && P2->GreaterThan(One) &&
        P1->Digit() + P2->Digit() <= N.Digit() + 1) {
        TLongInteger Product(*P1);
        Product.Multiply(*P2);
        if (Product.Equal(N)) return std::make_pair(*P1, *P2);
    }
    if (E && D && !E->IsZero() && !D->IsZero() && N.GreaterThan(One)) {
        if (auto Pair = RecoverPrimes(N, *E, *D, Poll)) {
            if (Recovered) *Recovered = true;
            // The larger prime first, as PKCS#1 keys usually order them.
            if (Pair->first.LessThan(Pair->second)) std::swap(Pair->first, Pair->second);
            return Pair;
        }
    }
    return std::nullopt;
}

TKeyDetails KeyDetailsOf(const TLongInteger& N, const std::optional<TLongInteger>& E,
                         const std::optional<TLongInteger>& D,
                         const std::optional<TLongInteger>& P1,
                         const std::optional<TLongInteger>& P2, const TWorkPoll& Poll) {
    TKeyDetails Details;
    Details.N = N;
    if (N.Digit() > KeyCheckMaxBits) {
        Details.ModulusTooLarge = true;
        return Details;
    }
    // An exponent with more bits than N is neither used nor shown: its
    // decimal text alone could take minutes.
    Details.EDropped = E && E->Digit() > N.Digit();
    Details.DDropped = D && D->Digit() > N.Digit();
    if (!Details.EDropped) Details.E = E;
    if (!Details.DDropped) Details.D = D;
    const std::optional<TLongInteger>&UsedE = Details.E, &UsedD = Details.D;
    const auto Primes = PrimesOf(N, UsedE, UsedD, P1, P2, &Details.PrimesRecovered, Poll);
    Details.PrimesEarlier = P1 && P2 && !(Primes && !Details.PrimesRecovered);
    if (!Primes) return Details;
    Details.P1 = Primes->first;
    Details.P2 = Primes->second;
    const TLongInteger P1m = Minus1(Primes->first), P2m = Minus1(Primes->second);
    Details.Phi = P1m;
    Details.Phi->Multiply(P2m);
    Details.Lambda = LeastCommonMultiple(P1m, P2m);
    if (UsedD) Details.Crt = CrtValues(*UsedD, Primes->first, Primes->second);
    if (UsedE && !Details.Lambda->IsZero()) {
        if (Poll) Poll();
        Details.Euclid = EuclidTable(*Details.Lambda, *UsedE, EuclidMaxRows);
        if (Poll) Poll();
        if (!Details.Euclid.back().R.IsZero()) {
            Details.Euclid.clear();
            Details.EuclidTooLong = true;
            Details.DLambda = ModularInverse(*UsedE, *Details.Lambda);
        } else {
            // The row before the zero remainder holds the gcd; it is 1 when E
            // has an inverse, and its T is that inverse up to a multiple of
            // lambda.
            const TEuclidRow& Gcd = Details.Euclid[Details.Euclid.size() - 2];
            if (Gcd.R.Equal(TLongInteger(int32_t{1})) && Gcd.R.Symb()) {
                TLongInteger Inverse(Gcd.T);
                Inverse.Modulus(*Details.Lambda).Add(*Details.Lambda).Modulus(*Details.Lambda);
                Details.DLambda = Inverse;
            }
        }
        Details.DPhi = ModularInverse(*UsedE, *Details.Phi);
    }
    return Details;
}
