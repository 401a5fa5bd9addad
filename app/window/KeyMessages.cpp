#include "KeyMessages.h"

#include "Lang.h"

namespace {

QString ReasonText(TKeyFileKind Kind, const EKeyFileRefused& Refused) {
    switch (Refused.Reason) {
        case TKeyRefusal::NotRegularFile:
            return LangText("$NotRegularFile");
        case TKeyRefusal::TooLarge:
            return LangText("$KeyFileTooLarge");
        case TKeyRefusal::NotAKey:
            return LangText("$NotAKey").arg(KeyFileHeader(Kind));
        case TKeyRefusal::OtherKind:
            return LangText("$OtherKind").arg(Refused.Detail, KeyFileHeader(Kind));
        case TKeyRefusal::NotHexadecimal:
            if (Refused.Detail.isEmpty()) return LangText("$NoDigitLine").arg(Refused.Line);
            return LangText("$NotHexLine")
                .arg(Refused.Line)
                .arg(Refused.Column)
                .arg(Refused.Detail);
        case TKeyRefusal::ModulusBelowTwo:
            return LangText("$ModulusBelowTwo");
        case TKeyRefusal::NoPrivateExponent:
            return LangText("$NoPrivateExponent");
        case TKeyRefusal::NoPublicExponent:
            return LangText("$NoPublicExponent");
        case TKeyRefusal::NotRsa:
            return LangText("$NotRsa");
        case TKeyRefusal::WrongPassphrase:
            return LangText("$WrongPassphrase");
        case TKeyRefusal::Damaged:
            return LangText("$KeyDamaged");
        case TKeyRefusal::OtherSshType:
            return LangText("$OtherSshType").arg(Refused.Detail);
        case TKeyRefusal::OtherCipher:
            return LangText("$OtherCipher").arg(Refused.Detail);
        case TKeyRefusal::CostTooHigh:
            return LangText("$KeyCostTooHigh").arg(Refused.Detail);
        case TKeyRefusal::ModulusTooLarge:
            return LangText("$StandardModulusTooLarge").arg(MaxStandardModulusBits);
        case TKeyRefusal::ExponentTooLarge:
            return LangText("$ExponentNotBelowN");
    }
    return QString();
}

}  // namespace

QString KeyRefusalText(const QString& Path, TKeyFileKind Kind, const EKeyFileRefused& Refused) {
    return LangText("$KeyFileRefused").arg(Path, ReasonText(Kind, Refused));
}

QString KeySaveRefusalText(const QString& Path, const EKeySaveRefused& Refused) {
    QString Reason;
    switch (Refused.Reason) {
        case TKeySaveRefusal::ModulusBelowTwo:
            Reason = LangText("$ModulusBelowTwo");
            break;
        case TKeySaveRefusal::NoPublicExponent:
            Reason = LangText("$SaveZeroE");
            break;
        case TKeySaveRefusal::NoPrivateExponent:
            Reason = LangText("$SaveZeroD");
            break;
        case TKeySaveRefusal::PrimesUnknown:
            Reason = LangText("$SaveNoPrimes");
            break;
    }
    return LangText("$KeySaveRefused").arg(Path, Reason);
}

QString MemoRefusalText(const QString& FormName, const TMemoRefusal& Refusal) {
    if (Refusal.NoDigit) return LangText("$MemoNoDigit").arg(FormName);
    return LangText("$MemoNotNumber")
        .arg(FormName)
        .arg(Refusal.Line)
        .arg(Refusal.Column)
        .arg(QString(Refusal.Char));
}

QString KeyCheckText(const TKeyCheck& Check) {
    if (!Check.Checked()) return QString();
    if (Check.Matches()) return LangText("$CheckMatch");
    QStringList Lines;
    if (!Check.ExponentsMatch) Lines << LangText("$CheckExponents");
    if (!Check.PrimesMatch) Lines << LangText("$CheckPrimes");
    return Lines.join(QLatin1Char('\n'));
}

QString PassphrasePromptText(const QString& Path) { return LangText("$Passphrase").arg(Path); }

QString KeyLoadNoteText(const TLoadedKey& Key) {
    return Key.PrimesDropped ? LangText("$PrimesDropped") : QString();
}
