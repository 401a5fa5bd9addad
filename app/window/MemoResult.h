// The memo's side of the text requests: its text as a request reads it, and
// a result shown in it.
//
// A memo cannot show every code unit (U+0000, unpaired surrogates, a lone
// CR) as it came. The last result's exact code units are kept with the text
// the memo showed for them; while the memo still shows that text, the next
// request reads those code units instead, so that a text-form result
// decrypts to the text it came from.
#pragma once

#include <QPointer>
#include <QString>

class QPlainTextEdit;

class TMemoResult {
public:
    // The text a request reads from Memo: its lines joined by CR LF, or the
    // last result's code units while Memo still shows that result.
    QString TextForRequest(const QPlainTextEdit* Memo) const;

    // Shows Result in Memo, CR LF as a line break, and keeps its code units.
    void Show(QPlainTextEdit* Memo, const QString& Result);

private:
    QPointer<QPlainTextEdit> FMemo;
    QString FCodeUnits;
    QString FShown;
};
