// gcd, lcm, extended Euclid, coprimality, modular inverse and key sets. The
// Euclidean steps run as loops, so no input size can exhaust a thread's
// stack; they produce the same remainder and quotient sequences, and so the
// same results, as the textbook recursions (Knuth, TAOCP vol. 2, 4.5.2).
// Products go through ExactProduct: at these sizes (Euclid's short
// quotients, two key primes) the transform's fixed cost would dominate.
#include <optional>
#include <stdexcept>
#include <utility>

#include "ExactProduct.h"
#include "Prime.h"

// Euclid's algorithm: (x, y) -> (y, x mod y) until y is zero. Modulus keeps
// the dividend's sign, so a negative input can give a negative gcd.
TLongInteger GreatestCommonDivisor(const TLongInteger& A, const TLongInteger& B) {
    TLongInteger x(A);
    TLongInteger y(B);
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
