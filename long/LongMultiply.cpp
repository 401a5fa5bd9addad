// The products of TLongInteger: Multiply through the polar-form transform
// of FFT.h on base-256 digits, checked for exact rounding, and the exact
// product through the word kernels that backs it.
#include <cmath>
#include <vector>

#include "ExactProduct.h"
#include "FFT.h"
#include "Long.h"
#include "words/WordsMul.h"

namespace {

using u128 = TDoubleWord;

std::vector<uint8_t> WordsToBytes(const std::vector<uint64_t>& Words, int32_t Bits) {
    std::vector<uint8_t> bytes(static_cast<size_t>((Bits - 1) / 8 + 1));
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(Words[i / 8] >> (8 * (i % 8)));
    }
    return bytes;
}

std::vector<uint64_t> BytesToWords(const std::vector<uint8_t>& Bytes) {
    std::vector<uint64_t> words((Bytes.size() + 7) / 8, 0);
    for (size_t i = 0; i < Bytes.size(); ++i) {
        words[i / 8] |= static_cast<uint64_t>(Bytes[i]) << (8 * (i % 8));
    }
    return words;
}

// Residue modulo the Mersenne prime 2^61 - 1, a second, independent check
// that the rounded product is the true one.
constexpr uint64_t CheckPrime = (uint64_t{1} << 61) - 1;

uint64_t FoldCheckPrime(u128 X) {
    while (X >> 61) X = (X & CheckPrime) + (X >> 61);
    return X == CheckPrime ? 0 : static_cast<uint64_t>(X);
}

uint64_t ResidueOf(const uint64_t* Words, size_t N) {
    uint64_t r = 0;
    for (size_t i = N; i-- > 0;) {
        // r 2^64 + w, with 2^64 = 8 modulo 2^61 - 1.
        r = FoldCheckPrime(static_cast<u128>(r) * 8 + Words[i]);
    }
    return r;
}

}  // namespace

// Receiver := receiver * Par; Par may be the receiver itself. Zero factors
// give canonical zero. A product the transform cannot round exactly is
// formed by the word kernels instead, so the result is exact at every size.
TLongInteger& TLongInteger::Multiply(const TLongInteger& Par) {
    Normalize();
    Par.Normalize();
    if (IsZero() || Par.IsZero()) return Zero();
    const bool sign = FSymb == Par.FSymb;
    const std::vector<uint8_t> a = WordsToBytes(FNumL, FDigit);
    const std::vector<uint8_t> b = this == &Par ? a : WordsToBytes(Par.FNumL, Par.FDigit);

    std::vector<uint8_t> digits;
    std::vector<uint64_t> product;
    double maxError = 0.0;
    bool exact = FFTMultiplyBytes(a, b, digits, maxError) && maxError <= MaxRoundingError;
    if (exact) {
        product = BytesToWords(digits);
        const u128 expected = static_cast<u128>(ResidueOf(FNumL.data(), FNumL.size())) *
                              ResidueOf(Par.FNumL.data(), Par.FNumL.size());
        exact = FoldCheckPrime(expected) == ResidueOf(product.data(), product.size());
    }
    if (!exact) return *this = ExactProduct(*this, Par);
    FromWords(product, sign);
    return *this;
}

TLongInteger ExactProduct(const TLongInteger& A, const TLongInteger& B) {
    const auto a = A.Words();
    const auto b = B.Words();
    std::vector<uint64_t> r(a.size() + b.size());
    MulWords(r.data(), a.data(), a.size(), b.data(), b.size());
    TLongInteger result;
    result.FromWords(r, A.Symb() == B.Symb());
    return result;
}
