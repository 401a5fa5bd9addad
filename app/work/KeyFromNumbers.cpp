#include "KeyFromNumbers.h"

#include <array>
#include <numeric>

#include "Prime.h"

namespace {

using u64 = uint64_t;
__extension__ typedef unsigned __int128 u128;

const TLongInteger& One() {
    static const TLongInteger Value(int32_t{1});
    return Value;
}

TLongInteger Minus1(const TLongInteger& Value) {
    TLongInteger Result(Value);
    Result.Subtract(One());
    return Result;
}

TLongInteger Mod(const TLongInteger& Value, const TLongInteger& M) {
    TLongInteger Result(Value);
    Result.Modulus(M);
    return Result;
}

bool FitsWord(const TLongInteger& Value) { return Value.Symb() && Value.Digit() <= 64; }

u64 WordOf(const TLongInteger& Value) { return Value.IsZero() ? 0 : Value.Words()[0]; }

TLongInteger FromWord(u64 Word) {
    TLongInteger Value;
    Value.FromWords(std::span<const u64>(&Word, 1));
    return Value;
}

// Value mod Divisor (Divisor > 0) a word at a time, most significant first.
u64 RemainderOf(const TLongInteger& Value, u64 Divisor) {
    u128 Rest = 0;
    const auto Words = Value.Words();
    for (size_t i = Words.size(); i-- > 0;) Rest = ((Rest << 64) | Words[i]) % Divisor;
    return static_cast<u64>(Rest);
}

// The primes below 2^16 by the sieve of Eratosthenes.
const std::vector<u64>& TrialPrimes() {
    static const std::vector<u64> Primes = [] {
        constexpr size_t Limit = 1 << 16;
        std::vector<bool> Composite(Limit, false);
        std::vector<u64> Found;
        for (size_t i = 2; i < Limit; ++i) {
            if (Composite[i]) continue;
            Found.push_back(i);
            for (size_t j = i * i; j < Limit; j += i) Composite[j] = true;
        }
        return Found;
    }();
    return Primes;
}

u64 MulMod(u64 A, u64 B, u64 M) { return static_cast<u64>(static_cast<u128>(A) * B % M); }

u64 PowMod(u64 Base, u64 Exponent, u64 M) {
    u64 Result = 1 % M;
    Base %= M;
    for (; Exponent != 0; Exponent >>= 1) {
        if (Exponent & 1) Result = MulMod(Result, Base, M);
        Base = MulMod(Base, Base, M);
    }
    return Result;
}

// Miller-Rabin to the first twelve prime bases: exact below 2^64
// (Sorenson and Webster, 2015).
bool IsWordPrime(u64 N) {
    if (N < 2) return false;
    static constexpr std::array<u64, 12> Bases = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
    for (u64 B : Bases)
        if (N % B == 0) return N == B;
    u64 D = N - 1;
    int S = 0;
    while ((D & 1) == 0) D >>= 1, ++S;
    for (u64 B : Bases) {
        u64 X = PowMod(B, D, N);
        if (X == 1 || X == N - 1) continue;
        bool Composite = true;
        for (int i = 1; i < S && Composite; ++i) {
            X = MulMod(X, X, N);
            if (X == N - 1) Composite = false;
        }
        if (Composite) return false;
    }
    return true;
}

// A proper factor of the odd composite N (no factor below 2^16) by Pollard's
// rho in Brent's form (HAC 3.9, note 3.12), with a new constant whenever a
// cycle closes without one.
u64 RhoFactor(u64 N) {
    for (u64 C = 1;; ++C) {
        u64 Y = 2, X = 2, G = 1, Q = 1, Ys = 2;
        const auto F = [&](u64 V) { return (MulMod(V, V, N) + C) % N; };
        for (u64 R = 1; G == 1; R <<= 1) {
            X = Y;
            for (u64 i = 0; i < R; ++i) Y = F(Y);
            for (u64 K = 0; K < R && G == 1; K += 128) {
                Ys = Y;
                for (u64 i = 0; i < std::min<u64>(128, R - K); ++i) {
                    Y = F(Y);
                    Q = MulMod(Q, X > Y ? X - Y : Y - X, N);
                }
                G = std::gcd(Q, N);
            }
        }
        if (G == N) {
            // The batch passed the factor: walk it one step at a time.
            do {
                Ys = F(Ys);
                G = std::gcd(X > Ys ? X - Ys : Ys - X, N);
            } while (G == 1);
        }
        if (G != N) return G;
    }
}

QString FieldName(TKeyField Field) {
    static const char* const Names[] = {"P", "Q", "N", "E", "D"};
    return QLatin1String(Names[static_cast<int>(Field)]);
}

QString Dec(const TLongInteger& Value) { return QString::fromStdString(Value.ToString10()); }

// The work of one derivation: the refusals gathered so far.
class TDerivation {
public:
    explicit TDerivation(const TWorkPoll& Poll) : FPoll(Poll) {}

