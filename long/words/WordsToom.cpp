// One level of the Toom-3 product over words.
#include <algorithm>
#include <cstring>

#include "words/Words.h"
#include "words/WordsMulAlgorithms.h"

namespace {

// X[0..N) += Y[0..YN) (YN <= N), the carry run up through X; the true sum
// must fit N words.
void AddInto(uint64_t* X, size_t N, const uint64_t* Y, size_t YN) {
    uint64_t carry = AddWords(X, X, Y, YN);
    for (size_t i = YN; carry != 0 && i < N; ++i) {
        X[i] += carry;
        carry = X[i] < carry;
    }
}

// A signed value of N words: a magnitude and a sign flag (a zero may carry
// either flag).
struct TSigned {
    uint64_t* Words;
    bool Negative;
};

// R := X + (-1)^YNegative Y for X of N words and Y of YN <= N words; the
// result's magnitude must fit N words. R may be X.
void AddSigned(TSigned& R, const TSigned& X, const uint64_t* Y, size_t YN, bool YNegative,
               size_t N) {
    if (X.Negative == YNegative) {
        AddWordsUnequal(R.Words, X.Words, N, Y, YN);
        R.Negative = X.Negative;
        return;
    }
    bool xAtLeast = true;
    bool decided = false;
    for (size_t i = N; i-- > YN;) {
        if (X.Words[i] != 0) {
            decided = true;
            break;
        }
    }
    if (!decided) xAtLeast = CompareWords(X.Words, Y, YN) >= 0;
    if (xAtLeast) {
        SubtractWordsUnequal(R.Words, X.Words, N, Y, YN);
        R.Negative = X.Negative;
    } else {
        // X's words above YN are zero here.
        SubtractWords(R.Words, Y, X.Words, YN);
        std::fill(R.Words + YN, R.Words + N, 0);
        R.Negative = YNegative;
    }
}

// X[0..N) := X / 3 for an X that 3 divides: each word times the inverse of 3
// modulo 2^64, the borrow carried (Jebelean, "An algorithm for exact
// division", J. Symbolic Computation 15, 1993).
void DivideExactlyBy3(uint64_t* X, size_t N) {
    constexpr uint64_t Inverse3 = 0xAAAAAAAAAAAAAAABull;  // 3 * Inverse3 = 1 mod 2^64
    uint64_t borrow = 0;
    for (size_t i = 0; i < N; ++i) {
        const uint64_t x = X[i];
        const uint64_t d = x - borrow;
        const uint64_t q = d * Inverse3;
        X[i] = q;
        // 3 q = d + k 2^64; k is the borrow into the next word.
        const TDoubleWord t = static_cast<TDoubleWord>(q) * 3;
        borrow = static_cast<uint64_t>(t >> 64) + (x < borrow);
    }
}

}  // namespace

