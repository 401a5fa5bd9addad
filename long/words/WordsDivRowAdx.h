// The multiply-subtract row of a division step on MULX/ADX, which also
// hands back the top word it wrote: the next step's estimate reads that
// word, and taking it from a register spares a store-to-load round trip on
// the chain from one quotient word to the next.
#pragma once

#include <cstddef>
#include <cstdint>

#include "words/WordsAdx.h"

#ifdef VANTOREL_ADX_KERNEL
// R[0..N) -= A[0..N) * B for N >= 1; returns the borrow word, and Top
// receives the new R[N-1]. The loops are those of SubMulRowAdx; the final
// carries fold with the high word register, so the last word stays put.
VANTOREL_ADX_INLINE uint64_t SubMulRowTopAdx(uint64_t* R, const uint64_t* A, size_t N, uint64_t B,
                                             uint64_t& Top) {
    uint64_t lo, hi, borrow = 0;
    const size_t head = N % 4;
    int64_t index = -static_cast<int64_t>(head);
    const int64_t mainIndex = -static_cast<int64_t>(N - head);
    __asm__ volatile(
        "xorl %k[lo], %k[lo]\n\t"  // clears CF and OF
        "stc\n\t"
        "jrcxz 3f\n\t"
        "4:\n\t"
        "mulxq (%[ah],%[i],8), %[lo], %[hi]\n\t"
        "adoxq %[c], %[lo]\n\t"
        "notq %[lo]\n\t"
        "adcxq (%[rh],%[i],8), %[lo]\n\t"
        "movq %[lo], (%[rh],%[i],8)\n\t"
        "movq %[hi], %[c]\n\t"
        "leaq 1(%[i]), %[i]\n\t"
        "jrcxz 3f\n\t"
        "jmp 4b\n\t"
        "3:\n\t"
        "movq %[m], %[i]\n\t"
        "jrcxz 2f\n\t"
        "1:\n\t"
        "mulxq (%[a],%[i],8), %[lo], %[hi]\n\t"
        "adoxq %[c], %[lo]\n\t"
        "notq %[lo]\n\t"
        "adcxq (%[r],%[i],8), %[lo]\n\t"
        "movq %[lo], (%[r],%[i],8)\n\t"
        "mulxq 8(%[a],%[i],8), %[lo], %[c]\n\t"
        "adoxq %[hi], %[lo]\n\t"
        "notq %[lo]\n\t"
        "adcxq 8(%[r],%[i],8), %[lo]\n\t"
        "movq %[lo], 8(%[r],%[i],8)\n\t"
        "mulxq 16(%[a],%[i],8), %[lo], %[hi]\n\t"
        "adoxq %[c], %[lo]\n\t"
        "notq %[lo]\n\t"
        "adcxq 16(%[r],%[i],8), %[lo]\n\t"
        "movq %[lo], 16(%[r],%[i],8)\n\t"
        "mulxq 24(%[a],%[i],8), %[lo], %[c]\n\t"
        "adoxq %[hi], %[lo]\n\t"
        "notq %[lo]\n\t"
        "adcxq 24(%[r],%[i],8), %[lo]\n\t"
        "movq %[lo], 24(%[r],%[i],8)\n\t"
        "leaq 4(%[i]), %[i]\n\t"
        "jrcxz 2f\n\t"
        "jmp 1b\n\t"
        "2:\n\t"
        "movl $0, %k[hi]\n\t"
        "adoxq %[hi], %[c]\n\t"
        "cmc\n\t"
        "adcq $0, %[c]\n\t"
        : [c] "+&r"(borrow), [lo] "=&r"(lo), [hi] "=&r"(hi), [i] "+&c"(index)
        : [ah] "r"(A + head), [rh] "r"(R + head), [a] "r"(A + N), [r] "r"(R + N),
          [m] "r"(mainIndex), "d"(B)
        : "cc", "memory");
    Top = lo;
    return borrow;
}
#endif
