// The product of two TLongInteger values as a new value, for callers outside
// module Long.
#pragma once

#include "Long.h"

// A * B as A.Multiply(B) gives it, without changing A. Zero factors give
// canonical zero. A and B are only read (normalised in place); they may be
// the same object.
TLongInteger ExactProduct(const TLongInteger& A, const TLongInteger& B);
