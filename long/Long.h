// TLongInteger: signed integer of unlimited size in sign and magnitude form.
//
// The magnitude is a sequence of bits, least significant first (FNumL), of
// which Digit() reports the stored count. The bits are kept packed, 64 to a
// word, so that operations work a word at a time. Normal form: the top stored
// bit is set, or the value is canonical zero (one clear bit, FSymb true).
// Three non-normal forms stay representable (leading clear bits, a zero
// magnitude with FSymb false, no bits at all) and are handled where the
// operations say so; every building operation leaves its result normal.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

class EZeroError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EPowerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* ZeroDivideMessage = "Error Message: Cannot divide ZERO!!";
inline constexpr const char* ZeroModulusMessage = "Error Message: Cannot divide ZERO!";
inline constexpr const char* NegativePowerMessage =
    "Error Message: Power index mustnot be Smaller than ZERO!";
inline constexpr const char* NonPositivePowerMessage =
    "Error Message: Power index must be greater than ZERO!";

// Digit tables. HexDigitChar gives '\0' outside 0..15; the readers give 255
// for anything that is not a digit (lower-case letters included).
char HexDigitChar(uint8_t Value);
uint8_t HexDigitValue(char Ch);
uint8_t DecDigitValue(char Ch);

class TLongInteger {
public:
    TLongInteger();
    TLongInteger(const TLongInteger& LI);
    TLongInteger(TLongInteger&& LI) noexcept;
    explicit TLongInteger(int64_t N);
    explicit TLongInteger(int32_t N);
    explicit TLongInteger(uint32_t N);
    explicit TLongInteger(uint16_t N);
    explicit TLongInteger(uint8_t N);
    ~TLongInteger();

    TLongInteger& operator=(const TLongInteger& LI);
    TLongInteger& operator=(TLongInteger&& LI) noexcept;

    TLongInteger& CopyVal(const TLongInteger& Par);
    bool Equal(const TLongInteger& Par) const;
    bool LessThan(const TLongInteger& Par) const;
    bool GreaterThan(const TLongInteger& Par) const;
    bool IsZero() const;
    bool IsEven() const;
    bool IsOdd() const;
    int32_t Digit() const;

    std::string ToString2() const;
    std::string ToString10() const;
    std::string ToString16() const;
    std::vector<uint8_t> ToBytes() const;
    TLongInteger& FromString2(std::string Str);
    TLongInteger& FromString10(std::string Str);
    TLongInteger& FromString16(std::string Str);
    TLongInteger& FromInteger(uint8_t N);
    TLongInteger& FromInteger(uint16_t N);
    TLongInteger& FromInteger(uint32_t N);
    TLongInteger& FromInteger(int32_t N);
    TLongInteger& FromInteger(int64_t N);
    TLongInteger& FromBytes(const std::vector<uint8_t>& B);
    TLongInteger& FromRandom(int32_t Digits);
    TLongInteger& FromRandomOdd(int32_t Digits);
    TLongInteger& FromRandomEven(int32_t Digits);

    TLongInteger& Zero();
    TLongInteger& AbsoluteVal();
    TLongInteger& Positive();
    TLongInteger& Negative();

    TLongInteger& Add(const TLongInteger& Par);
    TLongInteger& Subtract(const TLongInteger& Par);
    TLongInteger& Multiply(const TLongInteger& Par);
    TLongInteger& Divide(const TLongInteger& Par);
    TLongInteger& Modulus(const TLongInteger& Par);
    TLongInteger& Power(const TLongInteger& Par);
    TLongInteger& PowAndMod(const TLongInteger& PowPar, const TLongInteger& ModPar);
    TLongInteger& DivAndMod(const TLongInteger& Par, TLongInteger& ModVal);
    TLongInteger& LogicalXor(const TLongInteger& Par);
    TLongInteger& LogicalOr(const TLongInteger& Par);
    TLongInteger& LogicalAnd(const TLongInteger& Par);
    TLongInteger& LogicalNot();
    TLongInteger& ShiftR(int32_t Shift);
    TLongInteger& ShiftL(int32_t Shift);
    bool GetValue(int32_t Index) const;

    // Word access for the word-level algorithms of the other modules and for
    // tests. Words() normalises first and gives the magnitude, least
    // significant word first (canonical zero gives one zero word).
    std::span<const uint64_t> Words() const;
    // The receiver becomes the magnitude Words (any count, zero words on top
    // allowed) with the given sign, in normal form.
    TLongInteger& FromWords(std::span<const uint64_t> Words, bool NonNegative = true);
    // Builds any stored form, normal or not, bit by bit (least significant
    // first); lets tests reach the non-normal states.
    static TLongInteger FromRawBits(bool Symb, const std::vector<bool>& Bits);
    bool Symb() const { return FSymb; }

private:
    // Invariant of the packing: FNumL has (FDigit + 63) / 64 words and every
    // bit at or above FDigit is clear.
    mutable bool FSymb = true;
    mutable std::vector<uint64_t> FNumL;
    mutable int32_t FDigit = 0;

    const TLongInteger& Normalize() const;
    bool MagnitudeEqual(const TLongInteger& Par) const;
    bool MagnitudeGreater(const TLongInteger& Par) const;
    bool MagnitudeLess(const TLongInteger& Par) const;
    TLongInteger& AddMagnitude(const TLongInteger& Other);
    TLongInteger& SubtractMagnitude(const TLongInteger& Other, bool InvertSign);
    void SetBitCount(int32_t Count);
    // The receiver becomes the magnitude Words (zero words on top allowed),
    // taken over without a copy, with the given sign, in normal form.
    TLongInteger& TakeWords(std::vector<uint64_t>&& Words, bool NonNegative);

    friend class TLongIntegerAccess;
};
