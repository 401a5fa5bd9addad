// One level of the Karatsuba product over words.
#include <algorithm>

#include "words/Words.h"
#include "words/WordsCarryRun.h"
#include "words/WordsMulAlgorithms.h"

namespace {

// D[0..High) := |X0 - X1| for X0 = X[0..Low), X1 = X[Low..Low+High),
// High >= Low; returns whether X0 < X1.
bool HalfDifference(uint64_t* D, const uint64_t* X, size_t Low, size_t High) {
    const uint64_t* x0 = X;
    const uint64_t* x1 = X + Low;
    const bool x0Smaller = (High > Low && x1[High - 1] != 0) || CompareWords(x0, x1, Low) < 0;
    if (x0Smaller) {
        SubRunUnequal(D, x1, High, x0, Low);
    } else {
        SubRun(D, x0, x1, Low);
        if (High > Low) D[High - 1] = 0;  // x1's top word was zero
    }
    return x0Smaller;
}

// Adds Value (any word) into R[From..Length), the carry walked up and
// dropped at the top.
void AddWordAt(uint64_t* R, size_t From, size_t Length, uint64_t Value) {
    for (size_t i = From; Value != 0 && i < Length; ++i) {
        R[i] += Value;
        Value = R[i] < Value;
    }
}

// Subtracts Value from R[From..Length), the borrow walked up and dropped
// at the top.
void SubtractWordAt(uint64_t* R, size_t From, size_t Length, uint64_t Value) {
    for (size_t i = From; Value != 0 && i < Length; ++i) {
        const uint64_t r = R[i];
        R[i] = r - Value;
        Value = r < Value;
    }
}

}  // namespace

// The middle term is A0 B0 + A1 B1 - (A0 - A1)(B0 - B1), the differences
// taken as magnitudes with their signs noted. Scratch: 6 High + 2 words here,
// the rest for the smaller products.
void MulKaratsuba(uint64_t* R, const uint64_t* A, const uint64_t* B, size_t N, uint64_t* S) {
    const size_t low = N / 2;
    const size_t high = N - low;  // high >= low
    uint64_t* da = S;
    uint64_t* db = S + high;
    uint64_t* mid = S + 2 * high;  // 2 high words
    uint64_t* sum = S + 4 * high;  // 2 high + 2 words
    uint64_t* deeper = S + 6 * high + 2;

    const bool square = A == B;
    const bool negA = HalfDifference(da, A, low, high);
    const bool negB = square ? negA : HalfDifference(db, B, low, high);
    if (square) db = da;

    MulBalanced(R, A, B, low, deeper);                         // z0 -> R[0..2 low)
    MulBalanced(R + 2 * low, A + low, B + low, high, deeper);  // z2 -> R[2 low..2N)
    MulBalanced(mid, da, db, high, deeper);                    // |A0-A1| |B0-B1|
    const bool addMid = negA != negB;

    if (low == high) {
        // With z0 = L0 + H0 x^h and z2 = L2 + H2 x^h in R = [L0 H0 L2 H2],
        // the middle words are T + L0 and T + H2 for T = H0 + L2, each
        // plus or minus its half of mid: T once, then both halves in one
        // pass each, the carries of T, of the two sums and of mid added in
        // last (modulo x^4h; the total fits).
        const size_t h = low;
        const uint64_t carryT = AddRun(R + 2 * h, R + h, R + 2 * h, h);
        uint64_t carryLow = 0, carryHigh = 0, carryMid = 0;
        AddRunPlusMinus(R + h, R + 2 * h, R, mid, h, !addMid, carryLow, carryMid);
        AddRunPlusMinus(R + 2 * h, R + 2 * h, R + 3 * h, mid + h, h, !addMid, carryHigh, carryMid);
        AddWordAt(R, 2 * h, 4 * h, carryT + carryLow);
        AddWordAt(R, 3 * h, 4 * h, carryT + carryHigh);
        if (addMid) {
            AddWordAt(R, 3 * h, 4 * h, carryMid);
        } else {
            SubtractWordAt(R, 3 * h, 4 * h, carryMid);
        }
        return;
    }

    // sum := z0 + z2 (2 high + 1 words), then +- mid.
    sum[2 * high] = AddRunUnequal(sum, R + 2 * low, 2 * high, R, 2 * low);
    if (addMid) {
        sum[2 * high] += AddRun(sum, sum, mid, 2 * high);
    } else {
        sum[2 * high] -= SubRun(sum, sum, mid, 2 * high);
    }
    // R[low..] += sum; the total fits 2N words, so the carry dies inside.
    const size_t span = 2 * N - low;
    const size_t sumLength = std::min(2 * high + 1, span);
    uint64_t carry = AddRun(R + low, R + low, sum, sumLength);
    for (size_t i = low + sumLength; carry != 0 && i < 2 * N; ++i) {
        R[i] += carry;
        carry = R[i] < carry;
    }
}
