// Plain models of the prime routines for the tests, each written step by
// step from the routine's description with GMP doing the arithmetic: the
// strong test with a fresh modular power per step, the entry-by-entry table
// walk, and the recursive Euclid steps.
#pragma once

#include <gmpxx.h>

#include <string>
#include <vector>

#include "GmpOracle.h"

// Comparisons of GMP values through their decimal text, so that a failure
// prints both numbers without GMP's stream operators.
inline std::string MpzText(const mpz_class& V) { return V.get_str(); }
#define EXPECT_MPZ_EQ(A, B) EXPECT_EQ(MpzText(mpz_class(A)), MpzText(mpz_class(B)))
#define ASSERT_MPZ_EQ(A, B) ASSERT_EQ(MpzText(mpz_class(A)), MpzText(mpz_class(B)))
#define EXPECT_MPZ_GE(A, B) EXPECT_TRUE(mpz_class(A) >= mpz_class(B)) << MpzText(mpz_class(A))
#define EXPECT_MPZ_GT(A, B) EXPECT_TRUE(mpz_class(A) > mpz_class(B)) << MpzText(mpz_class(A))
#define EXPECT_MPZ_LT(A, B) EXPECT_TRUE(mpz_class(A) < mpz_class(B)) << MpzText(mpz_class(A))

// The strong test as described: two-bit candidates pass, base 2 passes odd
// candidates, even candidates fail, then a^d, a^(2d), ... each raised
// afresh, compared with 1 (first power only) and n - 1. n >= 2, a >= 0.
inline bool PlainStrongTest(const mpz_class& A, const mpz_class& N) {
    if (mpz_sizeinbase(N.get_mpz_t(), 2) == 2) return true;
    if (A == 2 && mpz_odd_p(N.get_mpz_t())) return true;
    if (mpz_even_p(N.get_mpz_t())) return false;
    const mpz_class m = N - 1;
    mpz_class d = m >> 1;
    const mpz_class h = d;
    while (mpz_even_p(d.get_mpz_t())) d >>= 1;
    mpz_class x;
    mpz_powm(x.get_mpz_t(), A.get_mpz_t(), d.get_mpz_t(), N.get_mpz_t());
    if (x == 1 || x == m) return true;
    for (;;) {
        if (d == h) return false;
        d <<= 1;
        mpz_powm(x.get_mpz_t(), A.get_mpz_t(), d.get_mpz_t(), N.get_mpz_t());
        if (x == m) return true;
    }
}

// The walk 6R + 1, +4, +2, +4, ... with every candidate tested entry by
// entry: equal accepts, divisible rejects, failing the plain strong test
// rejects. Table entries are positive and the start is at least 5.
inline mpz_class PlainWalk(const mpz_class& R, const std::vector<mpz_class>& Table) {
    mpz_class c = R * 6 + 1;
    bool flag = false;
    for (;;) {
        bool accepted = true;
        for (const mpz_class& p : Table) {
            if (p == c) break;
            if (mpz_divisible_p(c.get_mpz_t(), p.get_mpz_t()) || !PlainStrongTest(p, c)) {
                accepted = false;
                break;
            }
        }
        if (accepted) return c;
        c += flag ? 2 : 4;
        flag = !flag;
    }
}

inline std::vector<mpz_class> FirstPrimesMpz(int Count) {
    std::vector<mpz_class> primes;
    mpz_class p = 2;
    for (int i = 0; i < Count; ++i) {
        primes.push_back(p);
        mpz_nextprime(p.get_mpz_t(), p.get_mpz_t());
    }
    return primes;
}

// Truncated quotient and dividend-signed remainder, as Divide and Modulus.
inline mpz_class TruncQuotient(const mpz_class& A, const mpz_class& B) {
    mpz_class q;
    mpz_tdiv_q(q.get_mpz_t(), A.get_mpz_t(), B.get_mpz_t());
    return q;
}
inline mpz_class TruncRemainder(const mpz_class& A, const mpz_class& B) {
    mpz_class r;
    mpz_tdiv_r(r.get_mpz_t(), A.get_mpz_t(), B.get_mpz_t());
    return r;
}

// The recursive Euclid steps: gcd(x, y) = x if y = 0, else gcd(y, x mod y).
inline mpz_class PlainGcd(const mpz_class& X, const mpz_class& Y) {
    return Y == 0 ? X : PlainGcd(Y, TruncRemainder(X, Y));
}

// The recursive extended step: at b = 0, x = 1, y = 0; otherwise the inner
// step on (b, a mod b) with the coefficients swapped, then y -= x * (a / b).
inline mpz_class PlainExtendedEuclid(const mpz_class& A, const mpz_class& B, mpz_class& X,
                                     mpz_class& Y) {
    if (B == 0) {
        X = 1;
        Y = 0;
        return A;
    }
    const mpz_class g = PlainExtendedEuclid(B, TruncRemainder(A, B), Y, X);
    Y -= X * TruncQuotient(A, B);
    return g;
}
