// gcd, lcm, extended Euclid, coprimality, modular inverse and key sets. The
// Euclidean steps run as loops, so no input size can exhaust a thread's
// stack; they produce the same remainder and quotient sequences, and so the
// same results, as the textbook recursions (Knuth, TAOCP vol. 2, 4.5.2).
// With non-negative operands and a non-zero second one the gcd runs on
// words by Lehmer's method (words/WordsGcd.h), and extended Euclid finishes
// on single words once both remainders fit one; both give exactly what the
// loops over TLongInteger give.
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>

#include "ExactProduct.h"
#include "Prime.h"
#include "words/WordsGcd.h"

namespace {

// gcd(X, Y) on words when X and Y are non-negative and Y is not zero (then
// every remainder of Euclid's loop is non-negative, and its last non-zero
// one is the gcd itself); no value otherwise. X and Y are working copies.
std::optional<TLongInteger> WordGcd(const TLongInteger& X, const TLongInteger& Y) {
    if (!X.Symb() || Y.IsZero() || !Y.Symb()) return std::nullopt;
    const auto a = X.Words();
    const auto b = Y.Words();
    TLongInteger g;
    g.FromWords(GcdWords(a.data(), a.size(), b.data(), b.size()));
    return g;
}

TLongInteger Signed(uint64_t Magnitude, bool NonNegative) {
    TLongInteger v;
    v.FromWords(std::span<const uint64_t>(&Magnitude, 1), NonNegative);
    return v;
}

}  // namespace

// Euclid's algorithm: (x, y) -> (y, x mod y) until y is zero. Modulus keeps
// the dividend's sign, so a negative input can give a negative gcd.
TLongInteger GreatestCommonDivisor(const TLongInteger& A, const TLongInteger& B) {
    TLongInteger x(A);
    TLongInteger y(B);
    if (std::optional<TLongInteger> g = WordGcd(x, y)) return std::move(*g);
    while (!y.IsZero()) {
        x.Modulus(y);
        std::swap(x, y);
    }
    return x;
}

// A * B / gcd(A, B). The gcd is zero only when A and B both are, and then
// the product is zero too, which Divide passes as zero; the guard is kept
// so that a zero divisor can never escape as an error.
TLongInteger LeastCommonMultiple(const TLongInteger& A, const TLongInteger& B) {
    TLongInteger g = GreatestCommonDivisor(A, B);
    TLongInteger r = ExactProduct(A, B);
    try {
        r.Divide(g);
    } catch (const EZeroError&) {
        r.Zero();
    }
    return r;
}

// Extended Euclid, iterative form (Knuth, TAOCP vol. 2, 4.5.2, algorithm X).
// Invariant: A*x0 + B*y0 = a and A*x1 + B*y1 = b. Each step takes the
// truncated quotient q = a / b, moves (a, b) to (b, a mod b) and the rows to
// (row1, row0 - q*row1): the same coefficients as back-substitution through
// the recursion, which ends with x = 1, y = 0 at b = 0.
TLongInteger ExtendedEuclid(const TLongInteger& A, const TLongInteger& B, TLongInteger& X,
                            TLongInteger& Y) {
    TLongInteger a(A);
    TLongInteger b(B);
    TLongInteger x0(int32_t{1});
    TLongInteger y0;
    TLongInteger x1;
    TLongInteger y1(int32_t{1});
    TLongInteger q;
    while (!b.IsZero()) {
        if (a.Symb() && b.Symb() && a.Words().size() == 1 && b.Words().size() == 1) {
            // The rest of the steps on single words, their row operations
            // gathered in one matrix U (each step multiplies it by
            // [[0, 1], [1, -q]]) whose first row is applied at the end. Its
            // entries alternate in sign: u00 and u11 have the sign (-1)^k
            // after k steps, u01 and u10 the other; their magnitudes stay
            // below the larger operand, so they fit a word.
            uint64_t av = a.Words()[0], bv = b.Words()[0];
            uint64_t u00 = 1, u01 = 0, u10 = 0, u11 = 1;
            bool even = true;
            while (bv != 0) {
                const uint64_t qv = av / bv;
                const uint64_t r = av % bv;
                av = bv;
                bv = r;
                const uint64_t n0 = u00 + qv * u10, n1 = u01 + qv * u11;
                u00 = u10;
                u01 = u11;
                u10 = n0;
                u11 = n1;
                even = !even;
            }
            a = Signed(av, true);
            const TLongInteger f0 = Signed(u00, even), f1 = Signed(u01, !even);
            TLongInteger x = ExactProduct(x0, f0), y = ExactProduct(y0, f0);
            x.Add(ExactProduct(x1, f1));
            y.Add(ExactProduct(y1, f1));
            x0 = std::move(x);
            y0 = std::move(y);
            break;
        }
        q.CopyVal(a).Divide(b);
        a.Modulus(b);
        std::swap(a, b);
        x0.Subtract(ExactProduct(x1, q));
        std::swap(x0, x1);
        y0.Subtract(ExactProduct(y1, q));
        std::swap(y0, y1);
    }
    X = std::move(x0);
    Y = std::move(y0);
    return a;
}

