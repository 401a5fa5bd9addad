// Division by a Newton reciprocal: the reciprocal of a normalised divisor
// by Newton's iteration at doubling precision, then each block of quotient
// words from one product with it, corrected by the remainder (Brent and
// Zimmermann, "Modern Computer Arithmetic", 3.4.1, algorithm
// ApproximateReciprocal, and 3.4.2, Barrett's division).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// X[0..N+1) := the reciprocal of the normalised D[0..N) (top bit set, N >=
// 1) with D X < 2^(128 N) <= D (X + 2): floor((2^(128 N) - 1) / D) or one
// less. X's top word is 1.
void ReciprocalWords(uint64_t* X, const uint64_t* D, size_t N);

// A divisor D[0..N) (N >= 2, D[N-1] != 0) prepared for many divisions: D
// shifted until its top bit is set, the reciprocal of that, and the
// two-word reciprocal that the partial blocks use.
struct TReciprocalDivisor {
    unsigned Shift = 0;             // leading zero bits of D
    std::vector<uint64_t> Words;    // D << Shift
    std::vector<uint64_t> Inverse;  // ReciprocalWords(Words), N + 1 words
    uint64_t DInv = 0;              // TwoWordReciprocal of Words' top two words
    TReciprocalDivisor(const uint64_t* D, size_t N);
};

// Scratch words that DivRemByReciprocal needs for a divisor of N words.
size_t DivRemByReciprocalScratch(size_t N);

// Divides U[0..N+M) by the prepared D's normalised words of N words, where U's top N words are
// below D: Q[0..M) receives the quotient (Q may be null), U[0..N) the
// remainder and U[N..N+M) zeros. Blocks of N quotient words go through the
// reciprocal, a shorter top block through the recursive division. Q must
// not overlap U; Scratch holds DivRemByReciprocalScratch(N) words.
void DivRemByReciprocal(uint64_t* Q, uint64_t* U, size_t M, const TReciprocalDivisor& D,
                        uint64_t* Scratch);

// Q[0..AN-N+1) := A div D and R[0..N) := A mod D for A[0..AN), AN >= N,
// by the prepared D of N words (any shift). Q may be null (remainder
// only); neither Q nor R may overlap A. Allocates its scratch.
void DivRemPrepared(uint64_t* Q, uint64_t* R, const uint64_t* A, size_t AN,
                    const TReciprocalDivisor& D);
