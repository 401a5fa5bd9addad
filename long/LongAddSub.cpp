// Signed addition and subtraction of TLongInteger, a word at a time over the
// packed storage.
#include <algorithm>
#include <stdexcept>

#include "Long.h"
#include "LongAccess.h"
#include "words/Words.h"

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
