// A cheap check of what a request uses from a key set: whether E and D undo
// each other modulo N for a few random messages, and whether the shown primes
// multiply to N. Primes that do not are left from an earlier N (a load keeps
// the primes shown), not a broken key; an exponent that was not given with N
// is judged as such. Keys above KeyCheckMaxBits are not checked.
#pragma once

#include <optional>

#include "KeyRecovery.h"
#include "Long.h"

// The largest modulus, in bits, that the check and the details view serve:
// 16,384 bits, the limit of the standard key formats.
constexpr int32_t KeyCheckMaxBits = 16384;

// How many random messages the exponent check tries.
constexpr int KeyCheckMessages = 3;

// The parts of a key set the check looks at; a part that is not shown is no
// value. EWithN and DWithN tell whether E and D were given together with N
// (by the same load or key generation) rather than left from an earlier N.
struct TKeySetParts {
    std::optional<TLongInteger> N, E, D, P1, P2;
    bool EWithN = true;
    bool DWithN = true;
};

// Why a part was left out of the check.
enum class TKeyCheckSkip {
    None,
    ModulusTooLarge,  // N above KeyCheckMaxBits: nothing is checked
    ELargerThanN,     // E has more bits than N: no key has such an E
    DLargerThanN,     // D has more bits than N: no key has such a D
};

struct TKeyCheck {
    bool ExponentsChecked = false;      // N, E and D known, N > 3, E and D positive
    bool ExponentsMatch = true;         // (m^E)^D mod N = m for every m tried
    bool PrimesChecked = false;         // N, P1 and P2 known
    bool PrimesMatch = true;            // P1 * P2 = N
    bool EWithN = true, DWithN = true;  // as given in TKeySetParts
    TKeyCheckSkip Skipped = TKeyCheckSkip::None;
    int32_t ModulusBits = 0;  // of N, when known

    bool Checked() const { return ExponentsChecked || PrimesChecked; }
    // Shown primes whose product is not N: they belong to an earlier N and
    // are not used with this one.
    bool PrimesEarlier() const { return PrimesChecked && !PrimesMatch; }
    // E and D fail together although both were given with N: a broken key.
    bool Broken() const { return ExponentsChecked && !ExponentsMatch && EWithN && DWithN; }
    // E and D fail together and one of them is left from an earlier N.
    bool ExponentEarlier() const { return ExponentsChecked && !ExponentsMatch && !Broken(); }
    // Everything checked belongs to N (primes left from an earlier N aside).
    bool Matches() const { return ExponentsMatch; }
    // Encryption uses N and E only: nothing to ask. Decryption asks when D is
    // known not to work: E and D fail together and E belongs to N.
    bool AskBeforeDecryption() const { return ExponentsChecked && !ExponentsMatch && EWithN; }
};

// Checks what is known of the key set. The messages m are random in
// [2, N - 2]. A modulus above KeyCheckMaxBits, or an exponent with more bits
// than N, is not raised to (Skipped says which); the costs stay bounded by a
// few powers modulo a 16,384-bit N (seconds at that size: a front end runs
// it off its UI thread). Poll runs before each power and may throw to stop.
TKeyCheck CheckKeySet(const TKeySetParts& Parts, const TWorkPoll& Poll = {});

// The same with E and D both taken as given with N.
TKeyCheck CheckKeySet(const std::optional<TLongInteger>& N, const std::optional<TLongInteger>& E,
                      const std::optional<TLongInteger>& D, const std::optional<TLongInteger>& P1,
                      const std::optional<TLongInteger>& P2);
