// A cheap check that the parts of a key set belong together: E and D undo
// each other modulo N for a few random messages, and the shown primes
// multiply to N.
#pragma once

#include <optional>

#include "Long.h"

struct TKeyCheck {
    bool ExponentsChecked = false;  // N, E and D known, N > 2, E and D not zero
    bool ExponentsMatch = true;     // (m^E)^D mod N = m for every m tried
    bool PrimesChecked = false;     // N, P1 and P2 known
    bool PrimesMatch = true;        // P1 * P2 = N
    bool Checked() const { return ExponentsChecked || PrimesChecked; }
    bool Matches() const { return ExponentsMatch && PrimesMatch; }
};

// How many random messages the exponent check tries.
constexpr int KeyCheckMessages = 3;

// Checks what is known of N, E, D, P1 and P2 (a part that is not shown is
// given as no value). The messages m are random in [2, N - 2].
TKeyCheck CheckKeySet(const std::optional<TLongInteger>& N, const std::optional<TLongInteger>& E,
                      const std::optional<TLongInteger>& D, const std::optional<TLongInteger>& P1,
                      const std::optional<TLongInteger>& P2);
