// Internal: arithmetic modulo one odd N of exactly W words (W small) in
// Montgomery form, R = 2^(64 W), on fixed arrays the compiler unrolls: the
// inner loops of rho and p - 1 on moduli of 65 to 192 bits, where the
// general ring's calls through its kernels cost more than the products. The
// same interface and the same Montgomery forms as TModRing, so a method
// written for one runs on the other with the very same values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "FactorRun.h"
#include "WordMath.h"

template <size_t W>
class TFixedModRing {
public:
    using TElem = std::array<uint64_t, W>;

    // N odd with exactly W words.
    explicit TFixedModRing(const TLongInteger& N) : FModulus(N) {
        const auto n = N.Words();
        for (size_t i = 0; i < W; ++i) FN[i] = n[i];
        FInv = 0 - InverseMod2To64(FN[0]);
        TLongInteger r2(int32_t{1});
        r2.ShiftL(static_cast<int32_t>(128 * W));
        r2.Modulus(N);
        FR2 = Load(r2);
        TElem one{};
        one[0] = 1;
        Mul(FOne, one, FR2);
    }

    static constexpr size_t Size() { return W; }
    const TLongInteger& Modulus() const { return FModulus; }
    TElem Zero() const { return TElem{}; }
    const TElem& One() const { return FOne; }
    TElem FromWord(uint64_t A) const {
        TElem a{};
        a[0] = W == 1 ? A % FN[0] : A;
        TElem r;
        Mul(r, a, FR2);
        return r;
    }

    // R := A B R^-1 mod N for A, B < N (R may be A or B): coarsely integrated
    // operand scanning (Koc, Acar and Kaliski, "Analyzing and comparing
    // Montgomery multiplication algorithms", IEEE Micro 16(3), 1996).
    void Mul(TElem& R, const TElem& A, const TElem& B) const {
        uint64_t t[W + 2] = {};
        for (size_t i = 0; i < W; ++i) {
            TFactorWide c = 0;
            for (size_t j = 0; j < W; ++j) {
                c += static_cast<TFactorWide>(A[j]) * B[i] + t[j];
                t[j] = static_cast<uint64_t>(c);
                c >>= 64;
            }
            c += t[W];
            t[W] = static_cast<uint64_t>(c);
            t[W + 1] = static_cast<uint64_t>(c >> 64);
            const uint64_t m = t[0] * FInv;
            c = static_cast<TFactorWide>(m) * FN[0] + t[0];
            c >>= 64;
            for (size_t j = 1; j < W; ++j) {
                c += static_cast<TFactorWide>(m) * FN[j] + t[j];
                t[j - 1] = static_cast<uint64_t>(c);
                c >>= 64;
            }
            c += t[W];
            t[W - 1] = static_cast<uint64_t>(c);
            t[W] = t[W + 1] + static_cast<uint64_t>(c >> 64);
        }
        // t < 2 N: one subtraction at most.
        SubtractNOnce(R, t, t[W]);
    }
    void Sqr(TElem& R, const TElem& A) const { Mul(R, A, A); }
    void Add(TElem& R, const TElem& A, const TElem& B) const {
        TElem s;
        uint64_t carry = 0;
        for (size_t j = 0; j < W; ++j) {
            const TFactorWide v = static_cast<TFactorWide>(A[j]) + B[j] + carry;
            s[j] = static_cast<uint64_t>(v);
            carry = static_cast<uint64_t>(v >> 64);
        }
        SubtractNOnce(R, s.data(), carry);
    }
    void Sub(TElem& R, const TElem& A, const TElem& B) const {
        TElem d;
        const uint64_t borrow = SubtractWords(d, A.data(), B.data());
        const uint64_t mask = 0 - borrow;
        uint64_t carry = 0;
        for (size_t j = 0; j < W; ++j) {
            const TFactorWide v = static_cast<TFactorWide>(d[j]) + (FN[j] & mask) + carry;
            R[j] = static_cast<uint64_t>(v);
            carry = static_cast<uint64_t>(v >> 64);
        }
    }
    // R := A^E for a word exponent E (left to right); R may be A.
    void PowWord(TElem& R, const TElem& A, uint64_t E) const {
        TElem x = FOne;
        const TElem a = A;
        for (int i = 63 - __builtin_clzll(E | 1); i >= 0; --i) {
            Sqr(x, x);
            if ((E >> i) & 1) Mul(x, x, a);
        }
        R = x;
    }
    // gcd(A, N) of the value behind a Montgomery form (R is a unit).
    TLongInteger Gcd(const TElem& A) const {
        TLongInteger v;
        v.FromWords(A);
        return ::Gcd(v, FModulus);
    }
    // The plain residue of a Montgomery form: A R^-1 mod N.
    TLongInteger To(const TElem& A) const {
        TElem one{}, r;
        one[0] = 1;
        Mul(r, A, one);
        TLongInteger v;
        v.FromWords(r);
        return v;
    }

private:
    // R := T - N when the value of T's W words plus High 2^(64 W) is at
    // least N, else T's words (a value below 2 N; the comparison is the
    // subtraction's borrow, a high word counting as no borrow).
    void SubtractNOnce(TElem& R, const uint64_t* T, uint64_t High) const {
        TElem d;
        const uint64_t borrow = SubtractWords(d, T, FN.data());
        const bool keep = High == 0 && borrow != 0;
        for (size_t j = 0; j < W; ++j) R[j] = keep ? T[j] : d[j];
    }
    // D := A - B over W words; returns the borrow (0 or 1).
    static uint64_t SubtractWords(TElem& D, const uint64_t* A, const uint64_t* B) {
        uint64_t borrow = 0;
        for (size_t j = 0; j < W; ++j) {
            const TFactorWide v = static_cast<TFactorWide>(A[j]) - B[j] - borrow;
            D[j] = static_cast<uint64_t>(v);
            borrow = static_cast<uint64_t>(v >> 64) & 1;
        }
        return borrow;
    }
    static TElem Load(const TLongInteger& V) {
        TElem r{};
        const auto w = V.Words();
        for (size_t i = 0; i < w.size() && i < W; ++i) r[i] = w[i];
        return r;
    }

    TLongInteger FModulus;
    TElem FN{};
    uint64_t FInv = 0;  // -N^-1 mod 2^64
    TElem FR2{};        // R^2 mod N
    TElem FOne{};       // R mod N
};
