// The product of TLongInteger: Multiply on the word kernels (schoolbook,
// Karatsuba, Toom-3 or the number-theoretic transform by size, see
// words/WordsMul.h).
#include <utility>
#include <vector>

#include "ExactProduct.h"
#include "Long.h"
#include "words/WordsMul.h"

// Receiver := receiver * Par; Par may be the receiver itself (a square).
// Both are normalised first; a zero factor gives canonical zero, and the
// sign is positive when the signs agree.
TLongInteger& TLongInteger::Multiply(const TLongInteger& Par) {
    Normalize();
    Par.Normalize();
    if (IsZero() || Par.IsZero()) return Zero();
    const bool sign = FSymb == Par.FSymb;
    std::vector<uint64_t> product(FNumL.size() + Par.FNumL.size());
    MulWords(product.data(), FNumL.data(), FNumL.size(), Par.FNumL.data(), Par.FNumL.size());
    return TakeWords(std::move(product), sign);
}

TLongInteger ExactProduct(const TLongInteger& A, const TLongInteger& B) {
    TLongInteger result(A);
    result.Multiply(B);
    return result;
}
