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

// Window[0..N) -= D[0..N), N >= 1, with the borrow in the flag: one SBB a
// word, the loop counted by INC, which leaves CF alone. Compiled from
// _subborrow_u64 the borrow went through a SETB and a stack slot, some
// eight cycles a word on the critical path.
void SubtractInPlace(uint64_t* Window, const uint64_t* D, size_t N) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    int64_t index = -static_cast<int64_t>(N);
    uint64_t word;
    __asm__ volatile(
        "clc\n\t"
        "1:\n\t"
        "movq (%[w],%[i],8), %[t]\n\t"
        "sbbq (%[d],%[i],8), %[t]\n\t"
        "movq %[t], (%[w],%[i],8)\n\t"
        "incq %[i]\n\t"
        "jnz 1b\n\t"
        : [i] "+&r"(index), [t] "=&r"(word)
        : [w] "r"(Window + N), [d] "r"(D + N)
        : "cc", "memory");
#else
    SubtractWords(Window, Window, D, N);
#endif
}

// The top quotient word of a dividend whose top word is zero is 0 or 1: a
// comparison and a subtraction find it without an estimate or a row. U's top
// DN words are below D afterwards, with UN one less.
uint64_t TopWordByComparison(uint64_t* U, size_t UN, const uint64_t* D, size_t DN) {
    uint64_t* window = U + UN - 1 - DN;
    if (CompareWords(window, D, DN) < 0) return 0;
    SubtractInPlace(window, D, DN);
    return 1;
}

// Quotient word j goes to Q[j - Last] in the loops below, and is found with
// the divisor's top j + 2 - Last words: Last is 1 where the lowest word is
// a guard word that DivApproxGuarded bounds without computing it, which
// lets every row be one word shorter.
bool DivApproxShortRowsPortable(uint64_t* Q, uint64_t* V, size_t Steps, size_t Last,
                                const uint64_t* D, size_t DN, uint64_t DInv) {
    const uint64_t d1 = D[DN - 1];
    const uint64_t d0 = D[DN - 2];
    for (size_t j = Steps; j-- > Last;) {
        const size_t n = j + 2 - Last;
        const uint64_t* d = D + (DN - n);
        if (V[n] == d1 && V[n - 1] == d0) return false;
        TQuotientStep step = EstimateWord(V, n, d1, d0, DInv);
        Q[j - Last] = FinishWord(V, d, n, step, SubMulWordRow(V, d, n - 2, step.Q));
    }
    return true;
}

#ifdef VANTOREL_ADX_KERNEL
// As DivApproxShortRowsPortable, with the MULX/ADX row inlined (the rows
// here are short, and a call per word would cost as much as the row) and
// the next estimate's three words carried in registers: the remainder's top
// pair from this step and the row's top word, where reading them back from
// U put a store-to-load forward on the chain between quotient words.
VANTOREL_ADX_TARGET bool DivApproxShortRowsAdx(uint64_t* Q, uint64_t* V, size_t Steps, size_t Last,
                                               const uint64_t* D, size_t DN, uint64_t DInv) {
    if (Steps <= Last) return true;
    const uint64_t d1 = D[DN - 1];
    const uint64_t d0 = D[DN - 2];
    size_t n = Steps + 1 - Last;  // j + 2 - Last for the first j
    uint64_t n2 = V[n], n1 = V[n - 1], n0 = V[n - 2];
    for (size_t j = Steps; j-- > Last; --n) {
        const uint64_t* d = D + (DN - n);
        if (n2 == d1 && n1 == d0) return false;
        uint64_t r1, r0, top = 0, borrow = 0;
        uint64_t q = DivThreeByTwo(n2, n1, n0, d1, d0, DInv, r1, r0);
        if (n > 2) borrow = SubMulRowTopAdx(V, d, n - 2, q, 0, top);
        const uint64_t cy1 = r0 < borrow;
        r0 -= borrow;
        const uint64_t cy = r1 < cy1;
        r1 -= cy1;
        V[n - 2] = r0;
        if (cy != 0) {
            r1 += d1 + AddWords(V, V, d, n - 1);
            r0 = V[n - 2];
            if (n > 2) top = V[n - 3];
            --q;
        }
        V[n - 1] = r1;
        V[n] = 0;
        Q[j - Last] = q;
        n2 = r1;
        n1 = r0;
        n0 = top;
    }
    return true;
}
#endif

// Quotient words UN - DN - 1 down to Last of the approximate division, the
// exact steps first, then the shortened ones on V = U + DN - 2 + Last.
bool DivApproxWords(uint64_t* Q, uint64_t* U, size_t UN, const uint64_t* D, size_t DN,
                    uint64_t DInv, size_t Last) {
    if (U[UN - 1] == 0) {
        --UN;
        Q[UN - DN - Last] = TopWordByComparison(U, UN + 1, D, DN);
        if (UN == DN) return true;
    }
    const size_t low = DN - 2 + Last;
    const size_t m = UN - DN;
    if (m > low) DivRemNormalised(Q + (low - Last), U + low, UN - low, D, DN, DInv);
    const size_t steps = m < low ? m : low;
    uint64_t* v = U + low;
#ifdef VANTOREL_ADX_KERNEL
    if (HasMulxAdx()) return DivApproxShortRowsAdx(Q, v, steps, Last, D, DN, DInv);
#endif
    return DivApproxShortRowsPortable(Q, v, steps, Last, D, DN, DInv);
}

}  // namespace

bool DivApproxNormalised(uint64_t* Q, uint64_t* U, size_t UN, const uint64_t* D, size_t DN,
                         uint64_t DInv) {
    return DivApproxWords(Q, U, UN, D, DN, DInv, 0);
}

// With L = DN - 1 the bound above becomes 2 L + 1 (the left-out guard
// word g, at most B + 1, adds below B^(L+1) to the sum): the words above
// the guard word are exact when g = v div D[DN-1], v = U[DN-1..DN+1), lies
// in 2 DN - 1 .. B - 1, which two comparisons tell.
bool DivApproxGuarded(uint64_t* Q, uint64_t* U, size_t UN, const uint64_t* D, size_t DN,
                      uint64_t DInv) {
    if (!DivApproxWords(Q, U, UN, D, DN, DInv, 1)) return false;
    const uint64_t* v = U + (DN - 1);
    const uint64_t d1 = D[DN - 1];
    if (v[1] >= d1) return false;
    const TDoubleWord least = static_cast<TDoubleWord>(d1) * (2 * DN - 1);
    return ((static_cast<TDoubleWord>(v[1]) << 64) | v[0]) >= least;
}
