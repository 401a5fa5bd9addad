#include "KeyTexts.h"

#include <QStringList>

namespace {

QString ReasonText(const TTextLookup& Text, TKeyFileKind Kind, const EKeyFileRefused& Refused) {
    switch (Refused.Reason) {
        case TKeyRefusal::NotRegularFile:
            return Text("$NotRegularFile");
        case TKeyRefusal::TooLarge:
            return Text("$KeyFileTooLarge");
        case TKeyRefusal::NotAKey:
            return Text("$NotAKey").arg(KeyFileHeader(Kind));
        case TKeyRefusal::OtherKind:
            return Text("$OtherKind").arg(Refused.Detail, KeyFileHeader(Kind));
        case TKeyRefusal::NotHexadecimal:
            if (Refused.Detail.isEmpty()) return Text("$NoDigitLine").arg(Refused.Line);
            return Text("$NotHexLine").arg(Refused.Line).arg(Refused.Column).arg(Refused.Detail);
        case TKeyRefusal::ModulusBelowTwo:
            return Text("$ModulusBelowTwo");
        case TKeyRefusal::NoPrivateExponent:
            return Text("$NoPrivateExponent");
        case TKeyRefusal::NoPublicExponent:
            return Text("$NoPublicExponent");
        case TKeyRefusal::NotRsa:
            return Text("$NotRsa");
        case TKeyRefusal::WrongPassphrase:
            return Text("$WrongPassphrase");
        case TKeyRefusal::Damaged:
            return Text("$KeyDamaged");
        case TKeyRefusal::OtherSshType:
            return Text("$OtherSshType").arg(Refused.Detail);
        case TKeyRefusal::OtherCipher:
            return Text("$OtherCipher").arg(Refused.Detail);
        case TKeyRefusal::CostTooHigh:
            return Text("$KeyCostTooHigh").arg(Refused.Detail);
        case TKeyRefusal::ModulusTooLarge:
            return Text("$StandardModulusTooLarge").arg(MaxStandardModulusBits);
        case TKeyRefusal::ExponentTooLarge:
            return Text("$ExponentNotBelowN");
    }
    return QString();
}

}  // namespace

QString KeyRefusalTextOf(const TTextLookup& Text, const QString& Path, TKeyFileKind Kind,
                         const EKeyFileRefused& Refused) {
    return Text("$KeyFileRefused").arg(Path, ReasonText(Text, Kind, Refused));
}

QString KeySaveRefusalTextOf(const TTextLookup& Text, const QString& Path,
                             const EKeySaveRefused& Refused) {
    QString Reason;
    switch (Refused.Reason) {
        case TKeySaveRefusal::ModulusBelowTwo:
            Reason = Text("$ModulusBelowTwo");
            break;
        case TKeySaveRefusal::NoPublicExponent:
            Reason = Text("$SaveZeroE");
            break;
        case TKeySaveRefusal::NoPrivateExponent:
            Reason = Text("$SaveZeroD");
            break;
        case TKeySaveRefusal::PrimesUnknown:
            Reason = Text("$SaveNoPrimes");
            break;
    }
    return Text("$KeySaveRefused").arg(Path, Reason);
}

QString KeyCheckTextOf(const TTextLookup& Text, const TKeyCheck& Check) {
    switch (Check.Skipped) {
        case TKeyCheckSkip::ModulusTooLarge:
            return Text("$CheckTooLarge").arg(Check.ModulusBits).arg(KeyCheckMaxBits);
        case TKeyCheckSkip::ELargerThanN:
            return Text("$CheckELarger");
        case TKeyCheckSkip::DLargerThanN:
            return Text("$CheckDLarger");
        case TKeyCheckSkip::None:
            break;
    }
    if (Check.ExponentsChecked) {
        if (Check.ExponentsMatch) return Text("$CheckMatch");
        if (Check.Broken()) return Text("$CheckExponents");
        return Text(Check.EWithN ? "$CheckDEarlier" : "$CheckEEarlier");
    }
    if (Check.PrimesChecked && Check.PrimesMatch) return Text("$CheckMatch");
    return QString();
}
