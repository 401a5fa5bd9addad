// The working behind a key set, as plain numbers for a reader: phi(N),
// lambda(N), the CRT values of the private key and the table of extended
// Euclid steps that gives D from E and lambda(N).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "KeyRecovery.h"
#include "Long.h"

// The most rows the details view computes of the Euclid table: a normal E
// (65537, or the program's own of up to 64 bits) needs a few dozen.
constexpr size_t EuclidMaxRows = 2500;

// The CRT values of a private key with primes P and Q (both above 1): DP = D
// mod (P - 1), DQ = D mod (Q - 1), QInv = Q^-1 mod P (PKCS#1, RFC 8017,
// 3.2). No value when Q has no inverse modulo P.
struct TCrtValues {
    TLongInteger DP, DQ, QInv;
};
std::optional<TCrtValues> CrtValues(const TLongInteger& D, const TLongInteger& P,
                                    const TLongInteger& Q);

// One row of the extended Euclid table on A = lambda(N) and B = E:
// A * S + B * T = R; Q is the quotient that gives the next row's remainder
// (R(i+1) = R(i-1) - Q(i) * R(i)), zero in the last row.
struct TEuclidRow {
    TLongInteger R, Q, S, T;
};
// The rows from (R = A, S = 1, T = 0) and (R = B, S = 0, T = 1) down to the
// row whose remainder is 0 (Knuth, TAOCP vol. 2, 4.5.2, algorithm X). A > 0,
// B >= 0. Stops after MaxRows rows: the last row's remainder then is not 0.
std::vector<TEuclidRow> EuclidTable(const TLongInteger& A, const TLongInteger& B,
                                    size_t MaxRows = SIZE_MAX);

// Everything the details view shows. Primes, phi, lambda and what follows
// from them are there only when the primes of N are known (shown and
// matching N, or recovered from N, E and D).
struct TKeyDetails {
    TLongInteger N;
    std::optional<TLongInteger> E, D;
    std::optional<TLongInteger> P1, P2;
    bool PrimesRecovered = false;  // P1 and P2 came from N, E and D
    std::optional<TLongInteger> Phi, Lambda;
    std::optional<TCrtValues> Crt;        // from D, P1, P2
    std::optional<TLongInteger> DLambda;  // E^-1 mod lambda(N), the last T of the table
    std::optional<TLongInteger> DPhi;     // E^-1 mod phi(N)
    std::vector<TEuclidRow> Euclid;       // lambda(N) and E
    // What was left out to keep the work bounded: everything but N for N
    // above KeyCheckMaxBits; E or D with more bits than N (no key has one);
    // the Euclid table beyond EuclidMaxRows rows.
    bool ModulusTooLarge = false;
    bool EDropped = false, DDropped = false;
    bool EuclidTooLong = false;
    // Primes were shown but do not multiply to N (left from an earlier N).
    bool PrimesEarlier = false;
};

// The details of the key set N (at least 2), E and D when known, and the
// primes P1 and P2 when shown. Primes that do not multiply to N are not
// used; without them, they are recovered with RecoverPrimes when E and D
// are known. The work is bounded as TKeyDetails says; Poll runs between its
// long steps (recovery, primality tests, table rows) and may throw to stop.
TKeyDetails KeyDetailsOf(const TLongInteger& N, const std::optional<TLongInteger>& E,
                         const std::optional<TLongInteger>& D,
                         const std::optional<TLongInteger>& P1,
                         const std::optional<TLongInteger>& P2, const TWorkPoll& Poll = {});

// The primes of N: P1 and P2 when both are given and P1 * P2 = N with both
// above 1, else recovered from N, E and D when both are given; no value
// otherwise. Recovered tells which.
std::optional<std::pair<TLongInteger, TLongInteger>> PrimesOf(
    const TLongInteger& N, const std::optional<TLongInteger>& E,
    const std::optional<TLongInteger>& D, const std::optional<TLongInteger>& P1,
    const std::optional<TLongInteger>& P2, bool* Recovered = nullptr, const TWorkPoll& Poll = {});
