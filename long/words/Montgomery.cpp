#include "words/Montgomery.h"

#include <algorithm>

#include "words/MontgomeryFixedAdx.h"
#include "words/ProcessorKernels.h"
#include "words/Words.h"
#include "words/WordsAdx.h"
#include "words/WordsDiv.h"
#include "words/WordsMul.h"

namespace {

// The rows of the reduction: each clears T[i] and leaves its carry, which
// belongs at T[i + N], in the cleared word.
void ReduceRows(uint64_t* T, const uint64_t* M, size_t N, uint64_t Inv) {
    for (size_t i = 0; i < N; ++i) T[i] = AddMulWordRow(T + i, M, N, T[i] * Inv);
}

#ifdef VANTOREL_ADX_KERNEL
VANTOREL_ADX_TARGET void ReduceRowsAdx(uint64_t* T, const uint64_t* M, size_t N, uint64_t Inv) {
    for (size_t i = 0; i < N; ++i) T[i] = AddMulRowAdxAny(T + i, M, N, T[i] * Inv);
}
#endif

// One multiply-accumulate into the three-word column sum C2:C1:C0.
[[gnu::always_inline]] inline void MulAcc(uint64_t& C0, uint64_t& C1, uint64_t& C2, uint64_t A,
                                          uint64_t B) {
    const TDoubleWord p = static_cast<TDoubleWord>(A) * B;
    const TDoubleWord t = ((static_cast<TDoubleWord>(C1) << 64) | C0) + p;
    C2 += t < p;
    C0 = static_cast<uint64_t>(t);
    C1 = static_cast<uint64_t>(t >> 64);
}

// The unroll hints below are for the fixed sizes; Clang reports every loop
// it cannot unroll, which the size-generic instance (Fixed 0) never can.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wpass-failed"
#endif

// Column k of the product scanning sums the products A[i] B[k-i] and
// Q[i] M[k-i]. The low columns (k < n) choose Q[k] so that they end in a zero
// word, the high ones give the result words R[k-n]. A result word is written
// only after the last column that reads the same index of A or B, so R may
// equal either. Square sums each cross product once and doubles it. With
// Fixed non-zero the size is a constant, Q lives in registers or on the
// stack and the loops unroll.
template <size_t Fixed, bool Square>
[[gnu::always_inline]] inline void Scanning(uint64_t* R, const uint64_t* A, const uint64_t* B,
                                            const uint64_t* M, size_t N, uint64_t Inv,
                                            uint64_t* Scratch) {
    const size_t n = Fixed != 0 ? Fixed : N;
    uint64_t local[Fixed != 0 ? Fixed : 1];
    uint64_t* q = Fixed != 0 ? local : Scratch;
    uint64_t c0 = 0, c1 = 0, c2 = 0;
#pragma GCC unroll 64
    for (size_t k = 0; k + 1 < 2 * n; ++k) {
        const size_t low = k < n ? 0 : k - n + 1;
        if constexpr (Square) {
            uint64_t d0 = 0, d1 = 0, d2 = 0;
#pragma GCC unroll 32
            for (size_t i = low; i < k - i; ++i) MulAcc(d0, d1, d2, A[i], A[k - i]);
            // The doubled cross sum stays below 2^192: a column has fewer
            // than 2^63 products.
            d2 = (d2 << 1) | (d1 >> 63);
            d1 = (d1 << 1) | (d0 >> 63);
            d0 <<= 1;
            TDoubleWord t = static_cast<TDoubleWord>(c0) + d0;
            c0 = static_cast<uint64_t>(t);
            t = static_cast<TDoubleWord>(c1) + d1 + static_cast<uint64_t>(t >> 64);
            c1 = static_cast<uint64_t>(t);
            c2 += d2 + static_cast<uint64_t>(t >> 64);
            if (k % 2 == 0) MulAcc(c0, c1, c2, A[k / 2], A[k / 2]);
        } else {
            const size_t top = k < n ? k : n - 1;
#pragma GCC unroll 32
            for (size_t i = low; i <= top; ++i) MulAcc(c0, c1, c2, A[i], B[k - i]);
        }
        const size_t high = k < n ? k : n;
#pragma GCC unroll 32
        for (size_t i = low; i < high; ++i) MulAcc(c0, c1, c2, q[i], M[k - i]);
        if (k < n) {
            q[k] = c0 * Inv;
            MulAcc(c0, c1, c2, q[k], M[0]);  // clears c0
        } else {
            R[k - n] = c0;
        }
        c0 = c1;
        c1 = c2;
        c2 = 0;
    }
    R[n - 1] = c0;
    // The sum divided by 2^(64 n) is below 2M: one subtraction at most.
    if (c1 != 0 || CompareWords(R, M, n) >= 0) SubtractWords(R, R, M, n);
}

// Each size out of line once: the unrolled bodies are large.
template <size_t Fixed>
[[gnu::noinline]] void MultiplyScanningOf(uint64_t* R, const uint64_t* A, const uint64_t* B,
                                          const uint64_t* M, size_t N, uint64_t Inv,
                                          uint64_t* Scratch) {
    Scanning<Fixed, false>(R, A, B, M, N, Inv, Scratch);
}

template <size_t Fixed>
[[gnu::noinline]] void SquareScanningOf(uint64_t* R, const uint64_t* A, const uint64_t* M, size_t N,
                                        uint64_t Inv, uint64_t* Scratch) {
    Scanning<Fixed, true>(R, A, A, M, N, Inv, Scratch);
}

#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// Whether TMontgomery takes the rows and Reduce instead of scanning, at a
// size without unrolled scanning.
bool UseRows() {
#ifdef VANTOREL_ADX_KERNEL
    return HasMulxAdx();
#else
    return false;
#endif
}

}  // namespace

