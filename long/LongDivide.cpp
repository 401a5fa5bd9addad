// Truncating division of TLongInteger: Divide, Modulus and DivAndMod, on
// 64-bit words with algorithm D (WordsDiv.h), the recursive division, a
// quotient-only form of it for Divide (WordsDivQuotient.h) and a one-word
// fast path.
#include <memory>
#include <utility>
#include <vector>

#include "Long.h"
#include "words/Words.h"
#include "words/WordsDiv.h"
#include "words/WordsDivQuotient.h"

namespace {

// |A| < |B| for words in normal form (no zero top word unless the value is
// zero and one word long).
bool MagnitudeBelow(const std::vector<uint64_t>& A, const std::vector<uint64_t>& B) {
    if (A.size() != B.size()) return A.size() < B.size();
    return CompareWords(A.data(), B.data(), A.size()) < 0;
}

// Scratch of one division: on the stack up to StackWords (dividends of some
// 16,000 bits, all key sizes), from the heap above; at key sizes an
// allocation and its release cost a tenth of a division.
class TDivisionScratch {
public:
    explicit TDivisionScratch(size_t Words) {
        if (Words > StackWords) {
            Heap.reset(new uint64_t[Words]);  // left uninitialised, as Local
            Data = Heap.get();
        }
    }
    TDivisionScratch(const TDivisionScratch&) = delete;
    TDivisionScratch& operator=(const TDivisionScratch&) = delete;
    uint64_t* Get() { return Data; }

private:
    static constexpr size_t StackWords = 1024;
    // Left uninitialised: the kernels write every scratch word they read.
    uint64_t Local[StackWords];
    std::unique_ptr<uint64_t[]> Heap;
    uint64_t* Data = Local;
};

// Quotient (into Q, when not null) and remainder (into R) of the magnitudes
// A by B, A >= B > 0, with zero words on top allowed. Q may be A's own
// words, R may be A's or B's: the kernels read both operands before they
// write a result.
void DivideMagnitudes(const std::vector<uint64_t>& A, const std::vector<uint64_t>& B, uint64_t* Q,
                      uint64_t* R) {
    if (B.size() == 1) {
        R[0] = DivRemWord(Q, A.data(), A.size(), TWordDivisor(B[0]));
        return;
    }
    TDivisionScratch scratch(DivRemScratch(A.size(), B.size()));
    DivRemWords(Q, R, A.data(), A.size(), B.data(), B.size(), scratch.Get());
}

// A's words become the quotient of the magnitudes A by B, A >= B > 0, where
// no remainder is wanted; returns its word count (zero words on top
// allowed). B may be A itself.
size_t QuotientInPlace(std::vector<uint64_t>& A, const std::vector<uint64_t>& B) {
    const size_t quotientWords = A.size() - B.size() + 1;
    if (B.size() == 1) {
        DivRemWord(A.data(), A.data(), A.size(), TWordDivisor(B[0]));
        return quotientWords;
    }
    TDivisionScratch scratch(DivQuotientScratch(A.size(), B.size()));
    DivQuotientWords(A.data(), A.data(), A.size(), B.data(), B.size(), scratch.Get());
    return quotientWords;
}

}  // namespace

// Receiver := receiver div Par, truncated toward zero; the sign is positive
// when the signs agree. Zero divided by anything (zero too) is zero; a zero
// divisor of a non-zero receiver raises EZeroError before any change.
TLongInteger& TLongInteger::Divide(const TLongInteger& Par) {
    Normalize();
    Par.Normalize();
    if (IsZero()) return Zero();
    if (Par.IsZero()) throw EZeroError(ZeroDivideMessage);
    const bool sign = FSymb == Par.FSymb;
    if (MagnitudeBelow(FNumL, Par.FNumL)) return Zero();
    // The quotient is written over the dividend's words, which the kernel
    // has read by then: no buffer of its own, no copy.
    const size_t quotientWords = QuotientInPlace(FNumL, Par.FNumL);
    std::vector<uint64_t> quotient;
    quotient.swap(FNumL);
    quotient.resize(quotientWords);
    return TakeWords(std::move(quotient), sign);
}

// Receiver := receiver mod Par with the dividend's sign (a zero remainder is
// non-negative); the divisor's sign plays no part. Checks as in Divide.
TLongInteger& TLongInteger::Modulus(const TLongInteger& Par) {
    Normalize();
    Par.Normalize();
    if (IsZero()) return Zero();
    if (Par.IsZero()) throw EZeroError(ZeroDivideMessage);
    if (MagnitudeBelow(FNumL, Par.FNumL)) return *this;
    const bool saved = FSymb;
    // The remainder, as the quotient in Divide, takes the dividend's words.
    const size_t remainderWords = Par.FNumL.size();
    DivideMagnitudes(FNumL, Par.FNumL, nullptr, FNumL.data());
    std::vector<uint64_t> remainder;
    remainder.swap(FNumL);
    remainder.resize(remainderWords);
    return TakeWords(std::move(remainder), saved);
}

// Receiver := receiver div Par (signs as in Divide), ModVal := |receiver| mod
// |Par|, always non-negative. Zero gives zero and zero; a zero divisor of a
// non-zero receiver raises EZeroError, as Divide does, before any change.
TLongInteger& TLongInteger::DivAndMod(const TLongInteger& Par, TLongInteger& ModVal) {
    Normalize();
    Par.Normalize();
    if (IsZero()) {
        Zero();
        if (&ModVal != this) ModVal.Zero();
        return *this;
    }
    if (Par.IsZero()) throw EZeroError(ZeroDivideMessage);
    const bool sign = FSymb == Par.FSymb;
    if (MagnitudeBelow(FNumL, Par.FNumL)) {
        if (&ModVal != this) ModVal.FromWords(FNumL, true);
        return Zero();
    }
    const size_t quotientWords = FNumL.size() - Par.FNumL.size() + 1;
    std::vector<uint64_t> remainder(Par.FNumL.size());
    DivideMagnitudes(FNumL, Par.FNumL, FNumL.data(), remainder.data());
    std::vector<uint64_t> quotient;
    quotient.swap(FNumL);
    quotient.resize(quotientWords);
    // ModVal may be the receiver (the quotient wins) or Par (read by now).
    ModVal.TakeWords(std::move(remainder), true);
    return TakeWords(std::move(quotient), sign);
}
