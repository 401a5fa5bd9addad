// The digit tables and the hexadecimal, base-2 and byte forms of
// TLongInteger.
#include <string>
#include <vector>

#include "Long.h"
#include "LongAccess.h"
#include "words/Words.h"

char HexDigitChar(uint8_t Value) {
    if (Value < 10) return static_cast<char>('0' + Value);
    if (Value < 16) return static_cast<char>('A' + (Value - 10));
    return '\0';
}

uint8_t HexDigitValue(char Ch) {
    if (Ch >= '0' && Ch <= '9') return static_cast<uint8_t>(Ch - '0');
    if (Ch >= 'A' && Ch <= 'F') return static_cast<uint8_t>(Ch - 'A' + 10);
    return 255;
}

uint8_t DecDigitValue(char Ch) {
    if (Ch >= '0' && Ch <= '9') return static_cast<uint8_t>(Ch - '0');
    return 255;
}

namespace {

// Text cleaned for parsing: spaces (U+0020 only) removed, 'a'..'z' mapped
// to upper case when UpperCase is set; other characters are kept as they
// are and rejected later by the digit test.
std::string CleanText(const std::string& Str, bool UpperCase) {
    std::string result;
    result.reserve(Str.size());
    for (char ch : Str) {
        if (ch == ' ') continue;
        if (UpperCase && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        result.push_back(ch);
    }
    return result;
}

// Packs the digit values Digits (most significant first, each below
// 2^BitsPerDigit) into words, least significant first, after dropping
// leading zero digits. Returns the bit count (a multiple of BitsPerDigit).
int32_t PackDigits(const std::vector<uint8_t>& Digits, int BitsPerDigit,
                   std::vector<uint64_t>& Words) {
    size_t first = 0;
    while (first < Digits.size() && Digits[first] == 0) ++first;
    size_t count = Digits.size() - first;
    int32_t bits = CheckedBitCount(static_cast<int64_t>(count) * BitsPerDigit);
    Words.assign((static_cast<size_t>(bits) + 63) / 64, 0);
    for (size_t k = 0; k < count; ++k) {
        uint64_t v = Digits[Digits.size() - 1 - k];
        size_t bit = k * BitsPerDigit;
        // Both digit sizes divide 64, so no digit straddles two words.
        Words[bit / 64] |= v << (bit % 64);
    }
    return bits;
}

// Shared body of FromString16 and FromString2: sign, validation and
// packing; any invalid text gives canonical zero.
void ParseDigits(TLongInteger& V, const std::string& Str, bool Hex) {
    std::string text = CleanText(Str, Hex);
    bool negative = false;
    size_t start = 0;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        start = 1;
    }
    if (text.size() == start) {
        V.Zero();
        return;
    }
    std::vector<uint8_t> digits;
    digits.reserve(text.size() - start);
    for (size_t i = start; i < text.size(); ++i) {
        uint8_t value;
        if (Hex) {
            value = HexDigitValue(text[i]);
        } else {
            value = text[i] == '0' ? 0 : text[i] == '1' ? 1 : 255;
        }
        if (value == 255) {
            V.Zero();
            return;
        }
        digits.push_back(value);
    }
    auto& words = TLongIntegerAccess::Words(V);
    int32_t bits = PackDigits(digits, Hex ? 4 : 1, words);
    if (bits == 0) {
        V.Zero();
        return;
    }
    TLongIntegerAccess::BitCount(V) = bits;
    TLongIntegerAccess::Symb(V) = !negative;
    TLongIntegerAccess::Normalize(V);
}

}  // namespace

// Upper-case hexadecimal, most significant digit first, "-" for a negative
// sign flag. Not normalised first: stored leading clear bits that fill a
// further group of four give leading "0" digits. No bits at all gives "0".
std::string TLongInteger::ToString16() const {
    if (FDigit == 0) return "0";
    size_t digits = static_cast<size_t>(FDigit - 1) / 4 + 1;
    size_t sign = FSymb ? 0 : 1;
    std::string result(digits + sign, '0');
    if (!FSymb) result[0] = '-';
    for (size_t g = 0; g < digits; ++g) {
        size_t bit = g * 4;
        auto value = static_cast<uint8_t>((FNumL[bit / 64] >> (bit % 64)) & 0xF);
        result[sign + digits - 1 - g] = HexDigitChar(value);
    }
    return result;
}

// Hexadecimal in either case, spaces anywhere, one optional leading "-".
// Anything else gives canonical zero. The result is normal.
TLongInteger& TLongInteger::FromString16(std::string Str) {
    ParseDigits(*this, Str, true);
    return *this;
}

// One "0" or "1" per stored bit, top first, leading clear bits included;
// "-" for a negative sign flag; "0" when there are no bits.
std::string TLongInteger::ToString2() const {
    if (FDigit == 0) return "0";
    size_t sign = FSymb ? 0 : 1;
    std::string result(static_cast<size_t>(FDigit) + sign, '0');
    if (!FSymb) result[0] = '-';
    for (int32_t i = 0; i < FDigit; ++i) {
        if ((FNumL[i / 64] >> (i % 64)) & 1)
            result[sign + static_cast<size_t>(FDigit - 1 - i)] = '1';
    }
    return result;
}

// Base-2 text with spaces anywhere and one optional leading "-"; anything
// else gives canonical zero. The result is normal.
TLongInteger& TLongInteger::FromString2(std::string Str) {
    ParseDigits(*this, Str, false);
    return *this;
}

// The magnitude as (Digit() - 1) div 8 + 1 little-endian bytes (one byte
// when there are no bits), sign ignored, not normalised first: stored
// leading clear bits give zero bytes at the end.
std::vector<uint8_t> TLongInteger::ToBytes() const {
    size_t count = FDigit == 0 ? 1 : static_cast<size_t>(FDigit - 1) / 8 + 1;
    std::vector<uint8_t> result(count, 0);
    for (size_t j = 0; j < count && j / 8 < FNumL.size(); ++j) {
        result[j] = static_cast<uint8_t>(FNumL[j / 8] >> (8 * (j % 8)));
    }
    return result;
}

// The non-negative value of little-endian bytes B, in normal form; no
// bytes or only zero bytes give canonical zero.
TLongInteger& TLongInteger::FromBytes(const std::vector<uint8_t>& B) {
    size_t count = B.size();
    while (count > 0 && B[count - 1] == 0) --count;
    if (count == 0) return Zero();
    int32_t bits = CheckedBitCount(static_cast<int64_t>(count) * 8);
    FNumL.assign((count + 7) / 8, 0);
    for (size_t j = 0; j < count; ++j) FNumL[j / 8] |= uint64_t{B[j]} << (8 * (j % 8));
    FDigit = bits;
    FSymb = true;
    Normalize();
    return *this;
}
