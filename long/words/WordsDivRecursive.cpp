#include "words/WordsDivRecursive.h"

#include <cassert>
#include <vector>

#include "words/Words.h"
#include "words/WordsDiv.h"
#include "words/WordsDivSteps.h"
#include "words/WordsMul.h"

namespace {

// X[0..N) += C (0 or 1); returns the carry out.
uint64_t Increment(uint64_t* X, size_t N, uint64_t C) {
    for (size_t i = 0; C != 0 && i < N; ++i) C = ++X[i] == 0;
    return C;
}

}  // namespace

// Measured on the benchmark machine (AMD EPYC at 2.1 GHz, GCC 12 -O3) with
// the BM_DivRemWords rows of bench/bench_long.cpp, least CPU time of three
// repetitions: one level of recursion over this threshold tied algorithm D
// at 80 and 120 quotient words and beat it by 4 to 16 % from 160 words up.
const size_t DivRecursiveThreshold = 150;

// With k = M / 2 and B = B1 2^(64 k) + B0: the high M - k quotient words come
// from dividing A's top words by B1, corrected by subtracting their product
// with B0 (adding B back while the remainder is negative, at most twice for a
// normalised B); the low k words likewise from what is left. A divisor
// longer than the quotient is first cut to its top M words, as the halves
// are, so that the leaves divide by about M words rather than BN: the
// leaves' schoolbook would otherwise cost M (BN - M) word products.
uint64_t DivRemRecursive(uint64_t* Q, uint64_t* A, size_t M, const uint64_t* B, size_t BN,
                         uint64_t DInv, uint64_t* Scratch) {
    uint64_t* top = A + M;
    uint64_t qHigh = 0;
    if (CompareWords(top, B, BN) >= 0) {
        SubtractWords(top, top, B, BN);
        qHigh = 1;
    }
    assert(M >= 1 && M <= BN && BN >= 2);
    if (M < DivRecursiveThreshold) {
        DivRemNormalised(Q, A, BN + M, B, BN, DInv);
        return qHigh;
    }
    if (M < BN) {
        // B = B1 2^(64 k) + B0 with B1 of M words: A[k..BN+M) by B1, then
        // A[0..BN) -= Q B0. Allocated: the product is longer than Scratch.
        const size_t k = BN - M;
        int64_t qTop = static_cast<int64_t>(DivRemRecursive(Q, A + k, M, B + k, M, DInv, Scratch));
        std::vector<uint64_t> t(BN + 1);
        MulWords(t.data(), Q, M, B, k);
        size_t tn = BN;
        if (qTop != 0) {
            t[BN] = AddWords(t.data() + M, t.data() + M, B, k);
            tn = BN + 1;
        }
        uint64_t borrow = SubtractAt(A, BN, t.data(), tn);
        while (borrow != 0) {
            qTop -= static_cast<int64_t>(Decrement(Q, M));
            borrow -= AddWords(A, A, B, BN);
        }
        assert(qTop == 0);  // A's top words were below B: the quotient fits M words
        (void)qTop;
        return qHigh;
    }
    const size_t k = M / 2;
    const uint64_t* b0 = B;
    const uint64_t* b1 = B + k;
    const size_t b1n = BN - k;
    uint64_t* t = Scratch;  // a product of at most M + 1 words

    // High part: A[2k..BN+M) by B1 gives Q[k..M) and a remainder in
    // A[2k..BN+k); then A[0..BN+k) -= Q1 B0 2^(64 k).
    int64_t qTop =
        static_cast<int64_t>(DivRemRecursive(Q + k, A + 2 * k, M - k, b1, b1n, DInv, Scratch));
    MulWords(t, Q + k, M - k, b0, k);
    size_t tn = M;
    if (qTop != 0) {
        t[M] = AddWords(t + M - k, t + M - k, b0, k);
        tn = M + 1;
    }
    uint64_t borrow = SubtractAt(A + k, BN, t, tn);
    while (borrow != 0) {
        qTop -= static_cast<int64_t>(Decrement(Q + k, M - k));
        borrow -= AddWords(A + k, A + k, B, BN);
    }

    // Low part: A[k..BN+k) by B1 gives Q[0..k) and a remainder in A[k..BN);
    // then A[0..BN) -= Q0 B0.
    const uint64_t q0Top = DivRemRecursive(Q, A + k, k, b1, b1n, DInv, Scratch);
    qTop += static_cast<int64_t>(Increment(Q + k, M - k, q0Top));
    MulWords(t, Q, k, b0, k);
    tn = 2 * k;
    if (q0Top != 0) {
        t[2 * k] = AddWords(t + k, t + k, b0, k);
        tn = 2 * k + 1;
    }
    borrow = SubtractAt(A, BN, t, tn);
    while (borrow != 0) {
        qTop -= static_cast<int64_t>(Decrement(Q, M));
        borrow -= AddWords(A, A, B, BN);
    }
    assert(qTop == 0);  // A's top words were below B: the quotient fits M words
    (void)qTop;
    return qHigh;
}
