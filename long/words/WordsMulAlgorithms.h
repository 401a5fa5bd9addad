// The product algorithms behind MulWords, one level each: every routine
// splits its balanced operands once and forms the smaller products through
// MulBalanced, which picks the algorithm by size. Tests call each routine
// directly, at any size it accepts, against the schoolbook product.
#pragma once

#include <cstddef>
#include <cstdint>

// Scratch words that MulBalanced, MulKaratsuba, MulToom3 and MulToom4 need for N-word
// operands (a bound covering every level below).
size_t MulScratch(size_t N);

// R[0..2N) := A[0..N) * B[0..N), N >= 1, by the algorithm that suits N:
// schoolbook, Karatsuba, Toom-3, Toom-4 or the number-theoretic transform (see
// TransformPays). B == A
// squares (the smaller products are squares too). R must not overlap A, B
// or Scratch; Scratch holds MulScratch(N) words.
void MulBalanced(uint64_t* R, const uint64_t* A, const uint64_t* B, size_t N, uint64_t* Scratch);

// One level of Karatsuba (Knuth, TAOCP vol. 2, 4.3.3, subtractive form):
// three half-size products. N >= 2; arguments as MulBalanced.
void MulKaratsuba(uint64_t* R, const uint64_t* A, const uint64_t* B, size_t N, uint64_t* Scratch);

// One level of Toom-3 (Toom-Cook 3-way) with the evaluation points 0, 1, -1,
// -2 and infinity and Bodrato's interpolation sequence (M. Bodrato, "Towards
// optimal Toom-Cook multiplication for univariate and multivariate
// polynomials in characteristic 2 and 0", WAIFI 2007): five products of a
// third of the size. N >= 5; arguments as MulBalanced.
void MulToom3(uint64_t* R, const uint64_t* A, const uint64_t* B, size_t N, uint64_t* Scratch);

// One level of Toom-4 with the evaluation points 0, 1, -1, 2, -2, 1/2 and
// infinity (Bodrato and Zanoni, "Integer and polynomial multiplication:
// towards optimal Toom-Cook matrices", ISSAC 2007, for the choice of
// points): seven products of a quarter of the size. N >= 13; arguments as
// MulBalanced.
void MulToom4(uint64_t* R, const uint64_t* A, const uint64_t* B, size_t N, uint64_t* Scratch);

// R[0..AN+BN) := A[0..AN) * B[0..BN), AN, BN >= 1, by a number-theoretic
// transform modulo three primes below 2^63 and the Chinese remainder
// theorem (Brent and Zimmermann, "Modern Computer Arithmetic", 2.3; Pollard
// 1971); where NttIfmaFits (WordsNttIfma.h), by the AVX-512 IFMA transform
// modulo three primes below 2^50. Allocates its own buffers. B == A with
// AN == BN squares. R must not overlap A or B.
void MulNtt(uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* B, size_t BN);

// Whether MulBalanced takes the transform for N words rather than Toom-3:
// from TransformThreshold() on, where the transform's points are well
// filled.
bool TransformPays(size_t N);

// Sizes at which MulBalanced changes algorithm (operand words); from the
// transform's threshold on it picks by TransformPays: NttIfmaThreshold when
// the IFMA transform runs (WordsNttIfma.h), NttThreshold otherwise.
extern const size_t KaratsubaThreshold;
extern const size_t KaratsubaSquareThreshold;  // squares (B == A)
extern const size_t Toom3Threshold;
extern const size_t Toom4Threshold;
extern const size_t NttThreshold;
extern const size_t NttIfmaThreshold;

// The transform's threshold of the kernels that run: NttIfmaThreshold or
// NttThreshold.
size_t TransformThreshold();
