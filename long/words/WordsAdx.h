// Word kernels for x86-64 processors with MULX (BMI2) and ADCX/ADOX (ADX):
// multiply-add and multiply-subtract rows with two carry chains in flight.
// The build targets any x86-64; callers check HasMulxAdx() at run time and
// call these only from functions compiled for the same target (they are
// inlined there, so a whole loop of rows runs without calls).
#pragma once

#include <cstddef>
#include <cstdint>

#include "words/ProcessorKernels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VANTOREL_ADX_KERNEL 1
#define VANTOREL_ADX_TARGET __attribute__((target("bmi2,adx")))
#define VANTOREL_ADX_INLINE inline __attribute__((always_inline, target("bmi2,adx")))

// R[0..N) := A[0..N) * B for N >= 1; returns the top word. One carry chain
// (CF) joins each low word to the high word before it; nothing of R is read,
// so the first row of a product costs a row of multiplies and stores alone.
// The loops are those of AddMulRowAdx.
VANTOREL_ADX_INLINE uint64_t MulRowAdx(uint64_t* R, const uint64_t* A, size_t N, uint64_t B) {
    uint64_t lo, hi, carry = 0;
    const size_t head = N % 4;
    int64_t index = -static_cast<int64_t>(head);
    const int64_t mainIndex = -static_cast<int64_t>(N - head);
    __asm__ volatile(
        "xorl %k[lo], %k[lo]\n\t"  // clears CF
        "jrcxz 3f\n\t"
        "4:\n\t"
        "mulxq (%[ah],%[i],8), %[lo], %[hi]\n\t"
        "adcxq %[c], %[lo]\n\t"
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
        "adcxq %[c], %[lo]\n\t"
        "movq %[lo], (%[r],%[i],8)\n\t"
        "mulxq 8(%[a],%[i],8), %[lo], %[c]\n\t"
        "adcxq %[hi], %[lo]\n\t"
        "movq %[lo], 8(%[r],%[i],8)\n\t"
        "mulxq 16(%[a],%[i],8), %[lo], %[hi]\n\t"
        "adcxq %[c], %[lo]\n\t"
        "movq %[lo], 16(%[r],%[i],8)\n\t"
        "mulxq 24(%[a],%[i],8), %[lo], %[c]\n\t"
        "adcxq %[hi], %[lo]\n\t"
        "movq %[lo], 24(%[r],%[i],8)\n\t"
        "leaq 4(%[i]), %[i]\n\t"
        "jrcxz 2f\n\t"
        "jmp 1b\n\t"
        "2:\n\t"
        "movl $0, %k[lo]\n\t"
        "adcxq %[lo], %[c]\n\t"
        : [c] "+&r"(carry), [lo] "=&r"(lo), [hi] "=&r"(hi), [i] "+&c"(index)
        : [ah] "r"(A + head), [rh] "r"(R + head), [a] "r"(A + N), [r] "r"(R + N),
          [m] "r"(mainIndex), "d"(B)
        : "cc", "memory");
    return carry;
}

