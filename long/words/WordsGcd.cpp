#include "words/WordsGcd.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "words/Words.h"
#include "words/WordsDiv.h"
#include "words/WordsMul.h"

namespace {

using TWords = std::vector<uint64_t>;

void Trim(TWords& W) {
    while (W.size() > 1 && W.back() == 0) W.pop_back();
}

bool Less(const TWords& A, const TWords& B) {
    if (A.size() != B.size()) return A.size() < B.size();
    return CompareWords(A.data(), B.data(), A.size()) < 0;
}

// N / D for D > 0; most of Euclid's quotients are small, so a few
// subtractions first, before the processor's division.
inline uint64_t Quotient(uint64_t N, uint64_t D) {
    if (N < D) return 0;
    N -= D;
    for (uint64_t q = 1; q < 4; ++q) {
        if (N < D) return q;
        N -= D;
    }
    return 4 + N / D;
}

// Bits [Shift, Shift + 61) of W[0..N).
uint64_t Top61(const TWords& W, size_t Shift) {
    const size_t word = Shift / 64;
    const unsigned bit = static_cast<unsigned>(Shift % 64);
    uint64_t v = W[word] >> bit;
    if (bit != 0 && word + 1 < W.size()) v |= W[word + 1] << (64 - bit);
    return v & ((uint64_t{1} << 61) - 1);
}

// Out := X A + Y B for A, B of N words (X, Y of opposite signs, the result
// known to be non-negative and below 2^(64 N)).
void Combine(TWords& Out, const TWords& A, const TWords& B, int64_t X, int64_t Y) {
    const size_t n = A.size();
    Out.resize(n);
    const TWords& plus = X >= 0 ? A : B;
    const TWords& minus = X >= 0 ? B : A;
    const uint64_t p = static_cast<uint64_t>(X >= 0 ? X : Y);
    const int64_t m = X >= 0 ? Y : X;
    const uint64_t mm = m >= 0 ? static_cast<uint64_t>(m) : 0 - static_cast<uint64_t>(m);
    MulWordRow(Out.data(), plus.data(), n, p);  // the top word is dropped: the result fits
    if (m >= 0) {
        AddMulWordRow(Out.data(), minus.data(), n, mm);
    } else {
        SubMulWordRow(Out.data(), minus.data(), n, mm);
    }
    Trim(Out);
}

}  // namespace

std::vector<uint64_t> GcdWords(const uint64_t* A, size_t AN, const uint64_t* B, size_t BN) {
    TWords a(A, A + AN), b(B, B + BN);
    Trim(a);
    Trim(b);
    if (Less(a, b)) std::swap(a, b);
    TWords t, u, scratch;
    // Invariant: a >= b.
    while (b.size() > 1) {
        const size_t shift = static_cast<size_t>(BitLengthOfWords(a.data(), a.size())) - 61;
        b.resize(a.size(), 0);
        int64_t ah = static_cast<int64_t>(Top61(a, shift));
        int64_t bh = static_cast<int64_t>(Top61(b, shift));
        int64_t x0 = 1, y0 = 0, x1 = 0, y1 = 1;
        // Steps whose quotient the leading bits fix: the same for both
        // extremes of the true ratio (Knuth's test).
        // The bounds keep every sum below 2^62; a sum out of range ends the
        // steps early, which costs speed, never correctness.
        while (bh + x1 > 0 && bh + y1 > 0 && ah + x0 >= 0 && ah + y0 >= 0) {
            const int64_t q = static_cast<int64_t>(
                Quotient(static_cast<uint64_t>(ah + x0), static_cast<uint64_t>(bh + x1)));
            if (q != static_cast<int64_t>(Quotient(static_cast<uint64_t>(ah + y0),
                                                   static_cast<uint64_t>(bh + y1)))) {
                break;
            }
            int64_t s = x0 - q * x1;
            x0 = x1;
            x1 = s;
            s = y0 - q * y1;
            y0 = y1;
            y1 = s;
            s = ah - q * bh;
            ah = bh;
            bh = s;
        }
        if (y0 == 0) {
            // No step was certain: one full division step.
            Trim(b);
            t.assign(b.size(), 0);
            scratch.resize(DivRemScratch(a.size(), b.size()));
            DivRemWords(nullptr, t.data(), a.data(), a.size(), b.data(), b.size(), scratch.data());
            Trim(t);
            std::swap(a, b);
            std::swap(b, t);
        } else {
            Combine(t, a, b, x0, y0);
            Combine(u, a, b, x1, y1);
            std::swap(a, t);
            std::swap(b, u);
        }
    }
    if (b[0] == 0) return a;
    uint64_t x = b[0];
    uint64_t y = DivRemWord(nullptr, a.data(), a.size(), TWordDivisor(x));
    while (y != 0) {
        const uint64_t r = x % y;
        x = y;
        y = r;
    }
    return TWords{x};
}
