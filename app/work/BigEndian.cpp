#include "BigEndian.h"

QByteArray BigEndianBytes(const TLongInteger& Value) {
    std::vector<uint8_t> Bytes = Value.ToBytes();
    while (Bytes.size() > 1 && Bytes.back() == 0) Bytes.pop_back();
    QByteArray Result;
    Result.reserve(static_cast<qsizetype>(Bytes.size()));
    for (auto It = Bytes.rbegin(); It != Bytes.rend(); ++It) Result.append(static_cast<char>(*It));
    return Result;
}

TLongInteger FromBigEndianBytes(const QByteArray& Bytes) {
    std::vector<uint8_t> Little(Bytes.rbegin(), Bytes.rend());
    if (Little.empty()) Little.push_back(0);
    TLongInteger Result;
    Result.FromBytes(Little);
    return Result;
}
