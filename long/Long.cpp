// TLongInteger: construction, copying, normal form, comparison, sign
// operations and bit access over the packed 64-bit word storage.
#include "Long.h"

#include <algorithm>
#include <bit>

#include "words/Words.h"

namespace {

// Mask of the low Bits bits of a word, Bits in 1..64.
uint64_t LowMask(int32_t Bits) { return Bits >= 64 ? ~uint64_t{0} : (uint64_t{1} << Bits) - 1; }

}  // namespace

TLongInteger::TLongInteger() : FSymb(true), FNumL(1, 0), FDigit(1) {}

TLongInteger::TLongInteger(const TLongInteger& LI)
    : FSymb(LI.FSymb), FNumL(LI.FNumL), FDigit(LI.FDigit) {}

// The moved-from value is left as the empty bit array, a tolerated state
// that every operation normalises to zero.
TLongInteger::TLongInteger(TLongInteger&& LI) noexcept
    : FSymb(LI.FSymb), FNumL(std::move(LI.FNumL)), FDigit(LI.FDigit) {
    LI.FNumL.clear();
    LI.FDigit = 0;
    LI.FSymb = true;
}

TLongInteger::TLongInteger(int64_t N) { FromInteger(N); }
TLongInteger::TLongInteger(int32_t N) { FromInteger(N); }
TLongInteger::TLongInteger(uint32_t N) { FromInteger(N); }
TLongInteger::TLongInteger(uint16_t N) { FromInteger(N); }
TLongInteger::TLongInteger(uint8_t N) { FromInteger(N); }

TLongInteger::~TLongInteger() = default;

TLongInteger& TLongInteger::operator=(const TLongInteger& LI) { return CopyVal(LI); }

TLongInteger& TLongInteger::operator=(TLongInteger&& LI) noexcept {
    if (&LI == this) return *this;
    FSymb = LI.FSymb;
    FNumL = std::move(LI.FNumL);
    FDigit = LI.FDigit;
    LI.FNumL.clear();
    LI.FDigit = 0;
    LI.FSymb = true;
    return *this;
}

// Sign, bit count and every bit of Par, in Par's form (normal or not).
TLongInteger& TLongInteger::CopyVal(const TLongInteger& Par) {
    if (&Par == this) return *this;
    FNumL = Par.FNumL;
    FSymb = Par.FSymb;
    FDigit = Par.FDigit;
    return *this;
}

// The receiver becomes the magnitude with the given sign, in normal form
// (zero is canonical and non-negative).
static void SetSmall(bool& Symb, std::vector<uint64_t>& Num, int32_t& Digit, uint64_t Magnitude,
                     bool NonNegative) {
    Num.resize(1);
    Num[0] = Magnitude;
    if (Magnitude == 0) {
        Symb = true;
        Digit = 1;
    } else {
        Symb = NonNegative;
        Digit = static_cast<int32_t>(std::bit_width(Magnitude));
    }
}

// FromInteger: N exactly, in normal form. The magnitude of a signed N is
// taken as unsigned, so the most negative value converts exactly.
TLongInteger& TLongInteger::FromInteger(uint8_t N) {
    SetSmall(FSymb, FNumL, FDigit, N, true);
    return *this;
}

TLongInteger& TLongInteger::FromInteger(uint16_t N) {
    SetSmall(FSymb, FNumL, FDigit, N, true);
    return *this;
}

TLongInteger& TLongInteger::FromInteger(uint32_t N) {
    SetSmall(FSymb, FNumL, FDigit, N, true);
    return *this;
}

TLongInteger& TLongInteger::FromInteger(int32_t N) {
    uint64_t magnitude = N >= 0 ? static_cast<uint64_t>(N) : 0 - static_cast<uint64_t>(N);
    SetSmall(FSymb, FNumL, FDigit, magnitude, N >= 0);
    return *this;
}

TLongInteger& TLongInteger::FromInteger(int64_t N) {
    uint64_t magnitude = N >= 0 ? static_cast<uint64_t>(N) : 0 - static_cast<uint64_t>(N);
    SetSmall(FSymb, FNumL, FDigit, magnitude, N >= 0);
    return *this;
}

// Brings the receiver into normal form: drops clear bits above the top set
// bit; a zero magnitude (or no bits at all) becomes canonical zero. A value
// already normal is only read, so normal values may be shared between
// threads.
const TLongInteger& TLongInteger::Normalize() const {
    if (FDigit > 0 && ((FNumL[(FDigit - 1) / 64] >> ((FDigit - 1) % 64)) & 1)) return *this;
    if (FDigit == 1 && FSymb) return *this;  // bit 0 is clear here: canonical zero
    int64_t length = BitLengthOfWords(FNumL.data(), FNumL.size());
    if (length == 0) {
        FNumL.resize(1);
        FNumL[0] = 0;
        FDigit = 1;
        FSymb = true;
    } else {
        FDigit = static_cast<int32_t>(length);
        FNumL.resize(static_cast<size_t>((length + 63) / 64));
    }
    return *this;
}

// Sets the stored bit count; new bits are clear, dropped bits are gone.
// The sign is not touched and nothing is normalised.
void TLongInteger::SetBitCount(int32_t Count) {
    if (Count < 0) Count = 0;
    FNumL.resize((static_cast<size_t>(Count) + 63) / 64, 0);
    if (Count < FDigit && Count % 64 != 0) FNumL.back() &= LowMask(Count % 64);
    FDigit = Count;
}

