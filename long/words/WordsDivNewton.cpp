#include "words/WordsDivNewton.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "words/Words.h"
#include "words/WordsDiv.h"
#include "words/WordsDivRecursive.h"
#include "words/WordsMul.h"

namespace {

using TWords = std::vector<uint64_t>;

// Divisor words up to which ReciprocalWords divides 2^(128 N) - 1 by D
// directly instead of taking a Newton step.
constexpr size_t ReciprocalBase = 64;

// X[0..N+1) := floor((2^(128 N) - 1) / D) by one long division.
void ReciprocalByDivision(uint64_t* X, const uint64_t* D, size_t N) {
    TWords ones(2 * N, ~uint64_t{0}), r(N), scratch(DivRemScratch(2 * N, N));
    DivRemWords(X, r.data(), ones.data(), 2 * N, D, N, scratch.data());
}

// One block of N quotient words: U[0..2N) (top half below D) by D with
// the reciprocal V = 2^(64 N) + V[0..N). The estimate floor(U_hi V / 2^(64
// N)) = U_hi + floor(U_hi V[0..N) / 2^(64 N)) is never above the quotient
// (D V < 2^(128 N)) and at most a few units below it, which the loop on
// the remainder adds back. Scratch holds 2 N words.
void DivBlock(uint64_t* Q, uint64_t* U, const uint64_t* D, const uint64_t* V, size_t N,
              uint64_t* Scratch) {
    uint64_t* p = Scratch;  // 2 N words
    uint64_t* q = Q;
    uint64_t* hi = U + N;
    MulWords(p, hi, N, V, N);
    const uint64_t carry = AddWords(q, hi, p + N, N);
    assert(carry == 0);  // the estimate is below the quotient, below 2^(64 N)
    (void)carry;
    MulWords(p, q, N, D, N);
    // The remainder is below a few D, so its low N + 1 words hold it whole.
    SubtractWords(U, U, p, N + 1);
    while (U[N] != 0 || CompareWords(U, D, N) >= 0) {
        U[N] -= SubtractWords(U, U, D, N);
        for (size_t i = 0; i < N && ++q[i] == 0; ++i) {
        }
    }
    std::fill(U + N, U + 2 * N, 0);
}

}  // namespace

// Brent and Zimmermann's ApproximateReciprocal: the reciprocal Xh of D's top
// h words, then one Newton step X = Xh 2^(64 l) + Xh (2^(64 (N+h)) - D Xh)
// / 2^(64 (2h - l)), truncated, which keeps D X < 2^(128 N) <= D (X + 2).
void ReciprocalWords(uint64_t* X, const uint64_t* D, size_t N) {
    if (N <= ReciprocalBase) {
        ReciprocalByDivision(X, D, N);
        return;
    }
    const size_t l = (N - 1) / 2;
    const size_t h = N - l;
    TWords xh(h + 1);
    ReciprocalWords(xh.data(), D + l, h);

    // T := D Xh, brought below 2^(64 (N+h)) by lowering Xh.
    TWords t(N + h + 1);
    MulWords(t.data(), D, N, xh.data(), h + 1);
    while (t[N + h] != 0) {
        t[N + h] -= SubtractWordsUnequal(t.data(), t.data(), N + h, D, N);
        for (size_t i = 0; i <= h && xh[i]-- == 0; ++i) {
        }
    }
    // T := 2^(64 (N+h)) - T, which is below 2 D: N + 1 words.
    SubtractWords(t.data(), TWords(N + h, 0).data(), t.data(), N + h);
    assert(std::all_of(t.begin() + static_cast<ptrdiff_t>(N + 1), t.end(),
                       [](uint64_t w) { return w == 0; }));

    // U := floor(T / 2^(64 l)) Xh, (h + 1)^2 words; X := Xh 2^(64 l) + U /
    // 2^(64 (2h - l)).
    TWords u(2 * h + 2);
    MulWords(u.data(), t.data() + l, h + 1, xh.data(), h + 1);
    std::copy(u.begin() + static_cast<ptrdiff_t>(2 * h - l),
              u.begin() + static_cast<ptrdiff_t>(2 * h), X);
    std::copy(xh.begin(), xh.end(), X + l);
    AddWordsUnequal(X + l, X + l, h + 1, u.data() + 2 * h, 2);
}

TReciprocalDivisor::TReciprocalDivisor(const uint64_t* D, size_t N)
    : Shift(static_cast<unsigned>(std::countl_zero(D[N - 1]))), Words(N), Inverse(N + 1) {
    ShiftWordsLeft(Words.data(), D, N, Shift);
    ReciprocalWords(Inverse.data(), Words.data(), N);
    DInv = TwoWordReciprocal(Words[N - 1], Words[N - 2]);
}

size_t DivRemByReciprocalScratch(size_t N) { return 4 * N + 2; }

// The blocks are taken from the top, the first one what is left over, as
// in DivRemWords.
void DivRemByReciprocal(uint64_t* Q, uint64_t* U, size_t M, const TReciprocalDivisor& D,
                        uint64_t* Scratch) {
    const size_t n = D.Words.size();
    const uint64_t* d = D.Words.data();
    uint64_t* q = Q != nullptr ? Q : Scratch + 3 * n;  // a block's quotient when none is kept
    size_t position = M - ((M - 1) % n + 1);
    uint64_t* top = Q != nullptr ? Q + position : q;
    if (M - position < n) {
        const uint64_t qHigh =
            DivRemRecursive(top, U + position, M - position, d, n, D.DInv, Scratch);
        assert(qHigh == 0);  // U's top words are below D
        (void)qHigh;
    } else {
        DivBlock(top, U + position, d, D.Inverse.data(), n, Scratch);
    }
    while (position > 0) {
        position -= n;
        DivBlock(Q != nullptr ? Q + position : q, U + position, d, D.Inverse.data(), n, Scratch);
    }
}

void DivRemPrepared(uint64_t* Q, uint64_t* R, const uint64_t* A, size_t AN,
                    const TReciprocalDivisor& D) {
    const size_t n = D.Words.size();
    TWords u(AN + 1), scratch(DivRemByReciprocalScratch(n));
    u[AN] = ShiftWordsLeft(u.data(), A, AN, D.Shift);
    DivRemByReciprocal(Q, u.data(), AN + 1 - n, D, scratch.data());
    ShiftWordsRight(R, u.data(), n, D.Shift);
}
