#include "BigEndian.h"

#include "LongBigEndian.h"

QByteArray BigEndianBytes(const TLongInteger& Value) {
    const std::vector<uint8_t> Bytes = MinimalBigEndian(Value);
    return QByteArray(reinterpret_cast<const char*>(Bytes.data()),
                      static_cast<qsizetype>(Bytes.size()));
}

TLongInteger FromBigEndianBytes(const QByteArray& Bytes) {
    return NumberOfBigEndian(std::span<const uint8_t>(
        reinterpret_cast<const uint8_t*>(Bytes.constData()), static_cast<size_t>(Bytes.size())));
}
