#include "TextTask.h"

std::string NumberTextOf(const QString& MemoText) {
    std::string Result;
    Result.reserve(MemoText.size());
    for (qsizetype I = 0; I < MemoText.size(); ++I) {
        const char16_t Unit = MemoText[I].unicode();
        if (Unit == u'\r' && I + 1 < MemoText.size() && MemoText[I + 1] == QChar(u'\n')) {
            ++I;
            continue;
        }
        // 0xFF is no digit, no space and no minus sign, so a non-ASCII code
        // unit makes the text invalid, as it would be in the memo's own form.
        Result.push_back(Unit < 0x80 ? static_cast<char>(Unit) : static_cast<char>(0xFF));
    }
    return Result;
}

std::vector<uint8_t> Utf16LeBytes(const QString& Text) {
    std::vector<uint8_t> Bytes;
    Bytes.reserve(static_cast<size_t>(Text.size()) * 2);
    for (const QChar Ch : Text) {
        const char16_t Unit = Ch.unicode();
        Bytes.push_back(static_cast<uint8_t>(Unit & 0xFF));
        Bytes.push_back(static_cast<uint8_t>(Unit >> 8));
    }
    return Bytes;
}

// The pad byte restores the high byte of a last code unit below U+0100,
// which the number does not keep.
QString FromUtf16LeBytes(std::vector<uint8_t> Bytes) {
    if (Bytes.size() % 2 != 0) Bytes.push_back(0);
    QString Text;
    Text.reserve(static_cast<qsizetype>(Bytes.size() / 2));
    for (size_t I = 0; I < Bytes.size(); I += 2)
        Text.append(QChar(static_cast<char16_t>(Bytes[I] | (Bytes[I + 1] << 8))));
    return Text;
}

std::optional<QString> TextTask(const TTextRequest& Request, TLongInteger& ValueM,
                                const TLongInteger& Key, const TLongInteger& ValueN,
                                QString& Message) {
    return TextTask(Request, ValueM, TBlockPower(Key, ValueN), Message);
}

std::optional<QString> TextTask(const TTextRequest& Request, TLongInteger& ValueM,
                                const TBlockPower& Power, QString& Message) {
    const TLongInteger& Key = Power.Key();
    const TLongInteger& ValueN = Power.Modulus();
    if (Request.MemoText.isEmpty()) return std::nullopt;
    switch (Request.InputIndex) {
        case TextFormHex:
            ValueM.FromString16(NumberTextOf(Request.MemoText));
            break;
        case TextFormDecimal:
            ValueM.FromString10(NumberTextOf(Request.MemoText));
            break;
        case TextFormText:
            ValueM.FromBytes(Utf16LeBytes(Request.MemoText));
            break;
        default:
            return std::nullopt;
    }
    if (!ValueM.LessThan(ValueN) || Key.IsZero()) {
        Message = Request.ErrorTooLongText;
        return std::nullopt;
    }
    Power.Apply(ValueM);
    switch (Request.OutputIndex) {
        case TextFormHex:
            return QString::fromStdString(ValueM.ToString16());
        case TextFormDecimal:
            return QString::fromStdString(ValueM.ToString10());
        case TextFormText:
            return FromUtf16LeBytes(ValueM.ToBytes());
        default:
            Message = Request.ErrorTextErrorText;
            return std::nullopt;
    }
}