// |receiver| = |Par| after normalising both.
bool TLongInteger::MagnitudeEqual(const TLongInteger& Par) const {
    Normalize();
    Par.Normalize();
    if (FDigit != Par.FDigit) return false;
    return CompareWords(FNumL.data(), Par.FNumL.data(), FNumL.size()) == 0;
}

// |receiver| > |Par| after normalising both.
bool TLongInteger::MagnitudeGreater(const TLongInteger& Par) const {
    Normalize();
    Par.Normalize();
    if (FDigit != Par.FDigit) return FDigit > Par.FDigit;
    return CompareWords(FNumL.data(), Par.FNumL.data(), FNumL.size()) > 0;
}

// |receiver| < |Par| after normalising both.
bool TLongInteger::MagnitudeLess(const TLongInteger& Par) const {
    Normalize();
    Par.Normalize();
    if (FDigit != Par.FDigit) return FDigit < Par.FDigit;
    return CompareWords(FNumL.data(), Par.FNumL.data(), FNumL.size()) < 0;
}

// Magnitudes only (-5 equals 5). Different stored bit counts answer false
// at once, before either operand is normalised.
bool TLongInteger::Equal(const TLongInteger& Par) const {
    if (FDigit != Par.FDigit) return false;
    return MagnitudeEqual(Par);
}

// Signed order, decided first by the sign flags as they stand (a negative
// zero counts as negative), then by magnitude.
bool TLongInteger::LessThan(const TLongInteger& Par) const {
    if (FSymb != Par.FSymb) return !FSymb;
    return FSymb ? MagnitudeLess(Par) : MagnitudeGreater(Par);
}

bool TLongInteger::GreaterThan(const TLongInteger& Par) const {
    if (FSymb != Par.FSymb) return FSymb;
    return FSymb ? MagnitudeGreater(Par) : MagnitudeLess(Par);
}

// Normalises, then tests for zero; any zero magnitude ends as canonical zero.
bool TLongInteger::IsZero() const {
    Normalize();
    return FSymb && FDigit == 1 && FNumL[0] == 0;
}

// Bit 0 tests without normalising; no bits at all is neither even nor odd.
bool TLongInteger::IsEven() const { return FDigit > 0 && (FNumL[0] & 1) == 0; }
bool TLongInteger::IsOdd() const { return FDigit > 0 && (FNumL[0] & 1) == 1; }

int32_t TLongInteger::Digit() const { return FDigit; }

// Bit Index of the magnitude as stored; false outside 0 .. Digit() - 1.
bool TLongInteger::GetValue(int32_t Index) const {
    if (Index < 0 || Index >= FDigit) return false;
    return (FNumL[Index / 64] >> (Index % 64)) & 1;
}

TLongInteger& TLongInteger::Zero() {
    FNumL.resize(1);
    FNumL[0] = 0;
    FDigit = 1;
    FSymb = true;
    return *this;
}

// Clears the sign flag only; the form is kept.
TLongInteger& TLongInteger::AbsoluteVal() {
    FSymb = true;
    return *this;
}

TLongInteger& TLongInteger::Positive() { return *this; }

// Inverts the sign, then normalises, so that zero stays non-negative.
TLongInteger& TLongInteger::Negative() {
    FSymb = !FSymb;
    Normalize();
    return *this;
}

std::span<const uint64_t> TLongInteger::Words() const {
    Normalize();
    return {FNumL.data(), FNumL.size()};
}

// Any number of words, zero words on top allowed; the result is normal.
TLongInteger& TLongInteger::FromWords(std::span<const uint64_t> Words, bool NonNegative) {
    int64_t length = BitLengthOfWords(Words.data(), Words.size());
    if (length == 0) return Zero();
    int32_t count = CheckedBitCount(length);
    size_t wordCount = static_cast<size_t>((length + 63) / 64);
    const uint64_t* source = Words.data();
    bool aliased = source >= FNumL.data() && source < FNumL.data() + FNumL.size();
    if (aliased) {
        std::vector<uint64_t> copy(source, source + wordCount);
        FNumL.swap(copy);
    } else {
        FNumL.assign(source, source + wordCount);
    }
    FDigit = count;
    FSymb = NonNegative;
    return *this;
}

TLongInteger& TLongInteger::TakeWords(std::vector<uint64_t>&& Words, bool NonNegative) {
    // A product's or sum's top word is mostly in use: then its bits give the
    // length without the scan.
    const int64_t length =
        !Words.empty() && Words.back() != 0
            ? static_cast<int64_t>(64 * Words.size()) - std::countl_zero(Words.back())
            : BitLengthOfWords(Words.data(), Words.size());
    if (length == 0) return Zero();
    const int32_t count = CheckedBitCount(length);
    Words.resize(static_cast<size_t>((length + 63) / 64));
    FNumL.swap(Words);
    FDigit = count;
    FSymb = NonNegative;
    return *this;
}

TLongInteger TLongInteger::FromRawBits(bool Symb, const std::vector<bool>& Bits) {
    TLongInteger result;
    int32_t count = CheckedBitCount(static_cast<int64_t>(Bits.size()));
    result.FNumL.assign((Bits.size() + 63) / 64, 0);
    for (size_t i = 0; i < Bits.size(); ++i) {
        if (Bits[i]) result.FNumL[i / 64] |= uint64_t{1} << (i % 64);
    }
    result.FDigit = count;
    result.FSymb = Symb;
    return result;
}
