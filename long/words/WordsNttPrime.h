// Arithmetic modulo one prime of a number-theoretic transform, and the
// Chinese remainder step that rebuilds a product's words from the residues
// of its coefficients modulo three such primes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "words/Words.h"

// Arithmetic modulo one prime P below 2^62 (P - 1 divisible by a large
// power of two, the transform's length), with Montgomery
// multiplication (HAC 14.36) for R = 2^64. Values are kept reduced, in
// [0, P) between the steps; the constants of the Chinese remainder step
// are held in Montgomery form, so that Mul(x, cR) gives x c.
struct TNttPrime {
    uint64_t P = 0;
    uint64_t NegInverse = 0;  // -P^-1 mod 2^64
    uint64_t Generator = 0;   // a primitive root modulo P

    // a b / 2^64 mod P, for a b < 2^126.
    uint64_t Mul(uint64_t A, uint64_t B) const {
        const TDoubleWord t = static_cast<TDoubleWord>(A) * B;
        const uint64_t m = static_cast<uint64_t>(t) * NegInverse;
        // t + m P < 2^127: no overflow; the sum's low word is zero.
        const uint64_t u = static_cast<uint64_t>((t + static_cast<TDoubleWord>(m) * P) >> 64);
        return u >= P ? u - P : u;
    }
    uint64_t Add(uint64_t A, uint64_t B) const {
        const uint64_t s = A + B;
        return s >= P ? s - P : s;
    }
    uint64_t Sub(uint64_t A, uint64_t B) const { return A >= B ? A - B : A + P - B; }
    // X 2^64 mod P (to Montgomery form), by plain division: set-up only.
    uint64_t ToMontgomery(uint64_t X) const {
        return static_cast<uint64_t>((static_cast<TDoubleWord>(X % P) << 64) % P);
    }
    uint64_t Power(uint64_t X, uint64_t E) const {
        TDoubleWord result = 1, base = X % P;
        for (; E != 0; E >>= 1) {
            if (E & 1) result = result * base % P;
            base = base * base % P;
        }
        return static_cast<uint64_t>(result);
    }
    uint64_t Inverse(uint64_t X) const { return Power(X, P - 2); }
    // X reduced modulo P by subtraction: for X a few P at most.
    uint64_t Reduce(uint64_t X) const {
        while (X >= P) X -= P;
        return X;
    }
};

inline TNttPrime MakePrime(uint64_t P, uint64_t Generator) {
    TNttPrime q;
    q.P = P;
    q.Generator = Generator;
    uint64_t inverse = 1;  // Newton's iteration for P^-1 mod 2^64
    for (int i = 0; i < 6; ++i) inverse *= 2 - P * inverse;
    q.NegInverse = 0 - inverse;
    return q;
}

// Three primes for the Chinese remainder step and its constants, in
// Montgomery form: P0^-1 mod P1, P0 mod P2, (P0 P1)^-1 mod P2. Built once
// per set of primes (the inverses take modular powers).
struct TResidueBasis {
    TNttPrime Q0, Q1, Q2;
    uint64_t Inverse01 = 0, P0Mod2 = 0, Inverse012 = 0;
};

TResidueBasis MakeResidueBasis(const TNttPrime& Q0, const TNttPrime& Q1, const TNttPrime& Q2);

// Count^-1 mod Q.P for a power of two Count dividing Q.P - 1: Count
// (Q.P - 1) / Count = Q.P - 1 = -1.
inline uint64_t InverseOfCount(const TNttPrime& Q, uint64_t Count) {
    return Q.P - (Q.P - 1) / Count;
}

// R[0..Total) := the sum of c_i 2^(64 i) over i < Coefficients (<= Total),
// each c_i given by its residues R0[i], R1[i], R2[i] in [0, P) modulo the
// basis' primes; each c_i below P0 P1 P2, and P0 < 2 P1, P0 < 2 P2.
// Garner's mixed-radix form v0 + v1 P0 + v2 P0 P1 (Brent and Zimmermann,
// "Modern Computer Arithmetic", 2.7); the digits v1, v2 replace R1, R2.
void RebuildFromResidues(uint64_t* R, size_t Total, size_t Coefficients, const uint64_t* R0,
                         uint64_t* R1, uint64_t* R2, const TResidueBasis& Basis);

// R[0..Total) := the sum of (V0[i] + V1[i] P0 + V2[i] P0 P1) 2^(64 i) over
// i < Coefficients, the mixed-radix digits of Garner's form (V0 < P0, V1 <
// P1, V2 below the third prime; P0, P1 below 2^62), with the carries.
void AssembleMixedRadix(uint64_t* R, size_t Total, size_t Coefficients, const uint64_t* V0,
                        const uint64_t* V1, const uint64_t* V2, uint64_t P0, uint64_t P1);
