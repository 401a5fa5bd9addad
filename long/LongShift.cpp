// Shifts of the magnitude of TLongInteger by any number of bits: whole words
// moved, then the rest shifted by the word kernels.
#include <algorithm>

#include "Long.h"
#include "words/Words.h"

// Magnitude times 2^Shift, sign kept; Shift <= 0 leaves the receiver as
// it is (not even normalised). Zero stays canonical zero.
TLongInteger& TLongInteger::ShiftL(int32_t Shift) {
    if (Shift <= 0) return *this;
    Normalize();
    if (IsZero()) return *this;
    int32_t bits = CheckedBitCount(int64_t{FDigit} + Shift);
    size_t wordShift = static_cast<size_t>(Shift) / 64;
    unsigned bitShift = static_cast<unsigned>(Shift) % 64;
    size_t oldWords = FNumL.size();
    FNumL.resize(oldWords + wordShift + 1, 0);
    std::copy_backward(FNumL.begin(), FNumL.begin() + static_cast<ptrdiff_t>(oldWords),
                       FNumL.begin() + static_cast<ptrdiff_t>(oldWords + wordShift));
    std::fill(FNumL.begin(), FNumL.begin() + static_cast<ptrdiff_t>(wordShift), 0);
    // The word above the moved ones is zero and takes the bits shifted out.
    ShiftWordsLeft(FNumL.data() + wordShift, FNumL.data() + wordShift, oldWords + 1, bitShift);
    FNumL.resize((static_cast<size_t>(bits) + 63) / 64);
    FDigit = bits;
    return *this;
}

// Magnitude divided by 2^Shift, fraction dropped, sign kept (so a negative
// value moves toward zero); a result of zero is canonical zero, also for a
// negative value. Shift <= 0 leaves the receiver as it is.
TLongInteger& TLongInteger::ShiftR(int32_t Shift) {
    if (Shift <= 0) return *this;
    if (FDigit <= Shift) return Zero();
    size_t wordShift = static_cast<size_t>(Shift) / 64;
    unsigned bitShift = static_cast<unsigned>(Shift) % 64;
    FNumL.erase(FNumL.begin(), FNumL.begin() + static_cast<ptrdiff_t>(wordShift));
    ShiftWordsRight(FNumL.data(), FNumL.data(), FNumL.size(), bitShift);
    FDigit -= Shift;
    FNumL.resize((static_cast<size_t>(FDigit) + 63) / 64);
    Normalize();
    return *this;
}
