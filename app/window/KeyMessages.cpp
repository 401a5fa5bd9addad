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

QString MemoRefusalText(const QString& FormName, const TMemoRefusal& Refusal) {
    if (Refusal.NoDigit) return LangText("$MemoNoDigit").arg(FormName);
    return LangText("$MemoNotNumber")
        .arg(FormName)
        .arg(Refusal.Line)
        .arg(Refusal.Column)
        .arg(QString(Refusal.Char));
}

QString KeyCheckText(const TKeyCheck& Check) { return KeyCheckTextOf(InstalledText, Check); }

QString PassphrasePromptText(const QString& Path) { return LangText("$Passphrase").arg(Path); }
