#include "WordsMul.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Words.h"

namespace {

using u128 = TDoubleWord;

// Below this many words the schoolbook product beats the recursion.
constexpr size_t KaratsubaThreshold = 32;

// Scratch words that KaratsubaSquareFree needs for N words: 6 ceil(N/2) + 2
// at this level plus the deeper levels, bounded by 12 N + 64 log N.
size_t KaratsubaScratch(size_t N) {
    size_t total = 0;
    while (N >= KaratsubaThreshold) {
        const size_t high = N - N / 2;
        total += 6 * high + 2;
        N = high;
    }
    return total + 2;
}

// R[0..2N) := A[0..N) * B[0..N). Subtractive Karatsuba: the middle term is
// A0 B0 + A1 B1 - (A0 - A1)(B0 - B1), the differences taken as magnitudes
// with their signs noted.
void Karatsuba(uint64_t* R, const uint64_t* A, const uint64_t* B, size_t N, uint64_t* S) {
    if (N < KaratsubaThreshold) {
        MulWordsBasecase(R, A, N, B, N);
        return;
    }
    const size_t low = N / 2;
    const size_t high = N - low;  // high >= low
    uint64_t* da = S;
    uint64_t* db = S + high;
    uint64_t* mid = S + 2 * high;  // 2 high words
    uint64_t* sum = S + 4 * high;  // 2 high + 2 words
    uint64_t* deeper = S + 6 * high + 2;

    // da := |A0 - A1|, db := |B0 - B1|, both over high words.
    auto difference = [high, low](uint64_t* D, const uint64_t* X) {
        const uint64_t* x0 = X;
        const uint64_t* x1 = X + low;
        // Compare x0 (low words, zero-extended) with x1 (high words).
        bool x0Smaller;
        if (high > low && x1[high - 1] != 0) {
            x0Smaller = true;
        } else {
            x0Smaller = CompareWords(x0, x1, low) < 0;
        }
        if (x0Smaller) {
            uint64_t borrow = SubtractWords(D, x1, x0, low);
            for (size_t i = low; i < high; ++i) {
                D[i] = x1[i] - borrow;
                borrow = x1[i] < borrow;
            }
        } else {
            SubtractWords(D, x0, x1, low);
            if (high > low) D[high - 1] = 0;  // x1's top word was zero
        }
        return x0Smaller;
    };
    const bool negA = difference(da, A);
    const bool negB = difference(db, B);

    Karatsuba(R, A, B, low, deeper);                         // z0 -> R[0..2 low)
    Karatsuba(R + 2 * low, A + low, B + low, high, deeper);  // z2 -> R[2 low..2N)
    Karatsuba(mid, da, db, high, deeper);                    // |A0-A1| |B0-B1|

    // sum := z0 + z2 (2 high + 1 words), then +- mid.
    std::memset(sum, 0, (2 * high + 2) * sizeof(uint64_t));
    std::memcpy(sum, R + 2 * low, 2 * high * sizeof(uint64_t));
    sum[2 * high] = AddWordsUnequal(sum, sum, 2 * high, R, 2 * low);
    if (negA != negB) {
        sum[2 * high] += AddWords(sum, sum, mid, 2 * high);
    } else {
        sum[2 * high] -= SubtractWords(sum, sum, mid, 2 * high);
    }
    // R[low..] += sum; the total fits 2N words, so the carry dies inside.
    const size_t span = 2 * N - low;
    const size_t sumLength = std::min(2 * high + 1, span);
    uint64_t carry = AddWords(R + low, R + low, sum, sumLength);
    for (size_t i = low + sumLength; carry != 0 && i < 2 * N; ++i) {
        R[i] += carry;
        carry = R[i] < carry;
    }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VANTOREL_ADX_KERNEL 1

// Whether the processor has MULX (BMI2) and ADCX/ADOX (ADX). Decided at run
// time, so the build itself stays for any x86-64.
bool HasMulxAdx() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("adx");
    }();
    return has;
}

