// Internal: direct access to the packed representation of TLongInteger for
// the word-level algorithms inside module Long (division, modular powers,
// the transform). Not for use outside long/ and its tests.
#pragma once

#include "Long.h"

class TLongIntegerAccess {
public:
    static std::vector<uint64_t>& Words(TLongInteger& V) { return V.FNumL; }
    static const std::vector<uint64_t>& Words(const TLongInteger& V) { return V.FNumL; }
    static int32_t& BitCount(TLongInteger& V) { return V.FDigit; }
    static bool& Symb(TLongInteger& V) { return V.FSymb; }
    static void Normalize(const TLongInteger& V) { V.Normalize(); }
    static void SetBitCount(TLongInteger& V, int32_t Count) { V.SetBitCount(Count); }
    static TLongInteger& SubtractMagnitude(TLongInteger& V, const TLongInteger& Other) {
        return V.SubtractMagnitude(Other, true);
    }
};
