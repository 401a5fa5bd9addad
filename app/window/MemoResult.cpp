#include "MemoResult.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace {

// The memo's text as the user sees it, lines joined by CR LF. The document
// separates paragraphs by U+2029 and keeps U+2028 for a line break inside
// one; both are line breaks of the memo.
QString MemoLines(const QPlainTextEdit* Memo) {
    QString Text = Memo->document()->toRawText();
    Text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    Text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return Text;
}

}  // namespace

QString TMemoResult::TextForRequest(const QPlainTextEdit* Memo) const {
    const QString Text = MemoLines(Memo);
    if (FMemo == Memo && Text == FShown) return FCodeUnits;
    return Text;
}

void TMemoResult::Show(QPlainTextEdit* Memo, const QString& Result) {
    QString Display = Result;
    Display.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo->setPlainText(Display);
    FMemo = Memo;
    FCodeUnits = Result;
    FShown = MemoLines(Memo);
}
