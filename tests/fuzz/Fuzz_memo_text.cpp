// Any bytes (read as UTF-8) as the memo in each of its three forms: the
// check that refuses a memo before a request, then, for a memo it lets
// through, an encryption with the fixed key into the next form and the
// decryption back, which must give the memo's value again.
#include "FuzzSupport.h"
#include "MemoInput.h"
#include "TextTask.h"

namespace {

// The value of a memo in a form as the text task reads it.
TLongInteger MemoValue(const QString& Memo, int Form) {
    TLongInteger Value;
    if (Form == TextFormHex) Value.FromString16(NumberTextOf(Memo));
    if (Form == TextFormDecimal) Value.FromString10(NumberTextOf(Memo));
    if (Form == TextFormText) Value.FromBytes(Utf16LeBytes(Memo));
    return Value;
}

// A model of the number in a memo the check accepted: its digits, in order,
// with every space and line break left out.
TLongInteger DigitsValue(const QString& Memo, int Form) {
    std::string Digits;
    for (const QChar Ch : Memo)
        if (Ch != QLatin1Char(' ') && Ch != QLatin1Char('\r') && Ch != QLatin1Char('\n'))
            Digits.push_back(static_cast<char>(Ch.unicode()));
    TLongInteger Value;
    return Form == TextFormHex ? Value.FromString16(Digits) : Value.FromString10(Digits);
}

std::optional<QString> Run(const QString& Memo, int From, int To, const TLongInteger& Key,
                           TLongInteger& ValueM) {
    TTextRequest Request;
    Request.MemoText = Memo;
    Request.InputIndex = From;
    Request.OutputIndex = To;
    Request.ErrorTooLongText = QStringLiteral("too long");
    Request.ErrorTextErrorText = QStringLiteral("text error");
    QString Message;
    std::optional<QString> Result = TextTask(Request, ValueM, Key, FuzzN(), Message);
    FuzzCheck(Result.has_value() == Message.isEmpty(), "a result and a message, or neither");
    return Result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size > MaxFuzzInput) return -1;
    const QString Memo =
        QString::fromUtf8(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    for (int Form : {TextFormHex, TextFormDecimal, TextFormText}) {
        if (CheckMemoInput(Memo, Form)) continue;
        if (Memo.isEmpty()) continue;
        const TLongInteger Value = MemoValue(Memo, Form);
        if (Form != TextFormText)
            FuzzCheck(Value.Equal(DigitsValue(Memo, Form)),
                      "an accepted memo is read as another number than its digits");
        const int Next = (Form + 1) % 3;
        TLongInteger ValueM;
        const std::optional<QString> Cipher = Run(Memo, Form, Next, FuzzE(), ValueM);
        FuzzCheck(Cipher.has_value() == Value.LessThan(FuzzN()),
                  "refused a value below N, or took one that is not");
        if (!Cipher) continue;
        const std::optional<QString> Plain = Run(*Cipher, Next, Form, FuzzD(), ValueM);
        FuzzCheck(Plain.has_value(), "the cipher text was refused");
        FuzzCheck(MemoValue(*Plain, Form).Equal(Value), "decryption does not undo encryption");
    }
    return 0;
}
