// The step of algorithm D for one quotient word, shared by the exact
// division (WordsDiv.cpp) and the approximate one (WordsDivApprox.cpp): a
// 3-by-2 word estimate (Moller and Granlund, "Improved division by invariant
// integers", IEEE Trans. Computers 60(2), 2011, algorithm 5) and the repair
// of the row's borrow by at most one add-back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "words/Words.h"

// Quotient of N2:N1:N0 by D1:D0 (normalised) with N2:N1 < D1:D0; the
// remainder goes to R1:R0 (Moller-Granlund, algorithm 5).
inline uint64_t DivThreeByTwo(uint64_t N2, uint64_t N1, uint64_t N0, uint64_t D1, uint64_t D0,
                              uint64_t DInv, uint64_t& R1, uint64_t& R0) {
    TDoubleWord q = static_cast<TDoubleWord>(N2) * DInv;
    q += (static_cast<TDoubleWord>(N2) << 64) | N1;
    uint64_t q1 = static_cast<uint64_t>(q >> 64);
    const uint64_t q0 = static_cast<uint64_t>(q);
    uint64_t r1 = N1 - D1 * q1;
    TDoubleWord r = (static_cast<TDoubleWord>(r1) << 64) | N0;
    const TDoubleWord d = (static_cast<TDoubleWord>(D1) << 64) | D0;
    r -= d;
    r -= static_cast<TDoubleWord>(D0) * q1;
    ++q1;
    r1 = static_cast<uint64_t>(r >> 64);
    if (r1 >= q0) {
        --q1;
        r += d;
    }
    if (r >= d) {
        ++q1;
        r -= d;
    }
    R1 = static_cast<uint64_t>(r >> 64);
    R0 = static_cast<uint64_t>(r);
    return q1;
}

// One quotient word of U[0..DN] by the normalised D[0..DN), U[1..DN] < D,
// around the row that subtracts q times D[0..DN-2) from U[0..DN-2):
// EstimateWord gives q from the top three words and leaves their remainder
// in R1:R0 (exact for those words), or flags the window whose top pair
// equals D's, where q is B - 1 and the row spans all of D. FinishWord folds
// the row's borrow into R1:R0; the rest of U may make q one too large,
// which the add-back repairs.
struct TQuotientStep {
    uint64_t Q = 0, R1 = 0, R0 = 0;
    bool Full = false;  // the whole row is subtracted, nothing to finish
};

inline TQuotientStep EstimateWord(const uint64_t* U, size_t DN, uint64_t D1, uint64_t D0,
                                  uint64_t DInv) {
    TQuotientStep step;
    const uint64_t n2 = U[DN];
    const uint64_t n1 = U[DN - 1];
    if (n2 == D1 && n1 == D0) {
        // The estimate would overflow; the true quotient word is B - 1.
        step.Q = ~uint64_t{0};
        step.Full = true;
    } else {
        step.Q = DivThreeByTwo(n2, n1, U[DN - 2], D1, D0, DInv, step.R1, step.R0);
    }
    return step;
}

inline uint64_t FinishWord(uint64_t* U, const uint64_t* D, size_t DN, TQuotientStep& Step,
                           uint64_t Borrow) {
    const uint64_t cy1 = Step.R0 < Borrow;
    Step.R0 -= Borrow;
    const uint64_t cy = Step.R1 < cy1;
    Step.R1 -= cy1;
    U[DN - 2] = Step.R0;
    if (cy != 0) {
        Step.R1 += D[DN - 1] + AddWords(U, U, D, DN - 1);
        --Step.Q;
    }
    U[DN - 1] = Step.R1;
    U[DN] = 0;
    return Step.Q;
}