    std::vector<TNumbersRefusal> Refusals;

    TNumbersRefusal& Refuse(TNumbersRefusalKind Kind, TKeyField Field,
                            const TLongInteger& Value = {}) {
        TNumbersRefusal& Refusal = Refusals.emplace_back();
        Refusal.Kind = Kind;
        Refusal.Field = Field;
        Refusal.Value = Value;
        return Refusal;
    }

    // The field's number, or a refusal for an empty, unreadable, too large
    // or too small entry.
    std::optional<TLongInteger> Read(const QString& Text, TKeyField Field, int32_t MaxBits,
                                     int32_t Least) {
        if (Text.trimmed().isEmpty()) {
            Refuse(TNumbersRefusalKind::Missing, Field);
            return std::nullopt;
        }
        // A text this long is above the limit whatever its form; not read.
        const bool Huge = Text.size() > MaxBits;
        const auto Value = Huge ? std::nullopt : ReadWorkNumber(Text);
        if (!Huge && !Value) {
            Refuse(TNumbersRefusalKind::NotANumber, Field).Text = Text;
            return std::nullopt;
        }
        if (Huge || Value->Digit() > MaxBits) {
            Refuse(TNumbersRefusalKind::TooLarge, Field).Limit = TLongInteger(MaxBits);
            return std::nullopt;
        }
        if (Value->LessThan(TLongInteger(Least))) {
            Refuse(TNumbersRefusalKind::TooSmall, Field, *Value).Limit = TLongInteger(Least);
            return std::nullopt;
        }
        return Value;
    }

    // True when Value is prime; else a refusal showing a factor when one is
    // found.
    bool CheckPrime(const TLongInteger& Value, TKeyField Field) {
        if (Value.LessThan(TLongInteger(int32_t{2}))) {
            Refuse(TNumbersRefusalKind::TooSmall, Field, Value).Limit = TLongInteger(int32_t{2});
            return false;
        }
        if (const auto Factor = SmallFactorOf(Value)) {
            TNumbersRefusal& Refusal = Refuse(TNumbersRefusalKind::NotPrime, Field, Value);
            TLongInteger Other(Value);
            Other.Divide(*Factor);
            // The smaller factor first, as a reader writes it.
            const bool Swap = Other.LessThan(*Factor);
            Refusal.Factor1 = Swap ? Other : *Factor;
            Refusal.Factor2 = Swap ? *Factor : Other;
            return false;
        }
        if (IsTablePrime(Value, FPoll)) return true;
        Refuse(TNumbersRefusalKind::NotPrimeLarge, Field, Value);
        return false;
    }

