// Decimal text of TLongInteger: the text read and written 19 digits (one
// word's worth of 10^19) at a time, the chunks converted to and from the
// words by words/WordsRadix.h.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "Long.h"
#include "words/Words.h"
#include "words/WordsRadix.h"

namespace {

constexpr int ChunkDigits = RadixChunkDigits;

// The value of eight ASCII decimal digits, most significant first, in a few
// multiplications on the word that holds them: pairs, then quartets, then
// the whole (the digit-parsing method of Lemire and Langdale's simdjson).
uint64_t EightDigits(const char* P) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(P[i]);  // little-endian load
    v -= 0x3030303030303030ull;
    v = v * 10 + (v >> 8);
    constexpr uint64_t Mask = 0x000000FF000000FFull;
    constexpr uint64_t Mul1 = 100 + (1000000ull << 32);
    constexpr uint64_t Mul2 = 1 + (10000ull << 32);
    return (((v & Mask) * Mul1) + (((v >> 16) & Mask) * Mul2)) >> 32;
}

// The value of Count decimal digits (at most 19).
uint64_t ChunkValue(const char* P, size_t Count) {
    uint64_t head = 0;
    if (Count == ChunkDigits) {
        head = EightDigits(P) * 100000000000ull + EightDigits(P + 8) * 1000;
        P += 16;
        Count = 3;
    }
    uint64_t tail = 0;
    for (size_t i = 0; i < Count; ++i) tail = tail * 10 + static_cast<uint64_t>(P[i] - '0');
    return head + tail;
}

// Whether P[0..Count) are all ASCII digits, eight bytes to a word: a byte
// is a digit when its high nibble is 3 both as it is and with 6 added (no
// byte carries into the next while every high nibble is 3, and any other
// high nibble fails the first test).
bool AllDigits(const char* P, size_t Count) {
    constexpr uint64_t Nibbles = 0xF0F0F0F0F0F0F0F0ull;
    constexpr uint64_t Threes = 0x3030303030303030ull;
    constexpr uint64_t Sixes = 0x0606060606060606ull;
    uint64_t bad = 0;
    size_t i = 0;
    for (; i + 8 <= Count; i += 8) {
        uint64_t w;
        std::memcpy(&w, P + i, 8);
        bad |= ((w & Nibbles) ^ Threes) | (((w + Sixes) & Nibbles) ^ Threes);
    }
    for (; i < Count; ++i) bad |= static_cast<unsigned char>(P[i] - '0') > 9;
    return bad == 0;
}

}  // namespace

// The value of the decimal text Str: spaces are ignored anywhere, one leading
// "-" makes it negative; any other character, or no digit at all, gives
// canonical zero. "-0" gives canonical zero.
TLongInteger& TLongInteger::FromString10(std::string Str) {
    if (Str.find(' ') != std::string::npos) std::erase(Str, ' ');
    bool negative = false;
    size_t first = 0;
    if (!Str.empty() && Str[0] == '-') {
        negative = true;
        first = 1;
    }
    if (first == Str.size()) return Zero();
    // Only the ASCII digits 0 to 9 are digits (as DecDigitValue has it).
    if (!AllDigits(Str.data() + first, Str.size() - first)) return Zero();
    // Chunks of 19 digits from the end; the most significant one takes
    // what is left over.
    const size_t digits = Str.size() - first;
    std::vector<uint64_t> chunks((digits + ChunkDigits - 1) / ChunkDigits);
    size_t end = Str.size();
    for (uint64_t& chunk : chunks) {
        const size_t take = std::min<size_t>(ChunkDigits, end - first);
        chunk = ChunkValue(Str.data() + end - take, take);
        end -= take;
    }
    const std::vector<uint64_t> words = ChunksToWords(chunks.data(), chunks.size());
    return FromWords(words, !negative);
}

// The decimal text: "-" for a negative sign flag, then the digits of the
// magnitude, most significant first, without leading zeros ("0" for zero and
// for an empty bit array). The receiver is left as it is.
std::string TLongInteger::ToString10() const {
    if (FDigit == 0) return "0";
    std::vector<uint64_t> chunks = WordsToChunks(FNumL.data(), FNumL.size());  // least first
    const uint64_t top = chunks.back();
    chunks.pop_back();
    // The top chunk without leading zeros, then every other chunk as 19
    // digits, written from the back two digits at a time.
    static constexpr char Pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    int topDigits = 1;
    for (uint64_t t = top; t >= 10; t /= 10) ++topDigits;
    const size_t sign = FSymb ? 0 : 1;
    std::string text(sign + static_cast<size_t>(topDigits) + chunks.size() * ChunkDigits, '0');
    if (sign != 0) text[0] = '-';
    auto writeBack = [&text](size_t End, uint64_t Value, int Digits) {
        size_t pos = End;
        while (Digits >= 2 && Value != 0) {
            const uint64_t pair = Value % 100;
            Value /= 100;
            text[--pos] = Pairs[2 * pair + 1];
            text[--pos] = Pairs[2 * pair];
            Digits -= 2;
        }
        while (Value != 0) {
            text[--pos] = static_cast<char>('0' + Value % 10);
            Value /= 10;
        }
    };
    size_t end = text.size();
    for (uint64_t chunk : chunks) {
        writeBack(end, chunk, ChunkDigits);  // zeros already fill the rest
        end -= ChunkDigits;
    }
    writeBack(end, top, topDigits);
    return text;
}
