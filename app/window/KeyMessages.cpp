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

// A control character (a tab, a lone line feed) is named by its code, which
// the message can show on one line.
QString MemoRefusalText(const QString& FormName, const TMemoRefusal& Refusal) {
    if (Refusal.NoDigit) return LangText("$MemoNoDigit").arg(FormName);
    const char16_t Unit = Refusal.Char.unicode();
    const QString Shown =
        Unit < 0x20 || Unit == 0x7F
            ? QStringLiteral("U+%1").arg(static_cast<uint>(Unit), 4, 16, QLatin1Char('0')).toUpper()
            : QString(Refusal.Char);
    return LangText("$MemoNotNumber")
        .arg(FormName)
        .arg(Refusal.Line)
        .arg(Refusal.Column)
        .arg(Shown);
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
