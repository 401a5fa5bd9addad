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
#define VANTOREL_WINDOW_TERM(K, LOW, HIGH)  \
    "mulxq %[a" #K "], %[lo], %[hi]\n\t"   \
    "adcxq %[lo], %[" #LOW "]\n\t"          \
    "adoxq %[hi], %[" #HIGH "]\n\t"

// Column T0 leaves the window for R's word at %[b] + RDX (RDX is free
// once the step's products are formed): FETCH clears both flags and puts
// R's word (or zero) in %[hi]; their sum goes to R with its carry left in
// CF, for the next step's CF chain, which starts at the same column.
#define VANTOREL_WINDOW_OUT(FETCH, T0) \
    "movq %[delta], %%rdx\n\t"         \
    FETCH                              \
    "adcxq %[" #T0 "], %[hi]\n\t"      \
    "movq %[hi], (%[b],%%rdx)\n\t"

// Step S of the nine the register names rotate through: the word of B at
// %[b] times A[0..8) added into the window T0..T7, T8 entering clear (MOV
// leaves the carry of the column that left last in CF, and OF is clear).
// T0 is then final and leaves for R, and T1..T8 are the next step's
// window. After the last word of B the window goes out from its own exit,
// 1S.
#define VANTOREL_WINDOW_STEP(S, FETCH, T0, T1, T2, T3, T4, T5, T6, T7, T8) \
    #S ":\n\t"                                                             \
    "movq (%[b]), %%rdx\n\t"                                               \
    "movl $0, %k[" #T8 "]\n\t"                                             \
    VANTOREL_WINDOW_TERM(0, T0, T1)                                        \
    VANTOREL_WINDOW_TERM(1, T1, T2)                                        \
    VANTOREL_WINDOW_TERM(2, T2, T3)                                        \
    VANTOREL_WINDOW_TERM(3, T3, T4)                                        \
    VANTOREL_WINDOW_TERM(4, T4, T5)                                        \
    VANTOREL_WINDOW_TERM(5, T5, T6)                                        \
    VANTOREL_WINDOW_TERM(6, T6, T7)                                        \
    VANTOREL_WINDOW_TERM(7, T7, T8)                                        \
    "adcq $0, %[" #T8 "]\n\t"                                              \
    "leaq 8(%[b]), %[b]\n\t"                                               \
    "cmpq %[end], %[b]\n\t"                                                \
    "je 1" #S "f\n\t"                                                      \
    VANTOREL_WINDOW_OUT(FETCH, T0)

// The exit after step S: T0 leaves as in the loop, and the window's eight
// words, T1..T8 of that step, take its carry and go out above it.
#define VANTOREL_WINDOW_EXIT(S, FETCH, T0, T1, T2, T3, T4, T5, T6, T7, T8) \
    "1" #S ":\n\t"                                                         \
    VANTOREL_WINDOW_OUT(FETCH, T0)                                         \
    "adcq $0, %[" #T1 "]\n\t"                                              \
    "movq %[" #T1 "], 8(%[b],%%rdx)\n\t"                                   \
    "adcq $0, %[" #T2 "]\n\t"                                              \
    "movq %[" #T2 "], 16(%[b],%%rdx)\n\t"                                  \
    "adcq $0, %[" #T3 "]\n\t"                                              \
    "movq %[" #T3 "], 24(%[b],%%rdx)\n\t"                                  \
    "adcq $0, %[" #T4 "]\n\t"                                              \
    "movq %[" #T4 "], 32(%[b],%%rdx)\n\t"                                  \
    "adcq $0, %[" #T5 "]\n\t"                                              \
    "movq %[" #T5 "], 40(%[b],%%rdx)\n\t"                                  \
    "adcq $0, %[" #T6 "]\n\t"                                              \
    "movq %[" #T6 "], 48(%[b],%%rdx)\n\t"                                  \
    "adcq $0, %[" #T7 "]\n\t"                                              \
    "movq %[" #T7 "], 56(%[b],%%rdx)\n\t"                                  \
    "adcq $0, %[" #T8 "]\n\t"                                              \
    "movq %[" #T8 "], 64(%[b],%%rdx)\n\t"                                  \
    "jmp 20f\n\t"

