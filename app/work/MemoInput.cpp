#include "MemoInput.h"

#include "TextTask.h"

namespace {

bool IsDigitOf(char16_t Unit, int Form) {
    if (Unit >= u'0' && Unit <= u'9') return true;
    return Form == TextFormHex &&
           ((Unit >= u'A' && Unit <= u'F') || (Unit >= u'a' && Unit <= u'f'));
}

}  // namespace

std::optional<TMemoRefusal> CheckMemoInput(const QString& MemoText, int Form) {
    if (MemoText.isEmpty() || (Form != TextFormHex && Form != TextFormDecimal)) return std::nullopt;
    int Line = 1, Column = 0;
    bool Digit = false;
    for (qsizetype i = 0; i < MemoText.size(); ++i) {
        const char16_t Unit = MemoText[i].unicode();
        // Only a CR LF pair is a line break: the number reader removes the
        // pairs and reads a lone CR or LF as an invalid character.
        if (Unit == u'\r' && i + 1 < MemoText.size() && MemoText[i + 1] == QChar(u'\n')) {
            ++i;
            ++Line;
            Column = 0;
            continue;
        }
        ++Column;
        if (Unit == u' ') continue;
        if (!IsDigitOf(Unit, Form)) return TMemoRefusal{false, Line, Column, MemoText[i]};
        Digit = true;
    }
    if (!Digit) return TMemoRefusal{true, 0, 0, QChar()};
    return std::nullopt;
}