void MontgomeryMultiplyScanning(uint64_t* R, const uint64_t* A, const uint64_t* B,
                                const uint64_t* M, size_t N, uint64_t Inv, uint64_t* Scratch) {
    switch (N) {
        case 4:
            return MultiplyScanningOf<4>(R, A, B, M, N, Inv, Scratch);
        case 8:
            return MultiplyScanningOf<8>(R, A, B, M, N, Inv, Scratch);
        case 16:
            return MultiplyScanningOf<16>(R, A, B, M, N, Inv, Scratch);
        default:
            return MultiplyScanningOf<0>(R, A, B, M, N, Inv, Scratch);
    }
}

void MontgomerySquareScanning(uint64_t* R, const uint64_t* A, const uint64_t* M, size_t N,
                              uint64_t Inv, uint64_t* Scratch) {
    switch (N) {
        case 4:
            return SquareScanningOf<4>(R, A, M, N, Inv, Scratch);
        case 8:
            return SquareScanningOf<8>(R, A, M, N, Inv, Scratch);
        case 16:
            return SquareScanningOf<16>(R, A, M, N, Inv, Scratch);
        default:
            return SquareScanningOf<0>(R, A, M, N, Inv, Scratch);
    }
}

TMontgomery::TMontgomery(const uint64_t* M, size_t N) : FM(M, M + N) {
    // Newton's iteration for the inverse modulo 2^64: M0 is its own inverse
    // modulo 8, and each step doubles the number of correct low bits.
    const uint64_t m0 = M[0];
    uint64_t inv = m0;
    for (int i = 0; i < 5; ++i) inv *= 2 - m0 * inv;
    FInv = 0 - inv;
    // The unrolled scanning beats the MULX/ADX rows at these sizes.
    switch (N) {
        case 4:
            // The fixed MULX/ADX kernels beat the scanning where they run.
            FUnrolledMultiply = UseRows() ? MontgomeryMultiplyAdx4 : MultiplyScanningOf<4>;
            FUnrolledSquare = UseRows() ? MontgomerySquareAdx4 : SquareScanningOf<4>;
            break;
        case 8:
            FUnrolledMultiply = MultiplyScanningOf<8>;
            FUnrolledSquare = SquareScanningOf<8>;
            break;
        case 16:
            FUnrolledMultiply = MultiplyScanningOf<16>;
            FUnrolledSquare = SquareScanningOf<16>;
            break;
        default:
            break;
    }
}

void TMontgomery::Reduce(uint64_t* R, uint64_t* T) const {
    const size_t n = FM.size();
    const uint64_t* m = FM.data();
    // The carries parked in T[0..n) are added to the upper half in one pass.
#ifdef VANTOREL_ADX_KERNEL
    if (HasMulxAdx()) {
        ReduceRowsAdx(T, m, n, FInv);
    } else {
        ReduceRows(T, m, n, FInv);
    }
#else
    ReduceRows(T, m, n, FInv);
#endif
    const uint64_t carry = AddWords(R, T + n, T, n);
    // The sum is below 2M: one subtraction at most.
    if (carry != 0 || CompareWords(R, m, n) >= 0) SubtractWords(R, R, m, n);
}

void TMontgomery::MultiplyOther(uint64_t* R, const uint64_t* A, const uint64_t* B,
                                uint64_t* Scratch) const {
    const size_t n = FM.size();
    if (!UseRows()) return MontgomeryMultiplyScanning(R, A, B, FM.data(), n, FInv, Scratch);
    MulWordsBasecase(Scratch, A, n, B, n);
    Reduce(R, Scratch);
}

void TMontgomery::SquareOther(uint64_t* R, const uint64_t* A, uint64_t* Scratch) const {
    const size_t n = FM.size();
    if (!UseRows()) return MontgomerySquareScanning(R, A, FM.data(), n, FInv, Scratch);
    SquareWordsBasecase(Scratch, A, n);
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
