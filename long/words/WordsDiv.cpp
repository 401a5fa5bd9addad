#include "words/WordsDiv.h"

#include <bit>
#include <cstring>

#include "words/Words.h"
#include "words/WordsMul.h"

namespace {

using u128 = TDoubleWord;

inline void MulWide(uint64_t A, uint64_t B, uint64_t& High, uint64_t& Low) {
    const u128 t = static_cast<u128>(A) * B;
    High = static_cast<uint64_t>(t >> 64);
    Low = static_cast<uint64_t>(t);
}

// Quotient of N2:N1:N0 by D1:D0 (normalised) with N2:N1 < D1:D0; the
// remainder goes to R1:R0 (Moller-Granlund, algorithm 5).
inline uint64_t DivThreeByTwo(uint64_t N2, uint64_t N1, uint64_t N0, uint64_t D1, uint64_t D0,
                              uint64_t DInv, uint64_t& R1, uint64_t& R0) {
    u128 q = static_cast<u128>(N2) * DInv;
    q += (static_cast<u128>(N2) << 64) | N1;
    uint64_t q1 = static_cast<uint64_t>(q >> 64);
    const uint64_t q0 = static_cast<uint64_t>(q);
    uint64_t r1 = N1 - D1 * q1;
    u128 r = (static_cast<u128>(r1) << 64) | N0;
    const u128 d = (static_cast<u128>(D1) << 64) | D0;
    r -= d;
    r -= static_cast<u128>(D0) * q1;
    ++q1;
    r1 = static_cast<uint64_t>(r >> 64);
    if (r1 >= q0) {
        --q1;
        r += d;
    }
    if (r >= d) {
        ++q1;
        r -= d;
    }
    R1 = static_cast<uint64_t>(r >> 64);
    R0 = static_cast<uint64_t>(r);
    return q1;
}

}  // namespace

uint64_t WordReciprocal(uint64_t D) {
    // (2^128 - 1) div D - 2^64 = (~D : ~0) div D, which fits one word.
    const u128 n = (static_cast<u128>(~D) << 64) | ~uint64_t{0};
    return static_cast<uint64_t>(n / D);
}

uint64_t TwoWordReciprocal(uint64_t D1, uint64_t D0) {
    uint64_t v = WordReciprocal(D1);
    uint64_t p = D1 * v;
    p += D0;
    if (p < D0) {
        --v;
        if (p >= D1) {
            --v;
            p -= D1;
        }
        p -= D1;
    }
    uint64_t t1, t0;
    MulWide(v, D0, t1, t0);
    p += t1;
    if (p < t1) {
        --v;
        if (p >= D1) {
            if (p > D1 || t0 >= D0) --v;
        }
    }
    return v;
}

TWordDivisor::TWordDivisor(uint64_t D)
    : Divisor(D),
      Shift(static_cast<unsigned>(std::countl_zero(D))),
      Normalised(D << Shift),
      Inverse(WordReciprocal(Normalised)) {}

uint64_t DivRemWord(uint64_t* Q, const uint64_t* A, size_t N, const TWordDivisor& D) {
    const unsigned s = D.Shift;
    uint64_t r = 0;
    if (s == 0) {
        for (size_t i = N; i-- > 0;) {
            const uint64_t q = DivTwoByOne(r, A[i], D.Normalised, D.Inverse, r);
            if (Q != nullptr) Q[i] = q;
        }
        return r;
    }
    // Divide A << s by D << s; the remainder comes out shifted by s. The
    // word shifted out at the top starts the remainder and is below D << s.
    r = A[N - 1] >> (64 - s);
    for (size_t i = N; i-- > 0;) {
        const uint64_t low = i > 0 ? A[i - 1] >> (64 - s) : 0;
        const uint64_t word = (A[i] << s) | low;
        const uint64_t q = DivTwoByOne(r, word, D.Normalised, D.Inverse, r);
        if (Q != nullptr) Q[i] = q;
    }
    return r >> s;
}

void DivRemNormalised(uint64_t* Q, uint64_t* U, size_t UN, const uint64_t* D, size_t DN,
                      uint64_t DInv) {
    const uint64_t d1 = D[DN - 1];
    const uint64_t d0 = D[DN - 2];
    // Invariant: U[j+1 .. j+DN] < D before step j, so the quotient word fits.
    for (size_t j = UN - DN; j-- > 0;) {
        uint64_t* u = U + j;
        const uint64_t n2 = u[DN];
        const uint64_t n1 = u[DN - 1];
        uint64_t q;
        if (n2 == d1 && n1 == d0) {
            // The estimate would overflow; the true quotient word is B - 1.
            q = ~uint64_t{0};
            SubMulWordRow(u, D, DN, q);
        } else {
            uint64_t r1, r0;
            q = DivThreeByTwo(n2, n1, u[DN - 2], d1, d0, DInv, r1, r0);
            // q is exact for the top three words; the rest may make it one
            // too large, which the add-back below repairs.
            uint64_t cy = SubMulWordRow(u, D, DN - 2, q);
            const uint64_t cy1 = r0 < cy;
            r0 -= cy;
            cy = r1 < cy1;
            r1 -= cy1;
            u[DN - 2] = r0;
            if (cy != 0) {
                r1 += d1 + AddWords(u, u, D, DN - 1);
                --q;
            }
            u[DN - 1] = r1;
        }
        u[DN] = 0;
        if (Q != nullptr) Q[j] = q;
    }
}
