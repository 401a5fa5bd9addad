// The product of TLongInteger: Multiply on the word kernels (schoolbook,
// Karatsuba, Toom-3 or the number-theoretic transform by size, see
// words/WordsMul.h).
#include <bit>
#include <utility>
#include <vector>

#include "ExactProduct.h"
#include "Long.h"
#include "words/Words.h"
#include "words/WordsMul.h"

namespace {

// Whether the top stored bit of a value is set: then it is normal and not
// zero, the form nearly every value is in, and needs no scan.
bool TopBitSet(const std::vector<uint64_t>& Words, int32_t Digit) {
    return Digit > 0 && ((Words[static_cast<size_t>(Digit - 1) / 64] >> ((Digit - 1) % 64)) & 1);
}

}  // namespace

// Receiver := receiver * Par; Par may be the receiver itself (a square).
// Both are normalised first; a zero factor gives canonical zero, and the
// sign is positive when the signs agree.
TLongInteger& TLongInteger::Multiply(const TLongInteger& Par) {
    if (!TopBitSet(FNumL, FDigit) || !TopBitSet(Par.FNumL, Par.FDigit)) {
        Normalize();
        Par.Normalize();
        if (IsZero() || Par.IsZero()) return Zero();
    }
    const bool sign = FSymb == Par.FSymb;
    const size_t length = FNumL.size() + Par.FNumL.size();
    // The product needs a buffer apart from the factors it reads. One kept
    // per thread, exchanged with the receiver's old words, spares small
    // products an allocation and a release each; large buffers are let go.
    constexpr size_t KeptWords = 4096;
    thread_local std::vector<uint64_t> Spare;
    std::vector<uint64_t> product = std::move(Spare);
    product.resize(length);
    MulWords(product.data(), FNumL.data(), FNumL.size(), Par.FNumL.data(), Par.FNumL.size());
    // Factors of AN and BN words, each with its top word in use, are at
    // least 2^(64 (AN + BN - 2)): only the top word of the product may be
    // clear.
    const size_t used = length - (product[length - 1] == 0);
    product.resize(used);
    FDigit = CheckedBitCount(static_cast<int64_t>(64 * used) - std::countl_zero(product[used - 1]));
    FSymb = sign;
    FNumL.swap(product);
    if (product.capacity() <= KeptWords) Spare = std::move(product);
    return *this;
}

TLongInteger ExactProduct(const TLongInteger& A, const TLongInteger& B) {
    TLongInteger result(A);
    result.Multiply(B);
    return result;
}
