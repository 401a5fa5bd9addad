#include "SignPadTexts.h"

#include "Lang.h"
#include "SchemeTexts.h"

namespace {

QString Installed(const char* Key) { return LangText(Key); }

// The shared texts are phrases for an error line: a capital first letter and
// a full stop make them sentences (a Chinese phrase gets neither).
QString Sentence(QString Text) {
    if (Text.isEmpty()) return Text;
    if (Text[0].isLower()) Text[0] = Text[0].toUpper();
    if (Text.back().unicode() < 0x80 && Text.back().isLetterOrNumber()) Text += QLatin1Char('.');
    return Text;
}

}  // namespace

QString SchemeFaultSentence(const TSchemeOutput& Out, bool NeedsPublic) {
    if (Out.Fault == TSchemeFault::NoKey)
        return LangText(NeedsPublic ? "$SignPadNoPublic" : "$SignPadNoPrivate");
    return Sentence(SchemeFaultTextOf(Installed, Out, NeedsPublic));
}

QString VerdictSentence(TVerifyVerdict Verdict) {
    if (Verdict == TVerifyVerdict::NoKey) return LangText("$SignPadNoPublic");
    const QString Mark =
        Verdict == TVerifyVerdict::Valid ? QStringLiteral("✔ ") : QStringLiteral("✘ ");
    return Mark + Sentence(VerdictTextOf(Installed, Verdict));
}
