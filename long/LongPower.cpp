// Powers of TLongInteger: Power by square-and-multiply over Multiply, and
// PowAndMod on words with a sliding window (words/WordsPowMod.h).
#include <vector>

#include "Long.h"
#include "words/WordsPowMod.h"

// Receiver := receiver ^ Par, square-and-multiply from the lowest exponent
// bit. The sign is the base's for an odd exponent, positive for an even one.
// A negative exponent raises EPowerError first, even for a zero base; zero to
// any power (0 included) stays zero, anything else to the power 0 is 1.
TLongInteger& TLongInteger::Power(const TLongInteger& Par) {
    if (!Par.FSymb) throw EPowerError(NegativePowerMessage);
    if (IsZero()) return *this;
    if (Par.IsZero()) return FromInteger(static_cast<uint8_t>(1));
    const bool resultSign = (Par.FNumL[0] & 1) == 0 ? true : FSymb;
    FSymb = true;
    TLongInteger base(*this);
    TLongInteger exponent(Par);
    FromInteger(static_cast<uint8_t>(1));
    while (true) {
        if (exponent.FNumL[0] & 1) Multiply(base);
        exponent.ShiftR(1);
        if (exponent.IsZero()) break;  // the last square would be unused
        base.Multiply(base);
    }
    FSymb = resultSign;
    return *this;
}

// Receiver := |receiver| ^ PowPar mod |ModPar|, with the base's sign for an
// odd exponent and a positive sign for an even one; zero is non-negative.
// Checks in order: an exponent that is zero or negative raises EPowerError,
// a zero modulus EZeroError; a zero base stays zero.
TLongInteger& TLongInteger::PowAndMod(const TLongInteger& PowPar, const TLongInteger& ModPar) {
    if (PowPar.IsZero() || !PowPar.FSymb) throw EPowerError(NonPositivePowerMessage);
    if (ModPar.IsZero()) throw EZeroError(ZeroModulusMessage);
    if (IsZero()) return *this;
    const bool resultSign = (PowPar.FNumL[0] & 1) == 0 ? true : FSymb;
    ModPar.Normalize();
    PowPar.Normalize();
    std::vector<uint64_t> result(ModPar.FNumL.size());
    PowModWords(result.data(), FNumL.data(), FNumL.size(), PowPar.FNumL.data(), PowPar.FNumL.size(),
                ModPar.FNumL.data(), ModPar.FNumL.size());
    return FromWords(result, resultSign);
}
