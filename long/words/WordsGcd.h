// Greatest common divisor of two word arrays by Lehmer's method: Euclid's
// steps on the leading 61 bits, applied to the whole arrays as one 2-by-2
// matrix (Knuth, TAOCP vol. 2, 4.5.2, algorithm L, with the quotient test
// of that algorithm), and one-word Euclid at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// gcd(A[0..AN), B[0..BN)) for AN, BN >= 1 (zero words on top allowed),
// without zero words on top (gcd(0, 0) = 0, one zero word).
std::vector<uint64_t> GcdWords(const uint64_t* A, size_t AN, const uint64_t* B, size_t BN);
