#include "Montgomery.h"

#include <algorithm>

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

#include "Words.h"
#include "WordsAdx.h"
#include "WordsDiv.h"
#include "WordsMul.h"

namespace {

// R[0..N) := A[0..N) + B[0..N); returns the carry. On x86-64 one ADC chain.
uint64_t AddWordsFast(uint64_t* R, const uint64_t* A, const uint64_t* B, size_t N) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    unsigned char carry = 0;
    for (size_t i = 0; i < N; ++i) {
        unsigned long long sum;
        carry = _addcarry_u64(carry, A[i], B[i], &sum);
        R[i] = sum;
    }
    return carry;
#else
    return AddWords(R, A, B, N);
#endif
}

// The rows of the reduction: each clears T[i] and leaves its carry, which
// belongs at T[i + N], in the cleared word.
void ReduceRowsPortable(uint64_t* T, const uint64_t* M, size_t N, uint64_t Inv) {
    for (size_t i = 0; i < N; ++i) T[i] = AddMulWordRowPortable(T + i, M, N, T[i] * Inv);
}

#ifdef VANTOREL_ADX_KERNEL
VANTOREL_ADX_TARGET void ReduceRowsAdx(uint64_t* T, const uint64_t* M, size_t N, uint64_t Inv) {
    for (size_t i = 0; i < N; ++i) T[i] = AddMulRowAdxAny(T + i, M, N, T[i] * Inv);
}
#endif

}  // namespace

TMontgomery::TMontgomery(const uint64_t* M, size_t N) : FM(M, M + N) {
    // Newton's iteration for the inverse modulo 2^64: M0 is its own inverse
    // modulo 8, and each step doubles the number of correct low bits.
    const uint64_t m0 = M[0];
    uint64_t inv = m0;
    for (int i = 0; i < 5; ++i) inv *= 2 - m0 * inv;
    FInv = 0 - inv;
}

void TMontgomery::Reduce(uint64_t* R, uint64_t* T) const {
    const size_t n = FM.size();
    const uint64_t* m = FM.data();
    // The carries parked in T[0..n) are added to the upper half in one pass.
#ifdef VANTOREL_ADX_KERNEL
    if (HasMulxAdx()) {
        ReduceRowsAdx(T, m, n, FInv);
    } else {
        ReduceRowsPortable(T, m, n, FInv);
    }
#else
    ReduceRowsPortable(T, m, n, FInv);
#endif
    const uint64_t carry = AddWordsFast(R, T + n, T, n);
    // The sum is below 2M: one subtraction at most.
    if (carry != 0 || CompareWords(R, m, n) >= 0) SubtractWords(R, R, m, n);
}

void TMontgomery::Multiply(uint64_t* R, const uint64_t* A, const uint64_t* B,
                           uint64_t* Scratch) const {
    const size_t n = FM.size();
    if (A == B) {
        SquareWordsBasecase(Scratch, A, n);
    } else {
        MulWordsBasecase(Scratch, A, n, B, n);
    }
    Reduce(R, Scratch);
}

void TMontgomery::Square(uint64_t* R, const uint64_t* A, uint64_t* Scratch) const {
    SquareWordsBasecase(Scratch, A, FM.size());
    Reduce(R, Scratch);
}

void TMontgomery::ToMontgomery(uint64_t* R, const uint64_t* A, size_t AN) const {
    const size_t n = FM.size();
    // (A << 64n) mod M by one division.
    std::vector<uint64_t> shifted(AN + n, 0);
    std::copy(A, A + AN, shifted.begin() + static_cast<std::ptrdiff_t>(n));
    std::vector<uint64_t> scratch(DivRemScratch(shifted.size(), n));
    DivRemWords(nullptr, R, shifted.data(), shifted.size(), FM.data(), n, scratch.data());
}

void TMontgomery::FromMontgomery(uint64_t* R, const uint64_t* A, uint64_t* Scratch) const {
    const size_t n = FM.size();
    std::copy(A, A + n, Scratch);
    std::fill(Scratch + n, Scratch + 2 * n, 0);
    Reduce(R, Scratch);
}
