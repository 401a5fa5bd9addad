// Division when only the quotient is wanted: the recursive division of
// WordsDivRecursive.h, but the lowest half of each level along the last
// block leaves its quotient uncorrected and skips its product with the
// divisor's low half, down to leaves of the approximate algorithm D
// (WordsDivApprox.h); one guard word below the quotient shows when the
// uncorrected estimate could round wrongly (the approximate quotient of
// Burnikel and Ziegler's scheme with a guard word, as in Brent and
// Zimmermann, "Modern Computer Arithmetic", 1.4.3 and exercise 1.35).
#pragma once

#include <cstddef>
#include <cstdint>

// Quotient words from which DivApproxRecursive splits instead of running
// the approximate algorithm D of WordsDivApprox.h, and from which (divisor
// and quotient alike) DivQuotientWords divides in blocks.
extern const size_t DivApproxThreshold;

// Divisor words from which DivQuotientWords estimates at all.
extern const size_t DivApproxMinWords;

// How far DivApproxRecursive's estimate may lie above the true quotient:
// at most 2 per level of recursion, with fewer than 64 levels, and 1 at the
// leaves.
inline constexpr uint64_t DivApproxErrorBound = 256;

// DivApproxRecursive's answer when a leaf gives up (DivApproxNormalised
// returned false); no estimate is made then.
inline constexpr uint64_t DivApproxFailed = ~uint64_t{0};

// As DivRemRecursive (same arguments and preconditions), but the quotient
// Q[0..M) plus the returned word times 2^(64 M) is an estimate from 0 to
// DivApproxErrorBound above the true quotient, and A is left as scratch;
// or DivApproxFailed is returned.
uint64_t DivApproxRecursive(uint64_t* Q, uint64_t* A, size_t M, const uint64_t* B, size_t BN,
                            uint64_t DInv, uint64_t* Scratch);

// Scratch words that DivQuotientWords needs for AN and DN.
size_t DivQuotientScratch(size_t AN, size_t DN);

// Q[0..AN-DN+1) := A div D for A[0..AN), D[0..DN), AN >= DN >= 2,
// D[DN-1] != 0; the same quotient as DivRemWords. Q may be A itself (A and
// D are read whole before a quotient word is written); Scratch holds
// DivQuotientScratch(AN, DN) words.
void DivQuotientWords(uint64_t* Q, const uint64_t* A, size_t AN, const uint64_t* D, size_t DN,
                      uint64_t* Scratch);