    // E against phi and lambda: at least 3 (read already), below phi, odd,
    // coprime to phi (and so to lambda, which has the same prime factors).
    void CheckE(const TLongInteger& E, const TLongInteger& Phi, const TLongInteger& Lambda) {
        TNumbersRefusal Refusal;
        Refusal.Kind = TNumbersRefusalKind::ETooLarge;
        Refusal.Field = TKeyField::E;
        Refusal.Value = E;
        Refusal.Phi = Phi;
        Refusal.Lambda = Lambda;
        if (!E.LessThan(Phi)) {
            Refusal.NextE = NextExponent(TLongInteger(int32_t{1}), Phi);
        } else {
            Refusal.GcdPhi = GreatestCommonDivisor(Phi, E);
            if (Refusal.GcdPhi.Equal(One())) return;
            Refusal.GcdLambda = GreatestCommonDivisor(Lambda, E);
            Refusal.Kind =
                E.IsEven() ? TNumbersRefusalKind::EEven : TNumbersRefusalKind::ENotCoprime;
            Refusal.NextE = NextExponent(E, Phi);
            if (!Refusal.NextE) Refusal.NextE = NextExponent(TLongInteger(int32_t{1}), Phi);
        }
        Refusals.push_back(std::move(Refusal));
    }

private:
    // The first odd value above After and below Phi coprime to Phi.
    static std::optional<TLongInteger> NextExponent(const TLongInteger& After,
                                                    const TLongInteger& Phi) {
        TLongInteger Candidate(After);
        Candidate.Add(One());
        if (Candidate.IsEven()) Candidate.Add(One());
        const TLongInteger Two(int32_t{2});
        // Odd values coprime to Phi are dense (Phi has few small factors),
        // so the bound is never the reason a search ends in practice.
        for (int Tries = 0; Tries < 100000 && Candidate.LessThan(Phi); ++Tries) {
            if (GreatestCommonDivisor(Phi, Candidate).Equal(One())) return Candidate;
            Candidate.Add(Two);
        }
        return std::nullopt;
    }

    const TWorkPoll& FPoll;
};

// The key set of the primes P and Q (different primes) and E (checked), with
// D entered (checked by the caller) or not.
TWorkKey KeyOf(const TLongInteger& P, const TLongInteger& Q, const TLongInteger& E,
               const TLongInteger& Phi, const TLongInteger& Lambda) {
    TWorkKey Key;
    Key.P = P;
    Key.Q = Q;
    Key.N = P;
    Key.N.Multiply(Q);
    Key.Phi = Phi;
    Key.Lambda = Lambda;
    Key.E = E;
    Key.DLambda = *ModularInverse(E, Lambda);
    Key.DPhi = *ModularInverse(E, Phi);
    Key.EuclidLambda = EuclidTable(Lambda, E, EuclidMaxRows);
    Key.EuclidPhi = EuclidTable(Phi, E, EuclidMaxRows);
    if (!Key.EuclidLambda.back().R.IsZero() || !Key.EuclidPhi.back().R.IsZero()) {
        Key.EuclidLambda.clear();
        Key.EuclidPhi.clear();
        Key.EuclidTooLong = true;
    }
    Key.Crt = *CrtValues(Key.DLambda, P, Q);
    return Key;
}

}  // namespace

std::optional<TLongInteger> ReadWorkNumber(const QString& Text) {
    QString Digits;
    for (QChar Ch : Text)
        if (!Ch.isSpace()) Digits.append(Ch);
    const bool Hex = Digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    if (Hex) Digits = Digits.mid(2).toUpper();
    if (Digits.isEmpty()) return std::nullopt;
    for (QChar Ch : Digits) {
        const char C = Ch.unicode() < 128 ? static_cast<char>(Ch.unicode()) : '?';
        if ((Hex ? HexDigitValue(C) : DecDigitValue(C)) == 255) return std::nullopt;
    }
    TLongInteger Value;
    if (Hex)
        Value.FromString16(Digits.toStdString());
    else
        Value.FromString10(Digits.toStdString());
    return Value;
}

std::optional<TLongInteger> SmallFactorOf(const TLongInteger& Value) {
    if (!Value.Symb() || Value.LessThan(TLongInteger(int32_t{4}))) return std::nullopt;
    const bool Small = FitsWord(Value);
    for (u64 Prime : TrialPrimes()) {
        if (Small && Prime * Prime > WordOf(Value)) return std::nullopt;
        if (RemainderOf(Value, Prime) == 0) return FromWord(Prime);
    }
    if (!Small || IsWordPrime(WordOf(Value))) return std::nullopt;
    return FromWord(RhoFactor(WordOf(Value)));
}

