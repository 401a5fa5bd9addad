#include "SignPadBytes.h"

std::optional<std::vector<uint8_t>> ParseHexBytes(const QString& Text) {
    std::vector<uint8_t> Digits;
    for (const QChar Ch : Text) {
        const char16_t C = Ch.unicode();
        if (C == u' ' || C == u'\t' || C == u'\r' || C == u'\n' || C == u':') continue;
        if (C >= u'0' && C <= u'9')
            Digits.push_back(static_cast<uint8_t>(C - u'0'));
        else if (C >= u'a' && C <= u'f')
            Digits.push_back(static_cast<uint8_t>(C - u'a' + 10));
        else if (C >= u'A' && C <= u'F')
            Digits.push_back(static_cast<uint8_t>(C - u'A' + 10));
        else
            return std::nullopt;
    }
    if (Digits.size() % 2) Digits.insert(Digits.begin(), 0);
    std::vector<uint8_t> Bytes(Digits.size() / 2);
    for (size_t i = 0; i < Bytes.size(); ++i)
        Bytes[i] = static_cast<uint8_t>(Digits[2 * i] << 4 | Digits[2 * i + 1]);
    return Bytes;
}
