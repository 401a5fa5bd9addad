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
    // The product needs a buffer apart from the factors it reads. One kept
    // per thread, exchanged with the receiver's old words, spares small
    // products an allocation and a release each; large buffers are let go.
    constexpr size_t KeptWords = 4096;
    thread_local std::vector<uint64_t> Spare;
    std::vector<uint64_t> product = std::move(Spare);
    product.resize(FNumL.size() + Par.FNumL.size());
    MulWords(product.data(), FNumL.data(), FNumL.size(), Par.FNumL.data(), Par.FNumL.size());
    TakeWords(std::move(product), sign);
    if (product.capacity() <= KeptWords) Spare = std::move(product);
    return *this;
}

TLongInteger ExactProduct(const TLongInteger& A, const TLongInteger& B) {
    TLongInteger result(A);
    result.Multiply(B);
    return result;
}
