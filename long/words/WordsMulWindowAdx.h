// The schoolbook product's inner kernel for x86-64 processors with MULX
// (BMI2) and ADCX/ADOX (ADX): eight words of one operand times a run of the
// other, the eight columns in flight held in registers instead of memory.
// Callers check HasMulxAdx() at run time, as for WordsAdx.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "words/WordsAdx.h"

#ifdef VANTOREL_ADX_KERNEL

// clang-format off
// One product A[K] B[j] added into the window: its low word into column K
// on the CF chain, its high word into column K + 1 on the OF chain.
#define VANTOREL_WINDOW_TERM(K, LOW, HIGH)   \
    "mulxq " #K "*8+%[a], %[lo], %[hi]\n\t" \
    "adcxq %[lo], %[" #LOW "]\n\t"          \
    "adoxq %[hi], %[" #HIGH "]\n\t"

// Step S of the nine the register names rotate through: the word of B at
// %[b] times A[0..8) added into the window T0..T7, T8 entering clear (the
// XOR also clears both flags); T0 is then final and leaves for %[r], and
// T1..T8 are the next step's window. After the last word of B the window
// goes out from its own exit, 1S.
#define VANTOREL_WINDOW_STEP(S, T0, T1, T2, T3, T4, T5, T6, T7, T8) \
    #S ":\n\t"                                                      \
    "movq (%[b]), %%rdx\n\t"                                        \
    "xorl %k[" #T8 "], %k[" #T8 "]\n\t"                             \
    VANTOREL_WINDOW_TERM(0, T0, T1)                                 \
    VANTOREL_WINDOW_TERM(1, T1, T2)                                 \
    VANTOREL_WINDOW_TERM(2, T2, T3)                                 \
    VANTOREL_WINDOW_TERM(3, T3, T4)                                 \
    VANTOREL_WINDOW_TERM(4, T4, T5)                                 \
    VANTOREL_WINDOW_TERM(5, T5, T6)                                 \
    VANTOREL_WINDOW_TERM(6, T6, T7)                                 \
    VANTOREL_WINDOW_TERM(7, T7, T8)                                 \
    "adcq $0, %[" #T8 "]\n\t"                                       \
    "movq %[" #T0 "], (%[r])\n\t"                                   \
    "addq $8, %[r]\n\t"                                             \
    "addq $8, %[b]\n\t"                                             \
    "cmpq %[end], %[b]\n\t"                                         \
    "je 1" #S "f\n\t"

// The exit after step S: the window's eight words, T1..T8 of that step, go
// out above the last column written.
#define VANTOREL_WINDOW_EXIT(S, T1, T2, T3, T4, T5, T6, T7, T8) \
    "1" #S ":\n\t"                                              \
    "movq %[" #T1 "], (%[r])\n\t"                               \
    "movq %[" #T2 "], 8(%[r])\n\t"                              \
    "movq %[" #T3 "], 16(%[r])\n\t"                             \
    "movq %[" #T4 "], 24(%[r])\n\t"                             \
    "movq %[" #T5 "], 32(%[r])\n\t"                             \
    "movq %[" #T6 "], 40(%[r])\n\t"                             \
    "movq %[" #T7 "], 48(%[r])\n\t"                             \
    "movq %[" #T8 "], 56(%[r])\n\t"                             \
    "jmp 20f\n\t"
// clang-format on

// R[0..BN+8) := A[0..8) * B[0..BN), BN >= 1: the schoolbook product by
// columns, one word of B at a time (the rows of Gopal et al., "Fast
// multiplication of large integers using MULX/ADCX/ADOX", Intel 2012, with
// the accumulator kept in registers). Column j + 8 enters the window as
// zero while B[j] is multiplied in and column j leaves it final; the
// window's value stays below 2^576, so nothing carries out of T8. The nine
// steps of the loop rename the registers instead of moving them. R must
// not overlap A or B.
VANTOREL_ADX_INLINE void MulWindowAdx(uint64_t* R, const uint64_t* A, const uint64_t* B,
                                      size_t BN) {
    // A's words on the stack, addressed from the stack pointer, so that
    // the window, the two product words and the pointers fit in registers.
    uint64_t a[8];
    std::memcpy(a, A, sizeof a);
    const uint64_t* end = B + BN;
    uint64_t t0 = 0, t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0, t6 = 0, t7 = 0, t8, lo, hi;
    // clang-format off
    __asm__ volatile(
        VANTOREL_WINDOW_STEP(0, t0, t1, t2, t3, t4, t5, t6, t7, t8)
        VANTOREL_WINDOW_STEP(1, t1, t2, t3, t4, t5, t6, t7, t8, t0)
        VANTOREL_WINDOW_STEP(2, t2, t3, t4, t5, t6, t7, t8, t0, t1)
        VANTOREL_WINDOW_STEP(3, t3, t4, t5, t6, t7, t8, t0, t1, t2)
        VANTOREL_WINDOW_STEP(4, t4, t5, t6, t7, t8, t0, t1, t2, t3)
        VANTOREL_WINDOW_STEP(5, t5, t6, t7, t8, t0, t1, t2, t3, t4)
        VANTOREL_WINDOW_STEP(6, t6, t7, t8, t0, t1, t2, t3, t4, t5)
        VANTOREL_WINDOW_STEP(7, t7, t8, t0, t1, t2, t3, t4, t5, t6)
        VANTOREL_WINDOW_STEP(8, t8, t0, t1, t2, t3, t4, t5, t6, t7)
        "jmp 0b\n\t"
        VANTOREL_WINDOW_EXIT(0, t1, t2, t3, t4, t5, t6, t7, t8)
        VANTOREL_WINDOW_EXIT(1, t2, t3, t4, t5, t6, t7, t8, t0)
        VANTOREL_WINDOW_EXIT(2, t3, t4, t5, t6, t7, t8, t0, t1)
        VANTOREL_WINDOW_EXIT(3, t4, t5, t6, t7, t8, t0, t1, t2)
        VANTOREL_WINDOW_EXIT(4, t5, t6, t7, t8, t0, t1, t2, t3)
        VANTOREL_WINDOW_EXIT(5, t6, t7, t8, t0, t1, t2, t3, t4)
        VANTOREL_WINDOW_EXIT(6, t7, t8, t0, t1, t2, t3, t4, t5)
        VANTOREL_WINDOW_EXIT(7, t8, t0, t1, t2, t3, t4, t5, t6)
        VANTOREL_WINDOW_EXIT(8, t0, t1, t2, t3, t4, t5, t6, t7)
        "20:\n\t"
        : [t0] "+&r"(t0), [t1] "+&r"(t1), [t2] "+&r"(t2), [t3] "+&r"(t3), [t4] "+&r"(t4),
          [t5] "+&r"(t5), [t6] "+&r"(t6), [t7] "+&r"(t7), [t8] "=&r"(t8), [lo] "=&r"(lo),
          [hi] "=&r"(hi), [b] "+&r"(B), [r] "+&r"(R)
        : [a] "m"(a), [end] "m"(end)
        : "rdx", "cc", "memory");
    // clang-format on
}

#undef VANTOREL_WINDOW_TERM
#undef VANTOREL_WINDOW_STEP
#undef VANTOREL_WINDOW_EXIT
#endif