// A = a0 + a1 x + a2 x^2 with x = 2^(64 k), k = ceil(N / 3), a2 of h = N - 2k
// words; likewise B. The product's coefficients r0..r4 come from the values
// at 0, 1, -1, -2 and infinity. Scratch: 6 m for the values, 6 m for the
// three middle products (m = k + 1), then the smaller products' scratch.
void MulToom3(uint64_t* R, const uint64_t* A, const uint64_t* B, size_t N, uint64_t* S) {
    const size_t k = (N + 2) / 3;
    const size_t h = N - 2 * k;
    const size_t m = k + 1;  // words of a value at 1, -1 or -2
    const size_t l = 2 * m;  // words of a product of two such values
    const bool square = A == B;

    uint64_t* a1v = S;  // A(1), A(-1), A(-2)
    uint64_t* am1v = S + m;
    uint64_t* am2v = S + 2 * m;
    uint64_t* b1v = S + 3 * m;
    uint64_t* bm1v = S + 4 * m;
    uint64_t* bm2v = S + 5 * m;
    uint64_t* w1 = S + 6 * m;
    uint64_t* wm1 = w1 + l;
    uint64_t* wm2 = wm1 + l;
    uint64_t* deeper = wm2 + l;

    // Values at 1, -1 and -2: p = x0 + x2, X(1) = p + x1, X(-1) = p - x1,
    // X(-2) = 2 (X(-1) + x2) - x0.
    auto evaluate = [k, h, m](const uint64_t* X, uint64_t* V1, uint64_t* Vm1, uint64_t* Vm2,
                              bool& Vm1Negative, bool& Vm2Negative) {
        const uint64_t* x0 = X;
        const uint64_t* x1 = X + k;
        const uint64_t* x2 = X + 2 * k;
        uint64_t* p = Vm2;  // Vm2 holds p until the last step
        p[k] = AddWordsUnequal(p, x0, k, x2, h);
        AddWordsUnequal(V1, p, m, x1, k);
        TSigned vm1{Vm1, false};
        AddSigned(vm1, TSigned{p, false}, x1, k, true, m);
        TSigned vm2{Vm2, false};
        AddSigned(vm2, vm1, x2, h, false, m);
        ShiftWordsLeft(Vm2, Vm2, m, 1);
        AddSigned(vm2, vm2, x0, k, true, m);
        Vm1Negative = vm1.Negative;
        Vm2Negative = vm2.Negative;
    };
    bool am1Negative, am2Negative, bm1Negative, bm2Negative;
    evaluate(A, a1v, am1v, am2v, am1Negative, am2Negative);
    if (square) {
        b1v = a1v;
        bm1v = am1v;
        bm2v = am2v;
        bm1Negative = am1Negative;
        bm2Negative = am2Negative;
    } else {
        evaluate(B, b1v, bm1v, bm2v, bm1Negative, bm2Negative);
    }

    // r0 = W(0) into R[0..2k), r4 = W(inf) into R[4k..2N), zeros between.
    MulBalanced(R, A, B, k, deeper);
    std::fill(R + 2 * k, R + 4 * k, 0);
    MulBalanced(R + 4 * k, A + 2 * k, B + 2 * k, h, deeper);
    MulBalanced(w1, a1v, b1v, m, deeper);
    MulBalanced(wm1, am1v, bm1v, m, deeper);
    MulBalanced(wm2, am2v, bm2v, m, deeper);
    const uint64_t* r0 = R;
    const uint64_t* r4 = R + 4 * k;

    // Bodrato's sequence, on signed values of l words:
    // r3 = (W(-2) - W(1)) / 3; r1 = (W(1) - W(-1)) / 2; r2 = W(-1) - r0;
    // r3 = (r2 - r3) / 2 + 2 r4; r2 = r2 + r1 - r4; r1 = r1 - r3.
    TSigned r3{wm2, am2Negative != bm2Negative};
    AddSigned(r3, r3, w1, l, true, l);
    DivideExactlyBy3(r3.Words, l);
    TSigned r1{w1, false};
    AddSigned(r1, r1, wm1, l, am1Negative == bm1Negative, l);
    ShiftWordsRight(r1.Words, r1.Words, l, 1);
    TSigned r2{wm1, am1Negative != bm1Negative};
    AddSigned(r2, r2, r0, 2 * k, true, l);
    // r3 := r2 - r3, halved, plus 2 r4.
    r3.Negative = !r3.Negative;
    AddSigned(r3, r3, r2.Words, l, r2.Negative, l);
    ShiftWordsRight(r3.Words, r3.Words, l, 1);
    AddSigned(r3, r3, r4, 2 * h, false, l);
    AddSigned(r3, r3, r4, 2 * h, false, l);
    AddSigned(r2, r2, r1.Words, l, r1.Negative, l);
    AddSigned(r2, r2, r4, 2 * h, true, l);
    AddSigned(r1, r1, r3.Words, l, !r3.Negative, l);

    // R += r1 x + r2 x^2 + r3 x^3; each coefficient is non-negative and the
    // sum fits 2N words, so the words of a coefficient beyond R's end are 0.
    const size_t total = 2 * N;
    AddInto(R + k, total - k, r1.Words, std::min(l, total - k));
    AddInto(R + 2 * k, total - 2 * k, r2.Words, std::min(l, total - 2 * k));
    AddInto(R + 3 * k, total - 3 * k, r3.Words, std::min(l, total - 3 * k));
}
