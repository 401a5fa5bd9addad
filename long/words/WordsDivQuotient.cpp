#include "words/WordsDivQuotient.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "words/Words.h"
#include "words/WordsDiv.h"
#include "words/WordsDivApprox.h"
#include "words/WordsDivRecursive.h"
#include "words/WordsDivSteps.h"
#include "words/WordsMul.h"

namespace {

// X[0..N) += C; returns the carry out (0 or 1).
uint64_t AddSmall(uint64_t* X, size_t N, uint64_t C) {
    for (size_t i = 0; C != 0 && i < N; ++i) {
        X[i] += C;
        C = X[i] < C;
    }
    return C;
}

}  // namespace

// Measured on the benchmark machine with the BM_Divide rows of
// bench/bench_long.cpp (medians of five): the split costs a product of the
// high half beside rows that the shortened ones of the leaves already skip,
// so it pays only where that product and the exact high half are
// subquadratic. At 16,384 bits (256 words) a split from 150 took 18.8 us,
// from 80 24.3 us, the shortened rows over the whole (from 300) 23.6 us.
const size_t DivApproxThreshold = 150;

// The smallest divisor DivApproxGuarded takes. Measured with
// DivQuotientWords against DivRemWords on 2 n words by n (medians of five):
// the estimate tied the exact division at 3 words (43 and 32 ns against 43
// and 38), took 0.9 of its time at 4 and 0.73 at 16.
const size_t DivApproxMinWords = 3;

// The high half as in DivRemRecursive, corrected, so that the remainder the
// low half starts from is exact. The low half's estimate from B's top words
// alone is at most 2 above its quotient (B normalised, k <= BN / 2), plus
// what the estimate one level down adds.
uint64_t DivApproxRecursive(uint64_t* Q, uint64_t* A, size_t M, const uint64_t* B, size_t BN,
                            uint64_t DInv, uint64_t* Scratch) {
    uint64_t* top = A + M;
    uint64_t qHigh = 0;
    if (CompareWords(top, B, BN) >= 0) {
        SubtractWords(top, top, B, BN);
        qHigh = 1;
    }
    if (M < DivApproxThreshold) {
        return DivApproxNormalised(Q, A, BN + M, B, BN, DInv) ? qHigh : DivApproxFailed;
    }
    const size_t k = M / 2;
    const uint64_t* b0 = B;
    const uint64_t* b1 = B + k;
    const size_t b1n = BN - k;
    uint64_t* t = Scratch;

    int64_t qTop =
        static_cast<int64_t>(DivRemRecursive(Q + k, A + 2 * k, M - k, b1, b1n, DInv, Scratch));
    MulWords(t, Q + k, M - k, b0, k);
    size_t tn = M;
    if (qTop != 0) {
        t[M] = AddWords(t + M - k, t + M - k, b0, k);
        tn = M + 1;
    }
    uint64_t borrow = SubtractAt(A + k, BN, t, tn);
    while (borrow != 0) {
        qTop -= static_cast<int64_t>(Decrement(Q + k, M - k));
        borrow -= AddWords(A + k, A + k, B, BN);
    }
    // The exact quotient fits M words here, so qTop is 0 now (the low
    // half's exact quotient would bring no carry); the estimate may.
    assert(qTop == 0);
    const uint64_t q0Top = DivApproxRecursive(Q, A + k, k, b1, b1n, DInv, Scratch);
    if (q0Top == DivApproxFailed) return DivApproxFailed;
    return qHigh + AddSmall(Q + k, M - k, q0Top);
}

size_t DivQuotientScratch(size_t AN, size_t DN) {
    // The shifted dividend with its guard word, the shifted divisor, the
    // quotient with its guard word and the recursion's product; or, when
    // the estimate cannot decide, DivRemWords' scratch.
    return std::max((AN + 2) + DN + (AN + 3) + (DN + 2), DivRemScratch(AN, DN));
}

// The dividend is taken times 2^64, so the estimate has a guard word below
// the quotient: when that word is at least the error bound, subtracting the
// error cannot reach the quotient words above it. Otherwise (exact
// divisions, for instance), and when the estimate gives up, the exact
// division runs. Long divisors and quotients go in blocks as in
// DivRemWords, all exact but the last, whose estimate comes from
// DivApproxRecursive; shorter ones by the approximate algorithm D, which
// reads the guard word's bounds off the last remainder without computing
// it.
void DivQuotientWords(uint64_t* Q, const uint64_t* A, size_t AN, const uint64_t* D, size_t DN,
                      uint64_t* Scratch) {
    const size_t m = AN + 1 - DN;
    if (DN >= DivApproxMinWords) {
        const unsigned s = static_cast<unsigned>(std::countl_zero(D[DN - 1]));
        uint64_t* u = Scratch;  // AN + 2 words: guard word, A << s, the bits shifted out
        uint64_t* shifted = u + AN + 2;
        uint64_t* q = shifted + DN;  // m + 1 words and one spare for the estimate's top
        uint64_t* product = q + AN + 3;
        u[0] = 0;
        // A normalised divisor is used where it lies, and the dividend copied
        // rather than shifted: the word-by-word shift loop cost some 4 % of
        // a division at 2,048 bits.
        const uint64_t* d = D;
        if (s == 0) {
            std::copy(A, A + AN, u + 1);
            u[AN + 1] = 0;
        } else {
            u[AN + 1] = ShiftWordsLeft(u + 1, A, AN, s);
            ShiftWordsLeft(shifted, D, DN, s);
            d = shifted;
        }
        const uint64_t dInv = TwoWordReciprocal(d[DN - 1], d[DN - 2]);
        const size_t mg = m + 1;
        uint64_t over = 0;
        if (DN < DivApproxThreshold || m < DivApproxThreshold) {
            if (DivApproxGuarded(q, u, AN + 2, d, DN, dInv)) {
                std::copy(q, q + m, Q);
                return;
            }
            over = DivApproxFailed;
        } else {
            size_t position = mg - ((mg - 1) % DN + 1);
            if (position == 0) {
                over = DivApproxRecursive(q, u, mg, d, DN, dInv, product);
            } else {
                DivRemRecursive(q + position, u + position, mg - position, d, DN, dInv, product);
                while (position > 0) {
                    position -= DN;
                    if (position == 0) {
                        over = DivApproxRecursive(q, u, DN, d, DN, dInv, product);
                        if (over != DivApproxFailed) over = AddSmall(q + DN, mg - DN, over);
                    } else {
                        DivRemRecursive(q + position, u + position, DN, d, DN, dInv, product);
                    }
                }
            }
        }
        if (over == 0 && q[0] >= DivApproxErrorBound) {
            std::copy(q + 1, q + mg, Q);
            return;
        }
    }
    DivRemWords(Q, nullptr, A, AN, D, DN, Scratch);
}
