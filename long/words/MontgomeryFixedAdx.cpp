#include "words/MontgomeryFixedAdx.h"

#include "words/Words.h"
#include "words/WordsAdx.h"

namespace {

// The sum below 2M (Top: the word above it, 0 or all ones) reduced below M
// by one subtraction at most.
inline void FinalSubtract(uint64_t* R, uint64_t Top, const uint64_t* M) {
    if (Top != 0 || CompareWords(R, M, 4) >= 0) SubtractWords(R, R, M, 4);
}

}  // namespace

#ifdef VANTOREL_ADX_KERNEL

bool HasFixedMontgomeryAdx() { return true; }

// Coarsely integrated operand scanning (Koc, Acar and Kaliski, IEEE Micro
// 16(3), 1996): per word of A one row A[i] B and one row q M, q chosen to
// clear the lowest word, each row on two carry chains (ADCX for the low
// words of the products, ADOX for the high ones). The six words of the
// running sum stay in registers; the cleared lowest word is renamed into the
// new top word instead of shifting.
VANTOREL_ADX_TARGET void MontgomeryMultiplyAdx4(uint64_t* R, const uint64_t* A, const uint64_t* B,
                                                const uint64_t* M, size_t, uint64_t Inv,
                                                uint64_t*) {
    uint64_t t0, t1, t2, t3, t4, t5, lo, hi;
    const uint64_t zero = 0;
    __asm__(
        "xorl %k[t0], %k[t0]\n\t"
        "xorl %k[t1], %k[t1]\n\t"
        "xorl %k[t2], %k[t2]\n\t"
        "xorl %k[t3], %k[t3]\n\t"
        "xorl %k[t4], %k[t4]\n\t"
        "xorl %k[t5], %k[t5]\n\t"
        "movq 0(%[a]), %%rdx\n\t"
        "xorl %k[lo], %k[lo]\n\t"
        "mulxq 0(%[b]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t0]\n\t"
        "adoxq %[hi], %[t1]\n\t"
        "mulxq 8(%[b]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t1]\n\t"
        "adoxq %[hi], %[t2]\n\t"
        "mulxq 16(%[b]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t2]\n\t"
        "adoxq %[hi], %[t3]\n\t"
        "mulxq 24(%[b]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t3]\n\t"
        "adoxq %[hi], %[t4]\n\t"
        "adcxq %[zero], %[t4]\n\t"
        "adoxq %[zero], %[t5]\n\t"
        "adcxq %[zero], %[t5]\n\t"
        "movq %[t0], %%rdx\n\t"
        "imulq %[inv], %%rdx\n\t"
        "xorl %k[lo], %k[lo]\n\t"
        "mulxq 0(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t0]\n\t"
        "adoxq %[hi], %[t1]\n\t"
        "mulxq 8(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t1]\n\t"
        "adoxq %[hi], %[t2]\n\t"
        "mulxq 16(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t2]\n\t"
        "adoxq %[hi], %[t3]\n\t"
        "mulxq 24(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t3]\n\t"
        "adoxq %[hi], %[t4]\n\t"
        "adcxq %[zero], %[t4]\n\t"
        "adoxq %[zero], %[t5]\n\t"
        "adcxq %[zero], %[t5]\n\t"
        "movq 8(%[a]), %%rdx\n\t"
        "xorl %k[lo], %k[lo]\n\t"
        "mulxq 0(%[b]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t1]\n\t"
        "adoxq %[hi], %[t2]\n\t"
        "mulxq 8(%[b]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t2]\n\t"
        "adoxq %[hi], %[t3]\n\t"
        "mulxq 16(%[b]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t3]\n\t"
        "adoxq %[hi], %[t4]\n\t"
        "mulxq 24(%[b]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t4]\n\t"
        "adoxq %[hi], %[t5]\n\t"
        "adcxq %[zero], %[t5]\n\t"
        "adoxq %[zero], %[t0]\n\t"
        "adcxq %[zero], %[t0]\n\t"
        "movq %[t1], %%rdx\n\t"
        "imulq %[inv], %%rdx\n\t"
        "xorl %k[lo], %k[lo]\n\t"
        "mulxq 0(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t1]\n\t"
        "adoxq %[hi], %[t2]\n\t"
        "mulxq 8(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t2]\n\t"
        "adoxq %[hi], %[t3]\n\t"
        "mulxq 16(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t3]\n\t"
        "adoxq %[hi], %[t4]\n\t"
        "mulxq 24(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t4]\n\t"
        "adoxq %[hi], %[t5]\n\t"
        "adcxq %[zero], %[t5]\n\t"
        "adoxq %[zero], %[t0]\n\t"
        "adcxq %[zero], %[t0]\n\t"
        "movq 16(%[a]), %%rdx\n\t"
        "xorl %k[lo], %k[lo]\n\t"
        "mulxq 0(%[b]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t2]\n\t"
        "adoxq %[hi], %[t3]\n\t"
        "mulxq 8(%[b]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t3]\n\t"
        "adoxq %[hi], %[t4]\n\t"
        "mulxq 16(%[b]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t4]\n\t"
        "adoxq %[hi], %[t5]\n\t"
        "mulxq 24(%[b]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t5]\n\t"
        "adoxq %[hi], %[t0]\n\t"
        "adcxq %[zero], %[t0]\n\t"
        "adoxq %[zero], %[t1]\n\t"
        "adcxq %[zero], %[t1]\n\t"
        "movq %[t2], %%rdx\n\t"
        "imulq %[inv], %%rdx\n\t"
        "xorl %k[lo], %k[lo]\n\t"
        "mulxq 0(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t2]\n\t"
        "adoxq %[hi], %[t3]\n\t"
        "mulxq 8(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t3]\n\t"
        "adoxq %[hi], %[t4]\n\t"
        "mulxq 16(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t4]\n\t"
        "adoxq %[hi], %[t5]\n\t"
        "mulxq 24(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t5]\n\t"
        "adoxq %[hi], %[t0]\n\t"
        "adcxq %[zero], %[t0]\n\t"
        "adoxq %[zero], %[t1]\n\t"
        "adcxq %[zero], %[t1]\n\t"
        "movq 24(%[a]), %%rdx\n\t"
        "xorl %k[lo], %k[lo]\n\t"
        "mulxq 0(%[b]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t3]\n\t"
        "adoxq %[hi], %[t4]\n\t"
        "mulxq 8(%[b]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t4]\n\t"
        "adoxq %[hi], %[t5]\n\t"
        "mulxq 16(%[b]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t5]\n\t"
        "adoxq %[hi], %[t0]\n\t"
        "mulxq 24(%[b]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t0]\n\t"
        "adoxq %[hi], %[t1]\n\t"
        "adcxq %[zero], %[t1]\n\t"
        "adoxq %[zero], %[t2]\n\t"
        "adcxq %[zero], %[t2]\n\t"
        "movq %[t3], %%rdx\n\t"
        "imulq %[inv], %%rdx\n\t"
        "xorl %k[lo], %k[lo]\n\t"
        "mulxq 0(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t3]\n\t"
        "adoxq %[hi], %[t4]\n\t"
        "mulxq 8(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t4]\n\t"
        "adoxq %[hi], %[t5]\n\t"
        "mulxq 16(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t5]\n\t"
        "adoxq %[hi], %[t0]\n\t"
        "mulxq 24(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t0]\n\t"
        "adoxq %[hi], %[t1]\n\t"
        "adcxq %[zero], %[t1]\n\t"
        "adoxq %[zero], %[t2]\n\t"
        "adcxq %[zero], %[t2]\n\t"
        : [t0] "=&r"(t0), [t1] "=&r"(t1), [t2] "=&r"(t2), [t3] "=&r"(t3), [t4] "=&r"(t4),
          [t5] "=&r"(t5), [lo] "=&r"(lo), [hi] "=&r"(hi)
        : [a] "r"(A), [b] "r"(B), [m] "r"(M), [inv] "m"(Inv), [zero] "m"(zero)
        : "rdx", "cc", "memory");
    // After four rows the result words sit in t4, t5, t0, t1 and the word
    // above them in t2.
    R[0] = t4;
    R[1] = t5;
    R[2] = t0;
    R[3] = t1;
    FinalSubtract(R, t2, M);
}

