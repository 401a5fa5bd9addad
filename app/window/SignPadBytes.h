// Bytes between the signature window's texts and the schemes: a byte array
// seen as bytes, bytes as hexadecimal text and hexadecimal text as bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

inline std::span<const uint8_t> AsBytes(const QByteArray& Data) {
    return {reinterpret_cast<const uint8_t*>(Data.constData()), static_cast<size_t>(Data.size())};
}

// Upper-case hexadecimal digits, two per byte, no separators.
inline QString HexText(std::span<const uint8_t> Bytes) {
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(Bytes.data()),
                                          static_cast<qsizetype>(Bytes.size()))
                                   .toHex()
                                   .toUpper());
}

// The bytes of hexadecimal Text (either case; spaces, tabs, line breaks and
// colons ignored; an odd count of digits reads as if led by a zero), or
// nothing when it holds any other character.
std::optional<std::vector<uint8_t>> ParseHexBytes(const QString& Text);
