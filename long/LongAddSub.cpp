// Signed addition and subtraction of TLongInteger, shifts of the magnitude
// and the bitwise operations, a word at a time over the packed storage.
#include <algorithm>
#include <stdexcept>

#include "Long.h"
#include "LongAccess.h"
#include "Words.h"

namespace {

// After a word loop: sets the bit count to the bit length of the stored
// words and drops zero words on top; a zero magnitude becomes canonical
// zero (non-negative). The sign of a non-zero result is kept.
void TrimToBitLength(TLongInteger& V) {
    auto& words = TLongIntegerAccess::Words(V);
    int64_t length = BitLengthOfWords(words.data(), words.size());
    if (length == 0) {
        V.Zero();
        return;
    }
    TLongIntegerAccess::BitCount(V) = static_cast<int32_t>(length);
    words.resize(static_cast<size_t>((length + 63) / 64));
}

// A sum of magnitudes of up to Bits bits needs Bits + 1 bits.
void CheckSumFits(int32_t Bits) {
    if (Bits >= INT32_MAX) throw std::length_error("TLongInteger: more than 2^31 - 1 bits");
}

}  // namespace

// |receiver| := |receiver| + |Other|, sign untouched (a zero sum is
// canonical zero). Other may be the receiver: each word of both is read
// before it is written.
TLongInteger& TLongInteger::AddMagnitude(const TLongInteger& Other) {
    CheckSumFits(std::max(FDigit, Other.FDigit));
    size_t otherWords = Other.FNumL.size();
    size_t n = std::max(FNumL.size(), otherWords);
    FNumL.resize(n + 1, 0);
    uint64_t* r = FNumL.data();
    r[n] = AddWordsUnequal(r, r, n, Other.FNumL.data(), otherWords);
    TrimToBitLength(*this);
    return *this;
}

// |receiver| := larger magnitude - smaller magnitude. When the receiver's
// magnitude is not greater than Other's and InvertSign is set, the sign is
// inverted; a zero difference is canonical zero whatever the sign did.
TLongInteger& TLongInteger::SubtractMagnitude(const TLongInteger& Other, bool InvertSign) {
    bool receiverLarger = MagnitudeGreater(Other);  // normalises both
    if (!receiverLarger && InvertSign) FSymb = !FSymb;
    size_t otherWords = Other.FNumL.size();
    if (receiverLarger) {
        SubtractWordsUnequal(FNumL.data(), FNumL.data(), FNumL.size(), Other.FNumL.data(),
                             otherWords);
    } else {
        FNumL.resize(otherWords, 0);
        SubtractWords(FNumL.data(), Other.FNumL.data(), FNumL.data(), otherWords);
    }
    TrimToBitLength(*this);
    return *this;
}

// receiver := receiver + Par (sign and magnitude).
TLongInteger& TLongInteger::Add(const TLongInteger& Par) {
    Normalize();
    Par.Normalize();
    if (IsZero()) return CopyVal(Par);
    if (Par.IsZero()) return *this;
    if (FSymb == Par.FSymb) return AddMagnitude(Par);
    return SubtractMagnitude(Par, true);
}

// receiver := receiver - Par; 0 - Par is -Par and 0 - 0 is non-negative.
TLongInteger& TLongInteger::Subtract(const TLongInteger& Par) {
    Normalize();
    Par.Normalize();
    if (IsZero()) {
        if (Par.IsZero()) return Zero();
        bool symb = !Par.FSymb;
        CopyVal(Par);
        FSymb = symb;
        return *this;
    }
    if (Par.IsZero()) return *this;
    if (FSymb == Par.FSymb) return SubtractMagnitude(Par, true);
    return AddMagnitude(Par);
}

