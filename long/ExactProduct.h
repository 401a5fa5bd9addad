// The product of two TLongInteger values through the word kernels, for
// callers outside module Long that multiply at sizes where the transform's
// fixed cost dominates.
#pragma once

#include "Long.h"

// A * B, exactly (Karatsuba above a threshold, schoolbook below): the value
// A.Multiply(B) gives, without the transform. Zero factors give canonical
// zero. A and B are only read; they may be the same object.
TLongInteger ExactProduct(const TLongInteger& A, const TLongInteger& B);