TKeyDerivation DeriveKey(const TKeyEntry& Entry, const TWorkPoll& Poll) {
    TDerivation Work(Poll);
    using F = TKeyField;
    TKeyDerivation Result;
    std::optional<TLongInteger> P, Q, E, D;
    std::optional<TWorkKey> Key;
    bool Recovered = false;
    const auto Finish = [&](const TLongInteger& P1, const TLongInteger& P2) {
        const TLongInteger P1m = Minus1(P1), P2m = Minus1(P2);
        TLongInteger Phi(P1m);
        Phi.Multiply(P2m);
        const TLongInteger Lambda = LeastCommonMultiple(P1m, P2m);
        if (!E) return;
        Work.CheckE(*E, Phi, Lambda);
        if (D && !Mod(TLongInteger(*E).Multiply(*D), Lambda).Equal(One())) {
            TNumbersRefusal& Refusal = Work.Refuse(TNumbersRefusalKind::DNotInverse, F::D, *D);
            Refusal.Phi = Phi;
            Refusal.Lambda = Lambda;
            Refusal.Remainder = Mod(TLongInteger(*E).Multiply(*D), Lambda);
        }
        if (Work.Refusals.empty()) Key = KeyOf(P1, P2, *E, Phi, Lambda);
    };

    switch (Entry.Kind) {
        case TKeyEntryKind::PrimesAndE: {
            P = Work.Read(Entry.P, F::P, WorkPrimeMaxBits, 2);
            const bool PrimeP = P && Work.CheckPrime(*P, F::P);
            Q = Work.Read(Entry.Q, F::Q, WorkPrimeMaxBits, 2);
            const bool PrimeQ = Q && Work.CheckPrime(*Q, F::Q);
            E = Work.Read(Entry.E, F::E, WorkModulusMaxBits, 3);
            if (P && Q && P->Equal(*Q)) {
                Work.Refuse(TNumbersRefusalKind::SamePrimes, F::Q, *P);
                break;
            }
            if (PrimeP && PrimeQ) Finish(*P, *Q);
            break;
        }
        case TKeyEntryKind::ModulusEAndPrime: {
            const auto N = Work.Read(Entry.N, F::N, WorkModulusMaxBits, 6);
            E = Work.Read(Entry.E, F::E, WorkModulusMaxBits, 3);
            P = Work.Read(Entry.P, F::P, WorkPrimeMaxBits, 2);
            if (!N || !P) break;
            TLongInteger Rest;
            TLongInteger Other(*N);
            Other.DivAndMod(*P, Rest);
            if (!Rest.IsZero()) {
                TNumbersRefusal& Refusal =
                    Work.Refuse(TNumbersRefusalKind::PrimeNotDividing, F::P, *P);
                Refusal.Limit = *N;
                Refusal.Remainder = Rest;
                break;
            }
            const bool PrimeP = Work.CheckPrime(*P, F::P);
            if (Other.Equal(*P)) {
                Work.Refuse(TNumbersRefusalKind::SamePrimes, F::Q, *P);
                break;
            }
            const bool PrimeQ = Work.CheckPrime(Other, F::Q);
            if (PrimeP && PrimeQ) Finish(*P, Other);
            break;
        }
        case TKeyEntryKind::ModulusEAndD: {
            const auto N = Work.Read(Entry.N, F::N, WorkModulusMaxBits, 6);
            E = Work.Read(Entry.E, F::E, WorkModulusMaxBits, 3);
            D = Work.Read(Entry.D, F::D, WorkModulusMaxBits, 1);
            if (!N) break;
            std::optional<TPrimePair> Primes;
            if (E && D) Primes = RecoverPrimes(*N, *E, *D, Poll);
            if (Primes) {
                Recovered = true;
            } else if (const auto Factor = SmallFactorOf(*N)) {
                TLongInteger Other(*N);
                Other.Divide(*Factor);
                if (IsPrimePairOf(*Factor, Other, *N, Poll)) {
                    Primes = TPrimePair{*Factor, Other};
                    Recovered = true;
                } else {
                    TNumbersRefusal& Refusal =
                        Work.Refuse(TNumbersRefusalKind::NotTwoPrimes, F::N, *N);
                    Refusal.Factor1 = *Factor;
                    Refusal.Factor2 = Other;
                }
            } else if (IsTablePrime(*N, Poll)) {
                Work.Refuse(TNumbersRefusalKind::ModulusPrime, F::N, *N);
            } else if (E && D) {
                Work.Refuse(TNumbersRefusalKind::NoPrimes, F::N, *N);
            }
            if (!Primes) break;
            // The larger prime first, as the details view orders them.
            if (Primes->first.LessThan(Primes->second)) std::swap(Primes->first, Primes->second);
            Finish(Primes->first, Primes->second);
            break;
        }
    }
    if (Key && Work.Refusals.empty()) {
        Key->Entered = Entry.Kind;
        Key->DEntered = D;
        Key->PrimesRecovered = Recovered;
        Result.Key = std::move(Key);
    }
    Result.Refusals = std::move(Work.Refusals);
    return Result;
}