// The square: the six cross products once (plain ADD/ADC chains), doubled,
// plus the four diagonal squares, all eight words in registers; then four
// reduction rows, each clearing one low word and parking its carry word
// there, and the parked carries added to the upper half at the end (as
// TMontgomery::Reduce does). The pointer to A is free after the square and
// serves as a second high-word register.
VANTOREL_ADX_TARGET void MontgomerySquareAdx4(uint64_t* R, const uint64_t* A, const uint64_t* M,
                                              size_t, uint64_t Inv, uint64_t*) {
    uint64_t t0, t1, t2, t3, t4, t5, t6, t7, lo, hi;
    const uint64_t zero = 0;
    const uint64_t* a = A;
    __asm__(
        "movq 0(%[a]), %%rdx\n\t"
        "mulxq 8(%[a]), %[t1], %[t2]\n\t"
        "mulxq 16(%[a]), %[lo], %[t3]\n\t"
        "mulxq 24(%[a]), %[hi], %[t4]\n\t"
        "addq %[lo], %[t2]\n\t"
        "adcq %[hi], %[t3]\n\t"
        "adcq $0, %[t4]\n\t"
        "movq 8(%[a]), %%rdx\n\t"
        "mulxq 16(%[a]), %[lo], %[hi]\n\t"
        "mulxq 24(%[a]), %[t0], %[t5]\n\t"
        "addq %[lo], %[t3]\n\t"
        "adcq %[hi], %[t4]\n\t"
        "adcq $0, %[t5]\n\t"
        "addq %[t0], %[t4]\n\t"
        "adcq $0, %[t5]\n\t"
        "movq 16(%[a]), %%rdx\n\t"
        "mulxq 24(%[a]), %[lo], %[t6]\n\t"
        "addq %[lo], %[t5]\n\t"
        "adcq $0, %[t6]\n\t"
        "xorl %k[t7], %k[t7]\n\t"
        "addq %[t1], %[t1]\n\t"
        "adcq %[t2], %[t2]\n\t"
        "adcq %[t3], %[t3]\n\t"
        "adcq %[t4], %[t4]\n\t"
        "adcq %[t5], %[t5]\n\t"
        "adcq %[t6], %[t6]\n\t"
        "adcq $0, %[t7]\n\t"
        "movq 0(%[a]), %%rdx\n\t"
        "mulxq %%rdx, %[t0], %[hi]\n\t"
        "addq %[hi], %[t1]\n\t"
        "movq 8(%[a]), %%rdx\n\t"
        "mulxq %%rdx, %[lo], %[hi]\n\t"
        "adcq %[lo], %[t2]\n\t"
        "adcq %[hi], %[t3]\n\t"
        "movq 16(%[a]), %%rdx\n\t"
        "mulxq %%rdx, %[lo], %[hi]\n\t"
        "adcq %[lo], %[t4]\n\t"
        "adcq %[hi], %[t5]\n\t"
        "movq 24(%[a]), %%rdx\n\t"
        "mulxq %%rdx, %[lo], %[hi]\n\t"
        "adcq %[lo], %[t6]\n\t"
        "adcq %[hi], %[t7]\n\t"
        "movq %[t0], %%rdx\n\t"
        "imulq %[inv], %%rdx\n\t"
        "xorl %k[lo], %k[lo]\n\t"
        "mulxq 0(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t0]\n\t"
        "mulxq 8(%[m]), %[lo], %[a]\n\t"
        "adcxq %[lo], %[t1]\n\t"
        "adoxq %[hi], %[t1]\n\t"
        "mulxq 16(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t2]\n\t"
        "adoxq %[a], %[t2]\n\t"
        "mulxq 24(%[m]), %[lo], %[a]\n\t"
        "adcxq %[lo], %[t3]\n\t"
        "adoxq %[hi], %[t3]\n\t"
        "adcxq %[zero], %[a]\n\t"
        "adoxq %[zero], %[a]\n\t"
        "movq %[a], %[t0]\n\t"
        "movq %[t1], %%rdx\n\t"
        "imulq %[inv], %%rdx\n\t"
        "xorl %k[lo], %k[lo]\n\t"
        "mulxq 0(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t1]\n\t"
        "mulxq 8(%[m]), %[lo], %[a]\n\t"
        "adcxq %[lo], %[t2]\n\t"
        "adoxq %[hi], %[t2]\n\t"
        "mulxq 16(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t3]\n\t"
        "adoxq %[a], %[t3]\n\t"
        "mulxq 24(%[m]), %[lo], %[a]\n\t"
        "adcxq %[lo], %[t4]\n\t"
        "adoxq %[hi], %[t4]\n\t"
        "adcxq %[zero], %[a]\n\t"
        "adoxq %[zero], %[a]\n\t"
        "movq %[a], %[t1]\n\t"
        "movq %[t2], %%rdx\n\t"
        "imulq %[inv], %%rdx\n\t"
        "xorl %k[lo], %k[lo]\n\t"
        "mulxq 0(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t2]\n\t"
        "mulxq 8(%[m]), %[lo], %[a]\n\t"
        "adcxq %[lo], %[t3]\n\t"
        "adoxq %[hi], %[t3]\n\t"
        "mulxq 16(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t4]\n\t"
        "adoxq %[a], %[t4]\n\t"
        "mulxq 24(%[m]), %[lo], %[a]\n\t"
        "adcxq %[lo], %[t5]\n\t"
        "adoxq %[hi], %[t5]\n\t"
        "adcxq %[zero], %[a]\n\t"
        "adoxq %[zero], %[a]\n\t"
        "movq %[a], %[t2]\n\t"
        "movq %[t3], %%rdx\n\t"
        "imulq %[inv], %%rdx\n\t"
        "xorl %k[lo], %k[lo]\n\t"
        "mulxq 0(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t3]\n\t"
        "mulxq 8(%[m]), %[lo], %[a]\n\t"
        "adcxq %[lo], %[t4]\n\t"
        "adoxq %[hi], %[t4]\n\t"
        "mulxq 16(%[m]), %[lo], %[hi]\n\t"
        "adcxq %[lo], %[t5]\n\t"
        "adoxq %[a], %[t5]\n\t"
        "mulxq 24(%[m]), %[lo], %[a]\n\t"
        "adcxq %[lo], %[t6]\n\t"
        "adoxq %[hi], %[t6]\n\t"
        "adcxq %[zero], %[a]\n\t"
        "adoxq %[zero], %[a]\n\t"
        "movq %[a], %[t3]\n\t"
        "addq %[t0], %[t4]\n\t"
        "adcq %[t1], %[t5]\n\t"
        "adcq %[t2], %[t6]\n\t"
        "adcq %[t3], %[t7]\n\t"
        "sbbq %[lo], %[lo]\n\t"
        : [t0] "=&r"(t0), [t1] "=&r"(t1), [t2] "=&r"(t2), [t3] "=&r"(t3), [t4] "=&r"(t4),
          [t5] "=&r"(t5), [t6] "=&r"(t6), [t7] "=&r"(t7), [lo] "=&r"(lo), [hi] "=&r"(hi),
          [a] "+&r"(a)
        : [m] "r"(M), [inv] "m"(Inv), [zero] "m"(zero)
        : "rdx", "cc", "memory");
    R[0] = t4;
    R[1] = t5;
    R[2] = t6;
    R[3] = t7;
    FinalSubtract(R, lo, M);
}

#else

bool HasFixedMontgomeryAdx() { return false; }

void MontgomeryMultiplyAdx4(uint64_t*, const uint64_t*, const uint64_t*, const uint64_t*, size_t,
                            uint64_t, uint64_t*) {}

void MontgomerySquareAdx4(uint64_t*, const uint64_t*, const uint64_t*, size_t, uint64_t,
                          uint64_t*) {}

#endif