// R[0..N) += A[0..N) * B + Carry for N >= 1; returns the carry word. MULX
// leaves the flags alone, so the high words ride the OF chain (ADOX) while
// R's words ride the CF chain (ADCX), two carries in flight at once. The
// N mod 4 low words go one at a time, the rest four at a time. Each loop's
// index counts up to 0 in RCX, so that the loop test (JRCXZ) touches no flag.
VANTOREL_ADX_INLINE uint64_t AddMulRowAdx(uint64_t* R, const uint64_t* A, size_t N, uint64_t B,
                                          uint64_t Carry) {
    uint64_t lo, hi;
    const size_t head = N % 4;
    int64_t index = -static_cast<int64_t>(head);
    const int64_t mainIndex = -static_cast<int64_t>(N - head);
    __asm__ volatile(
        "xorl %k[lo], %k[lo]\n\t"  // clears CF and OF
        "jrcxz 3f\n\t"
        "4:\n\t"
        "mulxq (%[ah],%[i],8), %[lo], %[hi]\n\t"
        "adoxq %[c], %[lo]\n\t"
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
        "adcxq (%[r],%[i],8), %[lo]\n\t"
        "movq %[lo], (%[r],%[i],8)\n\t"
        "mulxq 8(%[a],%[i],8), %[lo], %[c]\n\t"
        "adoxq %[hi], %[lo]\n\t"
        "adcxq 8(%[r],%[i],8), %[lo]\n\t"
        "movq %[lo], 8(%[r],%[i],8)\n\t"
        "mulxq 16(%[a],%[i],8), %[lo], %[hi]\n\t"
        "adoxq %[c], %[lo]\n\t"
        "adcxq 16(%[r],%[i],8), %[lo]\n\t"
        "movq %[lo], 16(%[r],%[i],8)\n\t"
        "mulxq 24(%[a],%[i],8), %[lo], %[c]\n\t"
        "adoxq %[hi], %[lo]\n\t"
        "adcxq 24(%[r],%[i],8), %[lo]\n\t"
        "movq %[lo], 24(%[r],%[i],8)\n\t"
        "leaq 4(%[i]), %[i]\n\t"
        "jrcxz 2f\n\t"
        "jmp 1b\n\t"
        "2:\n\t"
        "movl $0, %k[lo]\n\t"
        "adoxq %[lo], %[c]\n\t"
        "adcxq %[lo], %[c]\n\t"
        : [c] "+&r"(Carry), [lo] "=&r"(lo), [hi] "=&r"(hi), [i] "+&c"(index)
        : [ah] "r"(A + head), [rh] "r"(R + head), [a] "r"(A + N), [r] "r"(R + N),
          [m] "r"(mainIndex), "d"(B)
        : "cc", "memory");
    return Carry;
}

// R[0..N) -= A[0..N) * B + Borrow for N >= 1; returns the borrow word, and
// Top receives the new R[N-1]. Subtraction as addition of the complement:
// the product words come from the OF chain as in AddMulRowAdx, and
// R + ~P + 1 runs on the CF chain, which starts set; a clear CF at the end
// is one more borrow. The last word written is still in a register: a
// division step that reads it next spares a store-to-load round trip.
VANTOREL_ADX_INLINE uint64_t SubMulRowTopAdx(uint64_t* R, const uint64_t* A, size_t N, uint64_t B,
                                             uint64_t Borrow, uint64_t& Top) {
    uint64_t lo, hi;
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
        : [c] "+&r"(Borrow), [lo] "=&r"(lo), [hi] "=&r"(hi), [i] "+&c"(index)
        : [ah] "r"(A + head), [rh] "r"(R + head), [a] "r"(A + N), [r] "r"(R + N),
          [m] "r"(mainIndex), "d"(B)
        : "cc", "memory");
    Top = lo;
    return Borrow;
}

// R[0..N) -= A[0..N) * B + Borrow for N >= 1; returns the borrow word.
VANTOREL_ADX_INLINE uint64_t SubMulRowAdx(uint64_t* R, const uint64_t* A, size_t N, uint64_t B,
                                          uint64_t Borrow) {
    uint64_t top;
    return SubMulRowTopAdx(R, A, N, B, Borrow, top);
}

// R[0..N) += A[0..N) * B for any N >= 1; returns the carry word.
VANTOREL_ADX_INLINE uint64_t AddMulRowAdxAny(uint64_t* R, const uint64_t* A, size_t N, uint64_t B) {
    return AddMulRowAdx(R, A, N, B, 0);
}

// R[0..N) -= A[0..N) * B for any N >= 1; returns the borrow word.
VANTOREL_ADX_INLINE uint64_t SubMulRowAdxAny(uint64_t* R, const uint64_t* A, size_t N, uint64_t B) {
    return SubMulRowAdx(R, A, N, B, 0);
}
#endif
