#include "KeyExport.h"

#include "KeyDetails.h"
#include "Prime.h"

TKeyFileFormat KeyFileFormatOf(const QString& Path) {
    const QString Name = Path.toLower();
    if (Name.endsWith(QLatin1String(".pem"))) return TKeyFileFormat::Pem;
    if (Name.endsWith(QLatin1String(".der"))) return TKeyFileFormat::Der;
    if (Name.endsWith(QLatin1String(".jwk")) || Name.endsWith(QLatin1String(".json")))
        return TKeyFileFormat::Jwk;
    return TKeyFileFormat::Text;
}

QByteArray StandardKeyFileBytes(TStandardFormat Format, TKeyFileKind Kind,
                                const TKeySetValues& Values) {
    const TLongInteger One(int32_t{1});
    if (!Values.N.GreaterThan(One)) throw EKeySaveRefused(TKeySaveRefusal::ModulusBelowTwo);
    if (Kind == TKeyFileKind::Public) {
        if (Values.E.IsZero()) throw EKeySaveRefused(TKeySaveRefusal::NoPublicExponent);
        return EncodePublicKey(Format, Values.N, Values.E);
    }
    if (Values.D.IsZero()) throw EKeySaveRefused(TKeySaveRefusal::NoPrivateExponent);
    std::optional<TLongInteger> E;
    if (!Values.E.IsZero()) E = Values.E;
    const auto Primes = PrimesOf(Values.N, E, Values.D, Values.P1, Values.P2);
    if (!Primes) throw EKeySaveRefused(TKeySaveRefusal::PrimesUnknown);
    TPrivateKeyNumbers Key{Values.N, Values.E, Values.D, Primes->first, Primes->second, {}, {}, {}};
    if (!E) {
        TLongInteger P1m(Primes->first), P2m(Primes->second);
        P1m.Subtract(One);
        P2m.Subtract(One);
        auto Inverse = ModularInverse(Values.D, LeastCommonMultiple(P1m, P2m));
        if (!Inverse) throw EKeySaveRefused(TKeySaveRefusal::NoPublicExponent);
        Key.E = *Inverse;
    }
    auto Crt = CrtValues(Key.D, Key.P, Key.Q);
    if (!Crt) throw EKeySaveRefused(TKeySaveRefusal::PrimesUnknown);
    Key.DP = Crt->DP;
    Key.DQ = Crt->DQ;
    Key.QInv = Crt->QInv;
    return EncodePrivateKey(Format, Key);
}