// R[0..N) += A[0..N) * B + Carry for N a positive multiple of 4; returns the
// carry word. MULX leaves the flags alone, so the high words ride the OF
// chain (ADOX) while R's words ride the CF chain (ADCX), two carries in
// flight at once. The index counts up from -N to 0 in RCX, so that the loop
// test (JRCXZ) touches no flag.
__attribute__((target("bmi2,adx"))) uint64_t AddMulRowAdx(uint64_t* R, const uint64_t* A, size_t N,
                                                          uint64_t B, uint64_t Carry) {
    uint64_t lo, hi;
    int64_t index = -static_cast<int64_t>(N);
    const uint64_t* aEnd = A + N;
    uint64_t* rEnd = R + N;
    __asm__ volatile(
        "xorl %k[lo], %k[lo]\n\t"  // clears CF and OF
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
        : [a] "r"(aEnd), [r] "r"(rEnd), "d"(B)
        : "cc", "memory");
    return Carry;
}

// R[0..N) -= A[0..N) * B + Borrow for N a positive multiple of 4; returns
// the borrow word. Subtraction as addition of the complement: the product
// words come from the OF chain as in AddMulRowAdx, and R + ~P + 1 runs on the
// CF chain, which starts set; a clear CF at the end is one more borrow.
__attribute__((target("bmi2,adx"))) uint64_t SubMulRowAdx(uint64_t* R, const uint64_t* A, size_t N,
                                                          uint64_t B, uint64_t Borrow) {
    uint64_t lo, hi;
    int64_t index = -static_cast<int64_t>(N);
    const uint64_t* aEnd = A + N;
    uint64_t* rEnd = R + N;
    __asm__ volatile(
        "xorl %k[lo], %k[lo]\n\t"  // clears CF and OF
        "stc\n\t"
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
        "movl $0, %k[lo]\n\t"
        "adoxq %[lo], %[c]\n\t"
        "cmc\n\t"
        "adcq $0, %[c]\n\t"
        : [c] "+&r"(Borrow), [lo] "=&r"(lo), [hi] "=&r"(hi), [i] "+&c"(index)
        : [a] "r"(aEnd), [r] "r"(rEnd), "d"(B)
        : "cc", "memory");
    return Borrow;
}
#endif

}  // namespace

uint64_t MulWordRow(uint64_t* R, const uint64_t* A, size_t N, uint64_t B) {
    uint64_t carry = 0;
    for (size_t i = 0; i < N; ++i) {
        const u128 t = static_cast<u128>(A[i]) * B + carry;
        R[i] = static_cast<uint64_t>(t);
        carry = static_cast<uint64_t>(t >> 64);
    }
    return carry;
}

uint64_t AddMulWordRow(uint64_t* R, const uint64_t* A, size_t N, uint64_t B) {
    uint64_t carry = 0;
    size_t i = 0;
#ifdef VANTOREL_ADX_KERNEL
    if (N >= 4 && HasMulxAdx()) {
        // The words below a multiple of four here, the rest in the kernel.
        const size_t head = N % 4;
        for (; i < head; ++i) {
            const u128 t = static_cast<u128>(A[i]) * B + R[i] + carry;
            R[i] = static_cast<uint64_t>(t);
            carry = static_cast<uint64_t>(t >> 64);
        }
        return AddMulRowAdx(R + head, A + head, N - head, B, carry);
    }
#endif
    for (; i < N; ++i) {
        const u128 t = static_cast<u128>(A[i]) * B + R[i] + carry;
        R[i] = static_cast<uint64_t>(t);
        carry = static_cast<uint64_t>(t >> 64);
    }
    return carry;
}

uint64_t AddMulWordRowPortable(uint64_t* R, const uint64_t* A, size_t N, uint64_t B) {
    uint64_t carry = 0;
    for (size_t i = 0; i < N; ++i) {
        const u128 t = static_cast<u128>(A[i]) * B + R[i] + carry;
        R[i] = static_cast<uint64_t>(t);
        carry = static_cast<uint64_t>(t >> 64);
    }
    return carry;
}

