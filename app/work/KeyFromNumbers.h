// A key set from the user's own numbers, as a learner works it by hand: P, Q
// and E; or N, E and D; or N, E and one prime P. Either every number of the
// key set with the Euclid tables that give D, or every reason the numbers
// make no key set, each with the values a reader needs to see why.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "KeyDetails.h"
#include "KeyFormats.h"
#include "KeyRecovery.h"
#include "KeyTexts.h"
#include "Long.h"

// The largest entries taken: primes (and E, D) up to 4096 bits, N up to the
// product of two such primes.
constexpr int32_t WorkPrimeMaxBits = 4096;
constexpr int32_t WorkModulusMaxBits = 2 * WorkPrimeMaxBits;

// The public exponents offered as presets.
constexpr int32_t WorkPresetExponents[] = {3, 17, 65537};

// Which numbers were entered.
enum class TKeyEntryKind { PrimesAndE, ModulusEAndD, ModulusEAndPrime };

// The entered texts: decimal digits, or hexadecimal digits after "0x" (either
// case); spaces around and between the digits are ignored. Only the fields
// of Kind are read (P and Q for PrimesAndE, N and D for ModulusEAndD, N and P
// for ModulusEAndPrime, E for all).
struct TKeyEntry {
    TKeyEntryKind Kind = TKeyEntryKind::PrimesAndE;
    QString P, Q, N, E, D;
};

// The entry a refusal is about.
enum class TKeyField { P, Q, N, E, D };

// Why the numbers make no key set. The values a reason shows are in
// TNumbersRefusal; each line says which.
enum class TNumbersRefusalKind {
    Missing,           // the field is empty
    NotANumber,        // Text is no decimal or 0x hexadecimal number
    TooLarge,          // more bits than the field takes (Limit)
    TooSmall,          // Value below Limit: a prime below 2, N below 6, E below 3, D below 1
    NotPrime,          // Value = Factor1 * Factor2 (Factor1 the small factor found)
    NotPrimeLarge,     // Value is composite; no small factor was found
    SamePrimes,        // P = Q (Value)
    EEven,             // E (Value) is even while phi(N) is: Gcd(E, phi), NextE
    ENotCoprime,       // gcd(E, phi) = GcdPhi > 1 and gcd(E, lambda) = GcdLambda; NextE
    ETooLarge,         // E (Value) >= phi(N); NextE
    DNotInverse,       // D (Value): E * D mod lambda(N) = Remainder, not 1
    PrimeNotDividing,  // P (Value) does not divide N (Limit): N mod P = Remainder
    ModulusPrime,      // N (Value) is prime
    NotTwoPrimes,      // N (Value) = Factor1 * Factor2, not both prime or the same
    NoPrimes,          // N, E and D do not belong together: no two primes of N found
};

struct TNumbersRefusal {
    TNumbersRefusalKind Kind = TNumbersRefusalKind::Missing;
    TKeyField Field = TKeyField::P;
    QString Text;                    // the entry as typed (NotANumber)
    TLongInteger Value;              // the entry's number
    TLongInteger Factor1, Factor2;   // NotPrime
    TLongInteger Phi, Lambda;        // the E and D refusals
    TLongInteger GcdPhi, GcdLambda;  // EEven, ENotCoprime
    // The E refusals: the next odd E above Value coprime to phi(N) and below
    // it (or the smallest such E from 3 when there is none above Value).
    std::optional<TLongInteger> NextE;
    TLongInteger Limit;      // TooLarge (bits), TooSmall (least value), PrimeNotDividing (N)
    TLongInteger Remainder;  // DNotInverse, PrimeNotDividing
};

// Every number of a key set made from the entry. D (as entered, or the
// inverse of E modulo lambda(N)) is given modulo both lambda(N) and phi(N);
// the CRT values come from DLambda (those from DPhi are the same numbers).
struct TWorkKey {
    TKeyEntryKind Entered = TKeyEntryKind::PrimesAndE;  // which numbers were given
    TLongInteger N, P, Q, Phi, Lambda, E;
    TLongInteger DLambda, DPhi;
    std::optional<TLongInteger> DEntered;  // D as typed (ModulusEAndD)
    TCrtValues Crt;
    // Extended Euclid on (lambda, E) and on (phi, E): the last T before the
    // zero remainder is D up to a multiple of the modulus. Empty, with
    // EuclidTooLong, beyond EuclidMaxRows rows.
    std::vector<TEuclidRow> EuclidLambda, EuclidPhi;
    bool EuclidTooLong = false;
    bool PrimesRecovered = false;  // P and Q found from N, E and D
};

struct TKeyDerivation {
    std::optional<TWorkKey> Key;            // set exactly when Refusals is empty
    std::vector<TNumbersRefusal> Refusals;  // in the order of the fields, then the key's checks
};

// Reads one entry: decimal, or hexadecimal after "0x"/"0X"; spaces ignored.
// No value for an empty text, a sign, or any other character.
std::optional<TLongInteger> ReadWorkNumber(const QString& Text);

// Derives the key set the entry describes, checking each field as KeyEntry
// says and then the key: primes prime (a small factor found by trial
// division and Pollard's rho for a readable refusal) and different, E odd,
// coprime to phi(N) and below it, D inverting E modulo lambda(N), P dividing
// N. For N, E and D, P and Q come from RecoverPrimes, or, for a small N,
// from its factors (so a wrong D is told apart from a wrong N). Poll runs
// between the long steps (primality tests, recovery) and may throw to stop.
TKeyDerivation DeriveKey(const TKeyEntry& Entry, const TWorkPoll& Poll = {});

// A factor of Value found by trial division by the primes below 2^16 and,
// for Value below 2^64, by Pollard's rho (Brent's variant; HAC 3.9): a value
// F with 1 < F < Value dividing Value, or none when Value is below 4, prime,
// or has no factor found in that search.
std::optional<TLongInteger> SmallFactorOf(const TLongInteger& Value);

// The key as the main window loads one: N, E, D (modulo lambda(N), or
// modulo phi(N) when UsePhi) and the primes.
TKeyNumbers KeyNumbersOf(const TWorkKey& Key, bool UsePhi = false);

// One refusal in one line of the front end's language ("91 is not prime: 7
// × 13"), numbers in decimal.
QString NumbersRefusalLine(const TTextLookup& Text, const TNumbersRefusal& Refusal);
