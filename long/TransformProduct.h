// The product formed digit by digit through the polar-form transform of
// FFT.h on base-256 digits: the reference that Multiply is compared with.
#pragma once

#include "Long.h"

// A * B by BytesToFFT of both operands' bytes, the pointwise product and
// FFTToBytes (FFTMultiplyBytes), then FromBytes with the sign of the product;
// zero factors give canonical zero. Throws std::range_error when the
// transform is refused or cannot round exactly (more than MaxRoundingError
// from an integer). A and B are normalised in place.
TLongInteger TransformProduct(const TLongInteger& A, const TLongInteger& B);