uint64_t SubMulWordRow(uint64_t* R, const uint64_t* A, size_t N, uint64_t B) {
    uint64_t borrow = 0;
    size_t i = 0;
#ifdef VANTOREL_ADX_KERNEL
    if (N >= 4 && HasMulxAdx()) {
        const size_t head = N % 4;
        for (; i < head; ++i) {
            const u128 t = static_cast<u128>(A[i]) * B + borrow;
            const uint64_t low = static_cast<uint64_t>(t);
            const uint64_t r = R[i];
            R[i] = r - low;
            borrow = static_cast<uint64_t>(t >> 64) + (r < low);
        }
        return SubMulRowAdx(R + head, A + head, N - head, B, borrow);
    }
#endif
    for (; i < N; ++i) {
        const u128 t = static_cast<u128>(A[i]) * B + borrow;
        const uint64_t low = static_cast<uint64_t>(t);
        const uint64_t r = R[i];
        R[i] = r - low;
        borrow = static_cast<uint64_t>(t >> 64) + (r < low);
    }
    return borrow;
}

uint64_t SubMulWordRowPortable(uint64_t* R, const uint64_t* A, size_t N, uint64_t B) {
    uint64_t borrow = 0;
    for (size_t i = 0; i < N; ++i) {
        const u128 t = static_cast<u128>(A[i]) * B + borrow;
        const uint64_t low = static_cast<uint64_t>(t);
        const uint64_t r = R[i];
        R[i] = r - low;
        borrow = static_cast<uint64_t>(t >> 64) + (r < low);
    }
    return borrow;
}

void MulWordsBasecase(uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* B, size_t BN) {
    R[AN] = MulWordRow(R, A, AN, B[0]);
    for (size_t j = 1; j < BN; ++j) R[AN + j] = AddMulWordRow(R + j, A, AN, B[j]);
}

void SquareWordsBasecase(uint64_t* R, const uint64_t* A, size_t N) {
    if (N == 1) {
        const u128 t = static_cast<u128>(A[0]) * A[0];
        R[0] = static_cast<uint64_t>(t);
        R[1] = static_cast<uint64_t>(t >> 64);
        return;
    }
    // Cross products A[i] A[j], i < j, into R[1..2N-1).
    R[0] = 0;
    R[N] = MulWordRow(R + 1, A + 1, N - 1, A[0]);
    for (size_t i = 1; i + 1 < N; ++i)
        R[N + i] = AddMulWordRow(R + 2 * i + 1, A + i + 1, N - i - 1, A[i]);
    R[2 * N - 1] = 0;
    // Double them and add the squares A[i]^2 on the diagonal.
    ShiftWordsLeft(R, R, 2 * N, 1);
    uint64_t carry = 0;
    for (size_t i = 0; i < N; ++i) {
        const u128 sq = static_cast<u128>(A[i]) * A[i];
        u128 t = static_cast<u128>(R[2 * i]) + static_cast<uint64_t>(sq) + carry;
        R[2 * i] = static_cast<uint64_t>(t);
        t = static_cast<u128>(R[2 * i + 1]) + static_cast<uint64_t>(sq >> 64) +
            static_cast<uint64_t>(t >> 64);
        R[2 * i + 1] = static_cast<uint64_t>(t);
        carry = static_cast<uint64_t>(t >> 64);
    }
}

void MulWords(uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* B, size_t BN) {
    if (AN < BN) {
        std::swap(A, B);
        std::swap(AN, BN);
    }
    if (BN < KaratsubaThreshold) {
        MulWordsBasecase(R, A, AN, B, BN);
        return;
    }
    std::vector<uint64_t> scratch(KaratsubaScratch(BN) + 2 * BN);
    uint64_t* piece = scratch.data();
    uint64_t* deeper = piece + 2 * BN;
    // Chunks of BN words of the longer operand, each a balanced product
    // added in at its offset.
    std::fill(R, R + AN + BN, 0);
    size_t offset = 0;
    for (; offset + BN <= AN; offset += BN) {
        Karatsuba(piece, A + offset, B, BN, deeper);
        const uint64_t carry = AddWords(R + offset, R + offset, piece, 2 * BN);
        if (offset + 2 * BN < AN + BN) R[offset + 2 * BN] += carry;  // cannot overflow further
    }
    if (offset < AN) {
        const size_t rest = AN - offset;
        std::vector<uint64_t> tail(rest + BN);
        MulWords(tail.data(), B, BN, A + offset, rest);
        AddWords(R + offset, R + offset, tail.data(), rest + BN);
    }
}
