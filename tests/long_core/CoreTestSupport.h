// Helpers shared by the tests of the value core: the packing invariant,
// random stored forms (normal and not) and conversions for GMP.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Long.h"
#include "LongAccess.h"
#include "ReferenceLong.h"

// The word vector holds exactly the stored bits and nothing above them.
inline ::testing::AssertionResult PackingHolds(const TLongInteger& V) {
    const auto& words = TLongIntegerAccess::Words(V);
    int32_t digit = V.Digit();
    if (digit < 0) return ::testing::AssertionFailure() << "negative bit count";
    if (words.size() != (static_cast<size_t>(digit) + 63) / 64)
        return ::testing::AssertionFailure() << words.size() << " words for " << digit << " bits";
    if (digit % 64 != 0 && (words.back() >> (digit % 64)) != 0)
        return ::testing::AssertionFailure() << "bits set above the stored count";
    return ::testing::AssertionSuccess();
}

// Normal form: top bit set, or canonical zero.
inline bool IsNormal(const TLongInteger& V) {
    if (V.Digit() == 1 && !V.GetValue(0)) return V.Symb();
    return V.Digit() >= 1 && V.GetValue(V.Digit() - 1);
}

// A random stored form: up to MaxBits significant bits, sometimes a zero
// magnitude, sometimes extra clear bits on top, either sign, now and then
// an empty array.
inline TRefLong RandomRef(std::mt19937_64& Rng, int MaxBits, bool AllowNonNormal) {
    TRefLong r;
    int kind = static_cast<int>(Rng() % 16);
    size_t bits = 1 + Rng() % static_cast<uint64_t>(MaxBits);
    if (kind == 0) {
        r.Bits.assign(1, false);  // zero
    } else {
        r.Bits.resize(bits);
        for (size_t i = 0; i < bits; ++i) r.Bits[i] = Rng() & 1;
        r.Bits[bits - 1] = true;
        if (kind == 1) r.Bits.assign(bits, false);  // zero magnitude, several bits
    }
    r.Symb = Rng() & 1;
    if (!AllowNonNormal) {
        Ref::Normalize(r);
        return r;
    }
    if (kind >= 12) r.Bits.resize(r.Bits.size() + 1 + Rng() % 130, false);
    if (kind == 15 && (Rng() & 3) == 0) r.Bits.clear();
    return r;
}
