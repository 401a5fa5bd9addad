#include "words/WordsDiv.h"

#include <bit>
#include <cstring>

#include "words/ProcessorKernels.h"
#include "words/Words.h"
#include "words/WordsAdx.h"
#include "words/WordsDivEstimate.h"
#include "words/WordsMul.h"

namespace {

using u128 = TDoubleWord;

inline void MulWide(uint64_t A, uint64_t B, uint64_t& High, uint64_t& Low) {
    const u128 t = static_cast<u128>(A) * B;
    High = static_cast<uint64_t>(t >> 64);
    Low = static_cast<uint64_t>(t);
}

}  // namespace

uint64_t WordReciprocal(uint64_t D) {
    // (2^128 - 1) div D - 2^64 = (~D : ~0) div D, which fits one word.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // One DIV instead of the library's 128-bit division: ~D < D for a
    // normalised D, so the quotient fits and DIV cannot fault.
    if ((D >> 63) != 0) {
        uint64_t q, r;
        __asm__("divq %4" : "=a"(q), "=d"(r) : "a"(~uint64_t{0}), "d"(~D), "rm"(D) : "cc");
        return q;
    }
#endif
    const u128 n = (static_cast<u128>(~D) << 64) | ~uint64_t{0};
    return static_cast<uint64_t>(n / D);
}

uint64_t TwoWordReciprocal(uint64_t D1, uint64_t D0) {
    uint64_t v = WordReciprocal(D1);
    uint64_t p = D1 * v;
    p += D0;
    if (p < D0) {
        --v;
        if (p >= D1) {
            --v;
            p -= D1;
        }
        p -= D1;
    }
    uint64_t t1, t0;
    MulWide(v, D0, t1, t0);
    p += t1;
    if (p < t1) {
        --v;
        if (p >= D1) {
            if (p > D1 || t0 >= D0) --v;
        }
    }
    return v;
}

TWordDivisor::TWordDivisor(uint64_t D)
    : Divisor(D),
      Shift(static_cast<unsigned>(std::countl_zero(D))),
      Normalised(D << Shift),
      Inverse(WordReciprocal(Normalised)) {}

uint64_t DivRemWord(uint64_t* Q, const uint64_t* A, size_t N, const TWordDivisor& D) {
    const unsigned s = D.Shift;
    uint64_t r = 0;
    if (s == 0) {
        for (size_t i = N; i-- > 0;) {
            const uint64_t q = DivTwoByOne(r, A[i], D.Normalised, D.Inverse, r);
            if (Q != nullptr) Q[i] = q;
        }
        return r;
    }
    // Divide A << s by D << s; the remainder comes out shifted by s. The
    // word shifted out at the top starts the remainder and is below D << s.
    r = A[N - 1] >> (64 - s);
    for (size_t i = N; i-- > 0;) {
        const uint64_t low = i > 0 ? A[i - 1] >> (64 - s) : 0;
        const uint64_t word = (A[i] << s) | low;
        const uint64_t q = DivTwoByOne(r, word, D.Normalised, D.Inverse, r);
        if (Q != nullptr) Q[i] = q;
    }
    return r >> s;
}

namespace {

void DivRemNormalisedPortable(uint64_t* Q, uint64_t* U, size_t UN, const uint64_t* D, size_t DN,
                              uint64_t DInv) {
    const uint64_t d1 = D[DN - 1];
    const uint64_t d0 = D[DN - 2];
    // Invariant: U[j+1 .. j+DN] < D before step j, so the quotient word fits.
    for (size_t j = UN - DN; j-- > 0;) {
        uint64_t* u = U + j;
        TQuotientStep step = EstimateWord(u, DN, d1, d0, DInv);
        uint64_t q = step.Q;
        if (step.Full) {
            SubMulWordRow(u, D, DN, q);
            u[DN] = 0;
        } else {
            q = FinishWord(u, D, DN, step, SubMulWordRow(u, D, DN - 2, q));
        }
        if (Q != nullptr) Q[j] = q;
    }
}

#ifdef VANTOREL_ADX_KERNEL
// As DivRemNormalisedPortable, with the MULX/ADX row inlined into the loop:
// at the divisor lengths where algorithm D runs, a call and a kernel check
// per quotient word cost as much as a short row.
VANTOREL_ADX_TARGET void DivRemNormalisedAdx(uint64_t* Q, uint64_t* U, size_t UN, const uint64_t* D,
                                             size_t DN, uint64_t DInv) {
    const uint64_t d1 = D[DN - 1];
    const uint64_t d0 = D[DN - 2];
    for (size_t j = UN - DN; j-- > 0;) {
        uint64_t* u = U + j;
        TQuotientStep step = EstimateWord(u, DN, d1, d0, DInv);
        uint64_t q = step.Q;
        if (step.Full) {
            SubMulRowAdxAny(u, D, DN, q);
            u[DN] = 0;
        } else {
            const uint64_t borrow = DN > 2 ? SubMulRowAdxAny(u, D, DN - 2, q) : 0;
            q = FinishWord(u, D, DN, step, borrow);
        }
        if (Q != nullptr) Q[j] = q;
    }
}
#endif

}  // namespace

void DivRemNormalised(uint64_t* Q, uint64_t* U, size_t UN, const uint64_t* D, size_t DN,
                      uint64_t DInv) {
#ifdef VANTOREL_ADX_KERNEL
    if (HasMulxAdx()) {
        DivRemNormalisedAdx(Q, U, UN, D, DN, DInv);
        return;
    }
#endif
    DivRemNormalisedPortable(Q, U, UN, D, DN, DInv);
}
