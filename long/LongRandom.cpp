// Random values of TLongInteger of an exact bit length, drawn bit by bit
// from the process-wide generator.
#include "Long.h"
#include "Random.h"

namespace {

// Bits First .. Last - 1 of Words (initially clear) from the generator,
// reseeding before every bit; bit i is set when the draw is below 0.5.
void DrawBits(std::vector<uint64_t>& Words, int32_t First, int32_t Last) {
    for (int32_t i = First; i < Last; ++i) {
        RandomReseed();
        if (RandomDraw() < 0.5) Words[i / 64] |= uint64_t{1} << (i % 64);
    }
}

}  // namespace

// A random non-negative value of exactly Digits bits (top bit set); bit 0
// random, fixed set or fixed clear. Digits <= 0 gives zero. The top bit is
// set last, so a one-bit request gives 1 in every variant.
TLongInteger& TLongInteger::FromRandom(int32_t Digits) {
    if (Digits <= 0) return Zero();
    FSymb = true;
    FNumL.assign((static_cast<size_t>(Digits) + 63) / 64, 0);
    FDigit = Digits;
    DrawBits(FNumL, 0, Digits - 1);
    FNumL[(Digits - 1) / 64] |= uint64_t{1} << ((Digits - 1) % 64);
    return *this;
}

TLongInteger& TLongInteger::FromRandomOdd(int32_t Digits) {
    if (Digits <= 0) return Zero();
    FSymb = true;
    FNumL.assign((static_cast<size_t>(Digits) + 63) / 64, 0);
    FDigit = Digits;
    FNumL[0] |= 1;
    DrawBits(FNumL, 1, Digits - 1);
    FNumL[(Digits - 1) / 64] |= uint64_t{1} << ((Digits - 1) % 64);
    return *this;
}

TLongInteger& TLongInteger::FromRandomEven(int32_t Digits) {
    if (Digits <= 0) return Zero();
    FSymb = true;
    FNumL.assign((static_cast<size_t>(Digits) + 63) / 64, 0);
    FDigit = Digits;
    DrawBits(FNumL, 1, Digits - 1);
    FNumL[(Digits - 1) / 64] |= uint64_t{1} << ((Digits - 1) % 64);
    return *this;
}
