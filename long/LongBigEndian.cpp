#include "LongBigEndian.h"

std::vector<uint8_t> MinimalBigEndian(const TLongInteger& Value) {
    std::vector<uint8_t> Little = Value.ToBytes();
    while (Little.size() > 1 && Little.back() == 0) Little.pop_back();
    return std::vector<uint8_t>(Little.rbegin(), Little.rend());
}

std::optional<std::vector<uint8_t>> FixedBigEndian(const TLongInteger& Value, size_t Length) {
    std::vector<uint8_t> Minimal = MinimalBigEndian(Value);
    // Zero is the one value whose minimal form has a leading zero byte.
    if (Minimal.size() == 1 && Minimal[0] == 0) Minimal.clear();
    if (Minimal.size() > Length) return std::nullopt;
    std::vector<uint8_t> Fixed(Length - Minimal.size(), 0);
    Fixed.insert(Fixed.end(), Minimal.begin(), Minimal.end());
    return Fixed;
}

TLongInteger NumberOfBigEndian(std::span<const uint8_t> Bytes) {
    std::vector<uint8_t> Little(Bytes.rbegin(), Bytes.rend());
    if (Little.empty()) Little.push_back(0);
    TLongInteger Result;
    Result.FromBytes(Little);
    return Result;
}