// Magnitude times 2^Shift, sign kept; Shift <= 0 leaves the receiver as
// it is (not even normalised). Zero stays canonical zero.
TLongInteger& TLongInteger::ShiftL(int32_t Shift) {
    if (Shift <= 0) return *this;
    Normalize();
    if (IsZero()) return *this;
    int32_t bits = CheckedBitCount(int64_t{FDigit} + Shift);
    size_t wordShift = static_cast<size_t>(Shift) / 64;
    unsigned bitShift = static_cast<unsigned>(Shift) % 64;
    size_t oldWords = FNumL.size();
    FNumL.resize(oldWords + wordShift + 1, 0);
    std::copy_backward(FNumL.begin(), FNumL.begin() + static_cast<ptrdiff_t>(oldWords),
                       FNumL.begin() + static_cast<ptrdiff_t>(oldWords + wordShift));
    std::fill(FNumL.begin(), FNumL.begin() + static_cast<ptrdiff_t>(wordShift), 0);
    // The word above the moved ones is zero and takes the bits shifted out.
    ShiftWordsLeft(FNumL.data() + wordShift, FNumL.data() + wordShift, oldWords + 1, bitShift);
    FNumL.resize((static_cast<size_t>(bits) + 63) / 64);
    FDigit = bits;
    return *this;
}

// Magnitude divided by 2^Shift, fraction dropped, sign kept (so a negative
// value moves toward zero); a result of zero is canonical zero, also for a
// negative value. Shift <= 0 leaves the receiver as it is.
TLongInteger& TLongInteger::ShiftR(int32_t Shift) {
    if (Shift <= 0) return *this;
    if (FDigit <= Shift) return Zero();
    size_t wordShift = static_cast<size_t>(Shift) / 64;
    unsigned bitShift = static_cast<unsigned>(Shift) % 64;
    FNumL.erase(FNumL.begin(), FNumL.begin() + static_cast<ptrdiff_t>(wordShift));
    ShiftWordsRight(FNumL.data(), FNumL.data(), FNumL.size(), bitShift);
    FDigit -= Shift;
    FNumL.resize((static_cast<size_t>(FDigit) + 63) / 64);
    Normalize();
    return *this;
}

// Magnitude AND |Par|, the receiver's sign kept; a zero result is
// canonical zero.
TLongInteger& TLongInteger::LogicalAnd(const TLongInteger& Par) {
    Normalize();
    Par.Normalize();
    size_t n = std::min(FNumL.size(), Par.FNumL.size());
    for (size_t i = 0; i < n; ++i) FNumL[i] &= Par.FNumL[i];
    FNumL.resize(n);
    FDigit = std::min(FDigit, Par.FDigit);
    Normalize();
    return *this;
}

namespace {

// OR and XOR share their shape: the receiver grows to Par's length when Par
// is at least as long, and only Par's words are combined into it.
template <typename TCombine>
void CombineWithPar(TLongInteger& V, const TLongInteger& Par, TCombine Combine) {
    auto& words = TLongIntegerAccess::Words(V);
    const auto& parWords = TLongIntegerAccess::Words(Par);
    if (Par.Digit() >= V.Digit()) {
        words.resize(parWords.size(), 0);
        TLongIntegerAccess::BitCount(V) = Par.Digit();
    }
    for (size_t i = 0; i < parWords.size(); ++i) words[i] = Combine(words[i], parWords[i]);
}

}  // namespace

// Magnitude OR |Par|, the receiver's sign kept.
TLongInteger& TLongInteger::LogicalOr(const TLongInteger& Par) {
    Normalize();
    Par.Normalize();
    CombineWithPar(*this, Par, [](uint64_t A, uint64_t B) { return A | B; });
    Normalize();
    return *this;
}

// Magnitude XOR |Par|, the receiver's sign kept; a zero result is
// canonical zero.
TLongInteger& TLongInteger::LogicalXor(const TLongInteger& Par) {
    Normalize();
    Par.Normalize();
    CombineWithPar(*this, Par, [](uint64_t A, uint64_t B) { return A ^ B; });
    Normalize();
    return *this;
}

// Inverts every stored bit (stored leading clear bits included, without
// normalising first), then normalises: a normal value of L bits becomes
// (2^L - 1) - |value|, zero becomes 1.
TLongInteger& TLongInteger::LogicalNot() {
    for (auto& word : FNumL) word = ~word;
    if (FDigit % 64 != 0) FNumL.back() &= (uint64_t{1} << (FDigit % 64)) - 1;
    Normalize();
    return *this;
}
