#include "KeyMessages.h"

#include "KeyTexts.h"
#include "Lang.h"

namespace {

// The window's texts: those of the language installed last.
QString InstalledText(const char* Key) { return LangText(Key); }

}  // namespace

QString KeyRefusalText(const QString& Path, TKeyFileKind Kind, const EKeyFileRefused& Refused) {
    return KeyRefusalTextOf(InstalledText, Path, Kind, Refused);
}

QString KeySaveRefusalText(const QString& Path, const EKeySaveRefused& Refused) {
    return KeySaveRefusalTextOf(InstalledText, Path, Refused);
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

QString KeyCheckText(const TKeyCheck& Check) { return KeyCheckTextOf(InstalledText, Check); }

QString PrimesEarlierText() { return LangText("$PrimesEarlier"); }

QString DecryptionQuestionText(const TKeyCheck& Check) {
    QStringList Lines{LangText("$CheckExponents")};
    if (!Check.Broken()) Lines << LangText("$CheckDEarlier");
    return LangText("$CheckAsk").arg(Lines.join(QLatin1Char('\n')));
}

QString DetailsLimitText(const TKeyDetails& Details) {
    QStringList Lines;
    if (Details.ModulusTooLarge)
        Lines << LangText("$DetailsTooLarge").arg(Details.N.Digit()).arg(KeyCheckMaxBits);
    if (Details.EDropped) Lines << LangText("$CheckELarger");
    if (Details.DDropped) Lines << LangText("$CheckDLarger");
    if (Details.EuclidTooLong) Lines << LangText("$EuclidTooLong").arg(EuclidMaxRows);
    return Lines.join(QLatin1Char('\n'));
}

QString PassphrasePromptText(const QString& Path) { return LangText("$Passphrase").arg(Path); }

QString KeyLoadNoteText(const TLoadedKey& Key) {
    return Key.PrimesDropped ? LangText("$LoadedPrimesDropped") : QString();
}
