// One level of the Toom-3 or Toom-4 product over words.
#include <algorithm>
#include <cstring>

#include "words/Words.h"
#include "words/WordsCarryRun.h"
#include "words/WordsExactDivide.h"
#include "words/WordsMul.h"
#include "words/WordsMulAlgorithms.h"

namespace {

// X[0..N) += Y[0..YN) (YN <= N), the carry run up through X; the true sum
// must fit N words.
void AddInto(uint64_t* X, size_t N, const uint64_t* Y, size_t YN) {
    uint64_t carry = AddRun(X, X, Y, YN);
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
        AddRunUnequal(R.Words, X.Words, N, Y, YN);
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
        SubRunUnequal(R.Words, X.Words, N, Y, YN);
        R.Negative = X.Negative;
    } else {
        // X's words above YN are zero here.
        SubRun(R.Words, Y, X.Words, YN);
        std::fill(R.Words + YN, R.Words + N, 0);
        R.Negative = YNegative;
    }
}

// X[0..N) := X / D for an odd D that divides X.
void DivideExactly(uint64_t* X, size_t N, uint64_t D) {
    DivideExactWords(X, X, N, D, InverseMod2To64(D));
}

// T[0..N) := C Y[0..YN) (YN <= N, the product fits N words), a signed
// value of Y's sign.
TSigned Scaled(uint64_t* T, size_t N, const uint64_t* Y, size_t YN, uint64_t C, bool Negative) {
    T[YN] = MulWordRow(T, Y, YN, C);
    std::fill(T + YN + 1, T + N, 0);
    return TSigned{T, Negative};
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
        p[k] = AddRunUnequal(p, x0, k, x2, h);
        AddRunUnequal(V1, p, m, x1, k);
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
    DivideExactly(r3.Words, l, 3);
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

// A = a0 + a1 x + a2 x^2 + a3 x^3 with x = 2^(64 k), k = ceil(N / 4), a3 of
// h = N - 3k words; likewise B. The product's coefficients r0..r6 come from
// the values at 0, 1, -1, 2, -2, 1/2 (as 64 W(1/2)) and infinity: with
// E(t) = (W(t) + W(-t)) / 2 and O(t) = (W(t) - W(-t)) / 2t,
// r2 + r4 = E(1) - r0 - r6 and r2 + 4 r4 = (E(2) - r0 - 64 r6) / 4; from
// O1 = r1 + r3 + r5, O2 = r1 + 4 r3 + 16 r5 and H = (64 W(1/2) - 64 r0 -
// 16 r2 - 4 r4 - r6) / 2 = 16 r1 + 4 r3 + r5: r3 = (17 O1 - O2 - H) / 9 and
// r5 - r1 = (O2 - H) / 15. Every division is exact. Scratch: 10 m for the
// values, 12 m for five products and a term (m = k + 1), then the smaller
// products' scratch.
void MulToom4(uint64_t* R, const uint64_t* A, const uint64_t* B, size_t N, uint64_t* S) {
    const size_t k = (N + 3) / 4;
    const size_t h = N - 3 * k;
    const size_t m = k + 1;  // words of a value at 1, -1, 2, -2 or 1/2
    const size_t l = 2 * m;  // words of a product of two such values
    const bool square = A == B;

    // X(1), X(-1), X(2), X(-2) and 8 X(1/2) into V[0..5m), the signs of
    // X(-1) and X(-2) into the flags: with e = x0 + x2 and o = x1 + x3,
    // X(+-1) = e +- o; with e = x0 + 4 x2 and o = 2 x1 + 8 x3, X(+-2) = e +-
    // o; 8 X(1/2) = ((2 x0 + x1) 2 + x2) 2 + x3. Each fits m words (< 15 x).
    auto evaluate = [k, h, m](const uint64_t* X, uint64_t* V, bool& Vm1Negative,
                              bool& Vm2Negative) {
        const uint64_t* x0 = X;
        const uint64_t* x1 = X + k;
        const uint64_t* x2 = X + 2 * k;
        const uint64_t* x3 = X + 3 * k;
        uint64_t* v1 = V;
        uint64_t* vm1 = V + m;
        uint64_t* v2 = V + 2 * m;
        uint64_t* vm2 = V + 3 * m;
        uint64_t* vh = V + 4 * m;
        v2[k] = AddRunUnequal(v2, x0, k, x2, k);    // e, for now
        vm2[k] = AddRunUnequal(vm2, x1, k, x3, h);  // o, for now
        AddRun(v1, v2, vm2, m);
        TSigned sm1{vm1, false};
        AddSigned(sm1, TSigned{v2, false}, vm2, m, true, m);
        Vm1Negative = sm1.Negative;

        vh[k] = MulWordRow(vh, x2, k, 4);  // e, for now
        AddRunUnequal(vh, vh, m, x0, k);
        vm2[h] = MulWordRow(vm2, x3, h, 8);  // o, for now
        std::fill(vm2 + h + 1, vm2 + m, 0);
        v2[k] = MulWordRow(v2, x1, k, 2);
        AddRun(vm2, vm2, v2, m);
        AddRun(v2, vh, vm2, m);
        TSigned sm2{vm2, false};
        AddSigned(sm2, TSigned{vh, false}, vm2, m, true, m);
        Vm2Negative = sm2.Negative;

        vh[k] = MulWordRow(vh, x0, k, 2);
        AddRunUnequal(vh, vh, m, x1, k);
        ShiftWordsLeft(vh, vh, m, 1);
        AddRunUnequal(vh, vh, m, x2, k);
        ShiftWordsLeft(vh, vh, m, 1);
        AddRunUnequal(vh, vh, m, x3, h);
    };
    uint64_t* av = S;
    uint64_t* bv = S + 5 * m;
    uint64_t* w = S + 10 * m;  // W(1), W(-1), W(2), W(-2), 64 W(1/2)
    uint64_t* t = w + 5 * l;   // a term of l words
    uint64_t* deeper = t + l;
    bool am1Negative, am2Negative, bm1Negative, bm2Negative;
    evaluate(A, av, am1Negative, am2Negative);
    if (square) {
        bv = av;
        bm1Negative = am1Negative;
        bm2Negative = am2Negative;
    } else {
        evaluate(B, bv, bm1Negative, bm2Negative);
    }

    // r0 = W(0) into R[0..2k), r6 = W(inf) into R[6k..2N), zeros between.
    MulBalanced(R, A, B, k, deeper);
    std::fill(R + 2 * k, R + 6 * k, 0);
    MulBalanced(R + 6 * k, A + 3 * k, B + 3 * k, h, deeper);
    for (size_t i = 0; i < 5; ++i) MulBalanced(w + i * l, av + i * m, bv + i * m, m, deeper);
    const uint64_t* r0 = R;
    const uint64_t* r6 = R + 6 * k;

    TSigned s1{w, false};
    TSigned sm1{w + l, am1Negative != bm1Negative};
    TSigned s2{w + 2 * l, false};
    TSigned sm2{w + 3 * l, am2Negative != bm2Negative};
    TSigned sh{w + 4 * l, false};
    // sm1 := O1, s1 := E1; sm2 := O2, s2 := E2.
    AddSigned(sm1, s1, sm1.Words, l, !sm1.Negative, l);
    ShiftWordsRight(sm1.Words, sm1.Words, l, 1);
    AddSigned(s1, s1, sm1.Words, l, true, l);
    AddSigned(sm2, s2, sm2.Words, l, !sm2.Negative, l);
    ShiftWordsRight(sm2.Words, sm2.Words, l, 2);
    AddSigned(s2, s2, sm2.Words, l, true, l);
    AddSigned(s2, s2, sm2.Words, l, true, l);
    // s1 := r2 + r4, s2 := r2 + 4 r4, then s2 := r4 and s1 := r2.
    AddSigned(s1, s1, r0, 2 * k, true, l);
    AddSigned(s1, s1, r6, 2 * h, true, l);
    AddSigned(s2, s2, r0, 2 * k, true, l);
    const TSigned r6x64 = Scaled(t, l, r6, 2 * h, 64, false);
    AddSigned(s2, s2, r6x64.Words, l, true, l);
    ShiftWordsRight(s2.Words, s2.Words, l, 2);
    AddSigned(s2, s2, s1.Words, l, true, l);
    DivideExactly(s2.Words, l, 3);
    AddSigned(s1, s1, s2.Words, l, true, l);
    // sh := H. The coefficients r_i are below 2^(128 k + 2): l - 1 words.
    AddSigned(sh, sh, Scaled(t, l, r0, 2 * k, 64, false).Words, l, true, l);
    AddSigned(sh, sh, Scaled(t, l, s1.Words, l - 1, 16, false).Words, l, true, l);
    AddSigned(sh, sh, Scaled(t, l, s2.Words, l - 1, 4, false).Words, l, true, l);
    AddSigned(sh, sh, r6, 2 * h, true, l);
    ShiftWordsRight(sh.Words, sh.Words, l, 1);
    // t := r3; sm2 := r5 - r1; sm1 := r1 + r5, then sh := r5 and sm1 := r1.
    TSigned r3 = Scaled(t, l, sm1.Words, l - 1, 17, false);
    AddSigned(r3, r3, sm2.Words, l, true, l);
    AddSigned(r3, r3, sh.Words, l, true, l);
    DivideExactly(r3.Words, l, 9);
    AddSigned(sm2, sm2, sh.Words, l, true, l);
    DivideExactly(sm2.Words, l, 15);
    AddSigned(sm1, sm1, r3.Words, l, true, l);
    AddSigned(sh, sm1, sm2.Words, l, sm2.Negative, l);
    ShiftWordsRight(sh.Words, sh.Words, l, 1);
    AddSigned(sm1, sm1, sh.Words, l, true, l);

    // R += r1 x + r2 x^2 + r3 x^3 + r4 x^4 + r5 x^5; each coefficient is
    // non-negative and the sum fits 2N words.
    const size_t total = 2 * N;
    const uint64_t* middle[5] = {sm1.Words, s1.Words, r3.Words, s2.Words, sh.Words};
    for (size_t i = 1; i <= 5; ++i) {
        AddInto(R + i * k, total - i * k, middle[i - 1], std::min(l, total - i * k));
    }
}
