#include "words/WordsDivApprox.h"

#include "words/ProcessorKernels.h"
#include "words/Words.h"
#include "words/WordsAdx.h"
#include "words/WordsDiv.h"
#include "words/WordsDivEstimate.h"
#include "words/WordsMul.h"

// Why one is enough. Let L = DN - 2. Quotient words at L and above come
// from exact steps of algorithm D; they touch nothing below L. The step of
// word j < L works on V, U's words from L up, and subtracts q_j times
// D_j = D div B^(L-j), the divisor's top j + 2 words: an exact step of
// algorithm D on numbers of j + 3 and j + 2 words, so V stays below D_j,
// which needs V < D_j B before the step. V <= D_(j+1) = D_j B + D[L-j-1]
// from the step before; only a V whose top j + 2 words equal D_j's exceeds
// D_j B, and its top pair then equals D's: that case gives up.
// Left out are U mod B^L and the low parts q_j (D mod B^(L-j)) B^j, each
// below B^(L+1). So U - Q' D lies between -L B^(L+1) and
// V B^L + B^L <= D: Q' is at least U div D, and above it by less than
// 1 + L B^(L+1) / D <= 1 + 2 L / B, for D >= B^DN / 2.

namespace {

// The top quotient word of a dividend whose top word is zero is 0 or 1: a
// comparison and a subtraction find it without an estimate or a row. U's top
// DN words are below D afterwards, with UN one less.
uint64_t TopWordByComparison(uint64_t* U, size_t UN, const uint64_t* D, size_t DN) {
    uint64_t* window = U + UN - 1 - DN;
    if (CompareWords(window, D, DN) < 0) return 0;
    SubtractWords(window, window, D, DN);
    return 1;
}

bool DivApproxShortRowsPortable(uint64_t* Q, uint64_t* V, size_t Steps, const uint64_t* D,
                                size_t DN, uint64_t DInv) {
    const uint64_t d1 = D[DN - 1];
    const uint64_t d0 = D[DN - 2];
    for (size_t j = Steps; j-- > 0;) {
        const size_t n = j + 2;
        const uint64_t* d = D + (DN - n);
        if (V[n] == d1 && V[n - 1] == d0) return false;
        TQuotientStep step = EstimateWord(V, n, d1, d0, DInv);
        Q[j] = FinishWord(V, d, n, step, SubMulWordRow(V, d, n - 2, step.Q));
    }
    return true;
}

#ifdef VANTOREL_ADX_KERNEL
// As DivApproxShortRowsPortable, with the MULX/ADX row inlined: the rows
// here are short, and a call per word would cost as much as the row.
VANTOREL_ADX_TARGET bool DivApproxShortRowsAdx(uint64_t* Q, uint64_t* V, size_t Steps,
                                               const uint64_t* D, size_t DN, uint64_t DInv) {
    const uint64_t d1 = D[DN - 1];
    const uint64_t d0 = D[DN - 2];
    for (size_t j = Steps; j-- > 0;) {
        const size_t n = j + 2;
        const uint64_t* d = D + (DN - n);
        if (V[n] == d1 && V[n - 1] == d0) return false;
        TQuotientStep step = EstimateWord(V, n, d1, d0, DInv);
        const uint64_t borrow = n > 2 ? SubMulRowAdxAny(V, d, n - 2, step.Q) : 0;
        Q[j] = FinishWord(V, d, n, step, borrow);
    }
    return true;
}
#endif

// The steps of quotient words Steps - 1 down to 0 (Steps <= DN - 2) on V,
// U's words from DN - 2 up, each with the divisor's top j + 2 words.
bool DivApproxShortRows(uint64_t* Q, uint64_t* V, size_t Steps, const uint64_t* D, size_t DN,
                        uint64_t DInv) {
#ifdef VANTOREL_ADX_KERNEL
    if (HasMulxAdx()) return DivApproxShortRowsAdx(Q, V, Steps, D, DN, DInv);
#endif
    return DivApproxShortRowsPortable(Q, V, Steps, D, DN, DInv);
}

}  // namespace

bool DivApproxNormalised(uint64_t* Q, uint64_t* U, size_t UN, const uint64_t* D, size_t DN,
                         uint64_t DInv) {
    if (U[UN - 1] == 0) {
        --UN;
        Q[UN - DN] = TopWordByComparison(U, UN + 1, D, DN);
        if (UN == DN) return true;
    }
    const size_t low = DN - 2;
    const size_t m = UN - DN;
    if (m > low) DivRemNormalised(Q + low, U + low, UN - low, D, DN, DInv);
    return DivApproxShortRows(Q, U + low, m < low ? m : low, D, DN, DInv);
}