// The whole loop: the window cleared, nine steps, then the nine exits.
#define VANTOREL_WINDOW_LOOP(FETCH)                                    \
    "xorl %k[t0], %k[t0]\n\t"                                          \
    "xorl %k[t1], %k[t1]\n\t"                                          \
    "xorl %k[t2], %k[t2]\n\t"                                          \
    "xorl %k[t3], %k[t3]\n\t"                                          \
    "xorl %k[t4], %k[t4]\n\t"                                          \
    "xorl %k[t5], %k[t5]\n\t"                                          \
    "xorl %k[t6], %k[t6]\n\t"                                          \
    "xorl %k[t7], %k[t7]\n\t"                                          \
    "xorl %k[lo], %k[lo]\n\t"                                          \
    VANTOREL_WINDOW_STEP(0, FETCH, t0, t1, t2, t3, t4, t5, t6, t7, t8) \
    VANTOREL_WINDOW_STEP(1, FETCH, t1, t2, t3, t4, t5, t6, t7, t8, t0) \
    VANTOREL_WINDOW_STEP(2, FETCH, t2, t3, t4, t5, t6, t7, t8, t0, t1) \
    VANTOREL_WINDOW_STEP(3, FETCH, t3, t4, t5, t6, t7, t8, t0, t1, t2) \
    VANTOREL_WINDOW_STEP(4, FETCH, t4, t5, t6, t7, t8, t0, t1, t2, t3) \
    VANTOREL_WINDOW_STEP(5, FETCH, t5, t6, t7, t8, t0, t1, t2, t3, t4) \
    VANTOREL_WINDOW_STEP(6, FETCH, t6, t7, t8, t0, t1, t2, t3, t4, t5) \
    VANTOREL_WINDOW_STEP(7, FETCH, t7, t8, t0, t1, t2, t3, t4, t5, t6) \
    VANTOREL_WINDOW_STEP(8, FETCH, t8, t0, t1, t2, t3, t4, t5, t6, t7) \
    "jmp 0b\n\t"                                                       \
    VANTOREL_WINDOW_EXIT(0, FETCH, t0, t1, t2, t3, t4, t5, t6, t7, t8) \
    VANTOREL_WINDOW_EXIT(1, FETCH, t1, t2, t3, t4, t5, t6, t7, t8, t0) \
    VANTOREL_WINDOW_EXIT(2, FETCH, t2, t3, t4, t5, t6, t7, t8, t0, t1) \
    VANTOREL_WINDOW_EXIT(3, FETCH, t3, t4, t5, t6, t7, t8, t0, t1, t2) \
    VANTOREL_WINDOW_EXIT(4, FETCH, t4, t5, t6, t7, t8, t0, t1, t2, t3) \
    VANTOREL_WINDOW_EXIT(5, FETCH, t5, t6, t7, t8, t0, t1, t2, t3, t4) \
    VANTOREL_WINDOW_EXIT(6, FETCH, t6, t7, t8, t0, t1, t2, t3, t4, t5) \
    VANTOREL_WINDOW_EXIT(7, FETCH, t7, t8, t0, t1, t2, t3, t4, t5, t6) \
    VANTOREL_WINDOW_EXIT(8, FETCH, t8, t0, t1, t2, t3, t4, t5, t6, t7) \
    "20:\n\t"

// The two ways a column meets R: added to R's word, or stored alone.
#define VANTOREL_WINDOW_ADD "xorl %k[lo], %k[lo]\n\t" "movq (%[b],%%rdx), %[hi]\n\t"
#define VANTOREL_WINDOW_SET "xorl %k[hi], %k[hi]\n\t"
// clang-format on

// R[0..BN+8) := A[0..8) * B[0..BN), BN >= 1, plus R[0..BN) as it was when
// Accumulate (then the sum must fit BN + 8 words, as it does below R's
// first BN words; the words above are written, not read). The schoolbook
// product by columns, one word of B at a time (the rows of Gopal et al.,
// "Fast multiplication of large integers using MULX/ADCX/ADOX", Intel 2012,
// with the accumulator kept in registers). Column j + 8 enters the window
// as zero while B[j] is multiplied in, and column j leaves it final, meets
// R[j] and hands its carry on in CF; the window's value stays below 2^576,
// so nothing carries out of T8. The nine steps of the loop rename the
// registers instead of moving them. R must not overlap A or B.
template <bool Accumulate>
VANTOREL_ADX_INLINE void MulWindowAdx(uint64_t* R, const uint64_t* A, const uint64_t* B,
                                      size_t BN) {
    // A's words on the stack, each its own memory operand (an offset
    // added to the array's operand is not accepted by every assembler), so
    // that the window, the two product words and the pointer fit in
    // registers.
    uint64_t a[8];
    std::memcpy(a, A, sizeof a);
    const uint64_t* end = B + BN;
    // R's word of a column, addressed from the word of B after it: one
    // pointer register for both.
    const int64_t delta =
        static_cast<int64_t>(reinterpret_cast<uintptr_t>(R) - reinterpret_cast<uintptr_t>(B)) - 8;
    uint64_t t0, t1, t2, t3, t4, t5, t6, t7, t8, lo, hi;
// The two loops differ only in how a column's first term enters the window.
#define VANTOREL_WINDOW_OPERANDS                                                         \
    : [t0] "=&r"(t0), [t1] "=&r"(t1), [t2] "=&r"(t2), [t3] "=&r"(t3), [t4] "=&r"(t4),              \
      [t5] "=&r"(t5), [t6] "=&r"(t6), [t7] "=&r"(t7), [t8] "=&r"(t8), [lo] "=&r"(lo),              \
      [hi] "=&r"(hi), [b] "+&r"(B)                                                                 \
    : [a0] "m"(a[0]), [a1] "m"(a[1]), [a2] "m"(a[2]), [a3] "m"(a[3]), [a4] "m"(a[4]),              \
      [a5] "m"(a[5]), [a6] "m"(a[6]), [a7] "m"(a[7]), [end] "m"(end), [delta] "m"(delta)           \
    : "rdx", "cc", "memory"
    if constexpr (Accumulate) {
        __asm__ volatile(VANTOREL_WINDOW_LOOP(VANTOREL_WINDOW_ADD) VANTOREL_WINDOW_OPERANDS);
    } else {
        __asm__ volatile(VANTOREL_WINDOW_LOOP(VANTOREL_WINDOW_SET) VANTOREL_WINDOW_OPERANDS);
    }
}

#undef VANTOREL_WINDOW_OPERANDS
#undef VANTOREL_WINDOW_TERM
#undef VANTOREL_WINDOW_STEP
#undef VANTOREL_WINDOW_EXIT
#undef VANTOREL_WINDOW_OUT
#undef VANTOREL_WINDOW_LOOP
#undef VANTOREL_WINDOW_ADD
#undef VANTOREL_WINDOW_SET
#endif
