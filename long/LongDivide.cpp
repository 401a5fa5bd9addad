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

// Quotient (when Q is not null) and remainder of the magnitudes A by B,
// A >= B > 0; the quotient and remainder may have zero words on top.
void DivideMagnitudes(const std::vector<uint64_t>& A, const std::vector<uint64_t>& B,
                      std::vector<uint64_t>* Q, std::vector<uint64_t>& R) {
    if (Q != nullptr) Q->resize(A.size() - B.size() + 1);
    R.resize(B.size());
    if (B.size() == 1) {
        R[0] =
            DivRemWord(Q != nullptr ? Q->data() : nullptr, A.data(), A.size(), TWordDivisor(B[0]));
        return;
    }
    // Left uninitialised: DivRemWords writes every scratch word it reads.
    const std::unique_ptr<uint64_t[]> scratch(new uint64_t[DivRemScratch(A.size(), B.size())]);
    DivRemWords(Q != nullptr ? Q->data() : nullptr, R.data(), A.data(), A.size(), B.data(),
                B.size(), scratch.get());
}

// Quotient of the magnitudes A by B, A >= B > 0, where no remainder is
// wanted; it may have zero words on top.
std::vector<uint64_t> QuotientOfMagnitudes(const std::vector<uint64_t>& A,
                                           const std::vector<uint64_t>& B) {
    std::vector<uint64_t> q(A.size() - B.size() + 1);
    if (B.size() == 1) {
        DivRemWord(q.data(), A.data(), A.size(), TWordDivisor(B[0]));
        return q;
    }
    const std::unique_ptr<uint64_t[]> scratch(new uint64_t[DivQuotientScratch(A.size(), B.size())]);
    DivQuotientWords(q.data(), A.data(), A.size(), B.data(), B.size(), scratch.get());
    return q;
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
    return TakeWords(QuotientOfMagnitudes(FNumL, Par.FNumL), sign);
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
    std::vector<uint64_t> r;
    DivideMagnitudes(FNumL, Par.FNumL, nullptr, r);
    return TakeWords(std::move(r), saved);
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
    std::vector<uint64_t> q, r;
    DivideMagnitudes(FNumL, Par.FNumL, &q, r);
    ModVal.FromWords(r, true);
    return TakeWords(std::move(q), sign);
}