// Euclid's loop on copies; the last non-zero remainder is the gcd, and
// Equal compares magnitudes, so a gcd of -1 also counts as coprime. The
// remainder by a zero B raises EZeroError for a non-zero A: not coprime.
bool IsCoprime(const TLongInteger& A, const TLongInteger& B) {
    TLongInteger x(A);
    TLongInteger y(B);
    TLongInteger r;
    const TLongInteger one(int32_t{1});
    if (std::optional<TLongInteger> g = WordGcd(x, y)) return g->Equal(one);
    try {
        for (;;) {
            r.CopyVal(x).Modulus(y);
            if (r.IsZero()) break;
            std::swap(x, y);
            std::swap(y, r);
        }
    } catch (const EZeroError&) {
        return false;
    }
    return y.Equal(one);
}

// x from ExtendedEuclid(A, M), brought into [0, M) by (x mod M + M) mod M
// when g is 1. A g of -1 (possible only with a negative A or M) means
// A*x = -1 (mod M), so -x is the inverse then.
std::optional<TLongInteger> ModularInverse(const TLongInteger& A, const TLongInteger& M) {
    TLongInteger x;
    TLongInteger y;
    TLongInteger g = ExtendedEuclid(A, M, x, y);
    if (g.Digit() != 1 || !g.GetValue(0)) return std::nullopt;
    TLongInteger result;
    if (g.Symb()) {
        result = std::move(x);
    } else {
        result.Subtract(x);
    }
    result.Modulus(M).Add(M).Modulus(M);
    return result;
}

// N = P1 * P2, L = lcm(P1 - 1, P2 - 1); E from E0 by halving (ShiftR) while
// not below L, then counting up while not coprime to L; D = E^-1 mod L.
// Everything is worked out on locals first, so the outputs change together
// and may be the same objects as the inputs. A non-positive L would never
// let the halving end: refused before anything changes.
void CalculateKeys(const TLongInteger& P1, const TLongInteger& P2, const TLongInteger& E0,
                   TLongInteger& E, TLongInteger& D, TLongInteger& N) {
    const TLongInteger one(int32_t{1});
    TLongInteger a(P1);
    a.Subtract(one);
    TLongInteger b(P2);
    b.Subtract(one);
    TLongInteger l = LeastCommonMultiple(a, b);
    if (!l.GreaterThan(TLongInteger())) {
        throw std::invalid_argument("CalculateKeys: lcm(P1 - 1, P2 - 1) must be positive");
    }
    TLongInteger n = ExactProduct(P1, P2);
    TLongInteger e(E0);
    while (!e.LessThan(l)) e.ShiftR(1);
    while (!IsCoprime(e, l)) e.Add(one);
    std::optional<TLongInteger> d = ModularInverse(e, l);
    N = std::move(n);
    E = std::move(e);
    if (d) {
        D = std::move(*d);
    } else {
        D.Zero();
    }
}
