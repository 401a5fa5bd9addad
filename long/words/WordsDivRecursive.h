// Recursive division over words: the quotient by halves, each half one
// recursive division by the divisor's top words and one product
// (Burnikel and Ziegler, "Fast recursive division", MPI-I-98-1-022, 1998;
// Brent and Zimmermann, "Modern Computer Arithmetic", 1.4.3, algorithm
// RecursiveDivRem).
#pragma once

#include <cstddef>
#include <cstdint>

// Quotient words from which DivRemRecursive splits instead of running
// algorithm D.
extern const size_t DivRecursiveThreshold;

// Divides A[0..BN+M) by the normalised B[0..BN) (top bit set, BN >= 2,
// 1 <= M <= BN; DInv = TwoWordReciprocal of B's top two words). The top BN
// words of A may be up to B itself; when they are not below B, B is taken
// off them first and 1 is returned (the quotient's word M), otherwise 0.
// Q[0..M) receives the other quotient words, A[0..BN) the remainder and
// A[BN..BN+M) zeros. Scratch holds M + 1 words. Q must not overlap A or B.
uint64_t DivRemRecursive(uint64_t* Q, uint64_t* A, size_t M, const uint64_t* B, size_t BN,
                         uint64_t DInv, uint64_t* Scratch);
