#include "TransformProduct.h"

#include <stdexcept>
#include <vector>

#include "FFT.h"

TLongInteger TransformProduct(const TLongInteger& A, const TLongInteger& B) {
    if (A.IsZero() || B.IsZero()) return TLongInteger();
    std::vector<uint8_t> digits;
    double maxError = 0.0;
    if (!FFTMultiplyBytes(A.ToBytes(), B.ToBytes(), digits, maxError) ||
        !(maxError <= MaxRoundingError)) {
        throw std::range_error("TransformProduct: the transform cannot form this product exactly");
    }
    TLongInteger result;
    result.FromBytes(digits);
    if (A.Symb() != B.Symb()) result.Negative();
    return result;
}
