// The bitwise operations of TLongInteger (AND, OR, XOR, NOT) on the
// magnitudes, a word at a time; the receiver's sign is kept.
#include <algorithm>

#include "Long.h"
#include "LongAccess.h"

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