TKeyNumbers KeyNumbersOf(const TWorkKey& Key, bool UsePhi) {
    return TKeyNumbers{Key.N, Key.E, UsePhi ? Key.DPhi : Key.DLambda, Key.P, Key.Q};
}

QString NumbersRefusalLine(const TTextLookup& Text, const TNumbersRefusal& R) {
    const QString Field = FieldName(R.Field);
    QString Line;
    switch (R.Kind) {
        case TNumbersRefusalKind::Missing:
            return Text("$WbMissing").arg(Field);
        case TNumbersRefusalKind::NotANumber:
            return Text("$WbNotANumber").arg(Field, R.Text.trimmed());
        case TNumbersRefusalKind::TooLarge:
            return Text("$WbTooLarge").arg(Field, Dec(R.Limit));
        case TNumbersRefusalKind::TooSmall:
            return Text("$WbTooSmall").arg(Field, Dec(R.Value), Dec(R.Limit));
        case TNumbersRefusalKind::NotPrime:
            return Text("$WbNotPrime").arg(Dec(R.Value), Dec(R.Factor1), Dec(R.Factor2));
        case TNumbersRefusalKind::NotPrimeLarge:
            return Text("$WbNotPrimeLarge").arg(Field);
        case TNumbersRefusalKind::SamePrimes:
            return Text("$WbSamePrimes").arg(Dec(R.Value));
        case TNumbersRefusalKind::EEven:
            Line = Text("$WbEEven").arg(Dec(R.Value), Dec(R.Phi), Dec(R.GcdPhi), Dec(R.GcdLambda));
            break;
        case TNumbersRefusalKind::ENotCoprime:
            Line =
                Text("$WbENotCoprime")
                    .arg(Dec(R.Value), Dec(R.Phi), Dec(R.Lambda), Dec(R.GcdPhi), Dec(R.GcdLambda));
            break;
        case TNumbersRefusalKind::ETooLarge:
            Line = Text("$WbETooLarge").arg(Dec(R.Value), Dec(R.Phi));
            break;
        case TNumbersRefusalKind::DNotInverse:
            return Text("$WbDNotInverse").arg(Dec(R.Value), Dec(R.Lambda), Dec(R.Remainder));
        case TNumbersRefusalKind::PrimeNotDividing:
            return Text("$WbPrimeNotDividing").arg(Dec(R.Value), Dec(R.Limit), Dec(R.Remainder));
        case TNumbersRefusalKind::ModulusPrime:
            return Text("$WbModulusPrime").arg(Dec(R.Value));
        case TNumbersRefusalKind::NotTwoPrimes:
            return Text("$WbNotTwoPrimes").arg(Dec(R.Value), Dec(R.Factor1), Dec(R.Factor2));
        case TNumbersRefusalKind::NoPrimes:
            return Text("$WbNoPrimes");
    }
    if (R.NextE)
        Line += QLatin1Char(' ') + Text("$WbNextE").arg(Dec(*R.NextE));
    else
        Line += QLatin1Char(' ') + Text("$WbNoE");
    return Line;
}
