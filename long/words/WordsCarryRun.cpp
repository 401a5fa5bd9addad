#include "words/WordsCarryRun.h"

#include <cstring>

#include "words/Words.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

// The N mod 4 low words one at a time, then four at a time. DEC and LEA
// leave the carry flag alone, so the carry rides CF through both loops.
uint64_t AddRun(uint64_t* R, const uint64_t* A, const uint64_t* B, size_t N, uint64_t Carry) {
    size_t head = N % 4;
    size_t quads = N / 4;
    uint64_t t;
    __asm__ volatile(
        "addq $-1, %[c]\n\t"  // CF := Carry != 0
        "jrcxz 2f\n\t"
        "1:\n\t"
        "movq (%[a]), %[t]\n\t"
        "adcq (%[b]), %[t]\n\t"
        "movq %[t], (%[r])\n\t"
        "leaq 8(%[a]), %[a]\n\t"
        "leaq 8(%[b]), %[b]\n\t"
        "leaq 8(%[r]), %[r]\n\t"
        "decq %%rcx\n\t"
        "jnz 1b\n\t"
        "2:\n\t"
        "movq %[q], %%rcx\n\t"
        "jrcxz 4f\n\t"
        "3:\n\t"
        "movq (%[a]), %[t]\n\t"
        "adcq (%[b]), %[t]\n\t"
        "movq %[t], (%[r])\n\t"
        "movq 8(%[a]), %[t]\n\t"
        "adcq 8(%[b]), %[t]\n\t"
        "movq %[t], 8(%[r])\n\t"
        "movq 16(%[a]), %[t]\n\t"
        "adcq 16(%[b]), %[t]\n\t"
        "movq %[t], 16(%[r])\n\t"
        "movq 24(%[a]), %[t]\n\t"
        "adcq 24(%[b]), %[t]\n\t"
        "movq %[t], 24(%[r])\n\t"
        "leaq 32(%[a]), %[a]\n\t"
        "leaq 32(%[b]), %[b]\n\t"
        "leaq 32(%[r]), %[r]\n\t"
        "decq %%rcx\n\t"
        "jnz 3b\n\t"
        "4:\n\t"
        "movl $0, %k[c]\n\t"
        "adcq $0, %[c]\n\t"
        : [c] "+&r"(Carry), [t] "=&r"(t), [a] "+&r"(A), [b] "+&r"(B), [r] "+&r"(R), "+&c"(head)
        : [q] "r"(quads)
        : "cc", "memory");
    return Carry;
}

uint64_t SubRun(uint64_t* R, const uint64_t* A, const uint64_t* B, size_t N, uint64_t Borrow) {
    size_t head = N % 4;
    size_t quads = N / 4;
    uint64_t t;
    __asm__ volatile(
        "addq $-1, %[c]\n\t"  // CF := Borrow != 0
        "jrcxz 2f\n\t"
        "1:\n\t"
        "movq (%[a]), %[t]\n\t"
        "sbbq (%[b]), %[t]\n\t"
        "movq %[t], (%[r])\n\t"
        "leaq 8(%[a]), %[a]\n\t"
        "leaq 8(%[b]), %[b]\n\t"
        "leaq 8(%[r]), %[r]\n\t"
        "decq %%rcx\n\t"
        "jnz 1b\n\t"
        "2:\n\t"
        "movq %[q], %%rcx\n\t"
        "jrcxz 4f\n\t"
        "3:\n\t"
        "movq (%[a]), %[t]\n\t"
        "sbbq (%[b]), %[t]\n\t"
        "movq %[t], (%[r])\n\t"
        "movq 8(%[a]), %[t]\n\t"
        "sbbq 8(%[b]), %[t]\n\t"
        "movq %[t], 8(%[r])\n\t"
        "movq 16(%[a]), %[t]\n\t"
        "sbbq 16(%[b]), %[t]\n\t"
        "movq %[t], 16(%[r])\n\t"
        "movq 24(%[a]), %[t]\n\t"
        "sbbq 24(%[b]), %[t]\n\t"
        "movq %[t], 24(%[r])\n\t"
        "leaq 32(%[a]), %[a]\n\t"
        "leaq 32(%[b]), %[b]\n\t"
        "leaq 32(%[r]), %[r]\n\t"
        "decq %%rcx\n\t"
        "jnz 3b\n\t"
        "4:\n\t"
        "movl $0, %k[c]\n\t"
        "adcq $0, %[c]\n\t"
        : [c] "+&r"(Borrow), [t] "=&r"(t), [a] "+&r"(A), [b] "+&r"(B), [r] "+&r"(R), "+&c"(head)
        : [q] "r"(quads)
        : "cc", "memory");
    return Borrow;
}

#else

uint64_t AddRun(uint64_t* R, const uint64_t* A, const uint64_t* B, size_t N, uint64_t Carry) {
    return AddWords(R, A, B, N, Carry);
}

uint64_t SubRun(uint64_t* R, const uint64_t* A, const uint64_t* B, size_t N, uint64_t Borrow) {
    return SubtractWords(R, A, B, N, Borrow);
}

#endif

// Above B's length only the carry moves; once it dies the rest is a copy
// (or nothing, in place).
uint64_t AddRunUnequal(uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* B, size_t BN) {
    uint64_t carry = AddRun(R, A, B, BN);
    size_t i = BN;
    for (; carry != 0 && i < AN; ++i) {
        R[i] = A[i] + 1;
        carry = R[i] == 0;
    }
    if (R != A && i < AN) std::memcpy(R + i, A + i, (AN - i) * sizeof(uint64_t));
    return carry;
}

uint64_t SubRunUnequal(uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* B, size_t BN) {
    uint64_t borrow = SubRun(R, A, B, BN);
    size_t i = BN;
    for (; borrow != 0 && i < AN; ++i) {
        const uint64_t a = A[i];
        R[i] = a - 1;
        borrow = a == 0;
    }
    if (R != A && i < AN) std::memcpy(R + i, A + i, (AN - i) * sizeof(uint64_t));
    return borrow;
}
