#include "words/WordsPowModPair.h"

#include <algorithm>
#include <vector>

#include "words/MontgomeryIfma.h"
#include "words/Words.h"

namespace {

constexpr unsigned WindowBits = 5;
constexpr size_t TableSize = size_t{1} << WindowBits;
// Exponents from this many bits are split in two halves.
constexpr int64_t SplitBits = 256;

// The window of exponent bits [Start, Start + WindowBits), zeros above Bits.
size_t WindowAt(const uint64_t* Exp, size_t ExpN, size_t Start) {
    size_t value = 0;
    for (unsigned b = WindowBits; b-- > 0;) {
        const size_t bit = Start + b, word = bit / 64;
        value = 2 * value + (word < ExpN ? (Exp[word] >> (bit % 64)) & 1 : 0);
    }
    return value;
}

// XA := GX^EX and YA := GY^EY in the Montgomery forms of X and Y (same
// vector count), for GX, GY in form and max(EX, EY) >= 1; an exponent of 0
// gives one. Fixed windows (HAC 14.82) rather than sliding ones: both
// powers must square and multiply in step, so every window costs both the
// same; the tables hold G^0 .. G^31, G^0 being one in Montgomery form.
void PowersInStep(const TIfmaMontgomery& X, uint64_t* XA, const uint64_t* GX, const uint64_t* EX,
                  size_t EXN, const TIfmaMontgomery& Y, uint64_t* YA, const uint64_t* GY,
                  const uint64_t* EY, size_t EYN) {
    const size_t xl = X.Size(), yl = Y.Size();
    std::vector<uint64_t> xt(TableSize * xl), yt(TableSize * yl);
    const uint64_t one = 1;
    X.Enter(xt.data(), &one, 1);
    Y.Enter(yt.data(), &one, 1);
    std::copy_n(GX, xl, xt.data() + xl);
    std::copy_n(GY, yl, yt.data() + yl);
    for (size_t k = 2; k < TableSize; ++k) {
        TIfmaMontgomery::MultiplyPair(X, xt.data() + k * xl, xt.data() + (k - 1) * xl,
                                      xt.data() + xl, Y, yt.data() + k * yl,
                                      yt.data() + (k - 1) * yl, yt.data() + yl);
    }
    const int64_t xBits = BitLengthOfWords(EX, EXN), yBits = BitLengthOfWords(EY, EYN);
    const size_t bits = static_cast<size_t>(std::max(xBits, yBits));
    size_t start = (bits - 1) / WindowBits * WindowBits;
    const auto entry = [](std::vector<uint64_t>& Table, size_t Lanes, size_t Value) {
        return Table.data() + Value * Lanes;
    };
    std::copy_n(entry(xt, xl, WindowAt(EX, EXN, start)), xl, XA);
    std::copy_n(entry(yt, yl, WindowAt(EY, EYN, start)), yl, YA);
    while (start != 0) {
        start -= WindowBits;
        for (unsigned s = 0; s < WindowBits; ++s)
            TIfmaMontgomery::MultiplyPair(X, XA, XA, XA, Y, YA, YA, YA);
        TIfmaMontgomery::MultiplyPair(X, XA, XA, entry(xt, xl, WindowAt(EX, EXN, start)), Y, YA, YA,
                                      entry(yt, yl, WindowAt(EY, EYN, start)));
    }
}

}  // namespace

bool PowModWordsPair(uint64_t* RX, uint64_t* RY, const uint64_t* Base, size_t BaseN,
                     const uint64_t* EX, size_t EXN, const uint64_t* MX, size_t XN,
                     const uint64_t* EY, size_t EYN, const uint64_t* MY, size_t YN) {
    if (!UseIfmaMontgomeryPair(XN) || !UseIfmaMontgomeryPair(YN) || (MX[0] & 1) == 0 ||
        (MY[0] & 1) == 0)
        return false;
    if (BitLengthOfWords(EX, EXN) == 0 || BitLengthOfWords(EY, EYN) == 0) return false;
    const TIfmaMontgomery x(MX, XN), y(MY, YN);
    if (x.Vectors() != y.Vectors()) return false;
    std::vector<uint64_t> xg(x.Size()), yg(y.Size()), xa(x.Size()), ya(y.Size());
    x.Enter(xg.data(), Base, BaseN);
    y.Enter(yg.data(), Base, BaseN);
    PowersInStep(x, xa.data(), xg.data(), EX, EXN, y, ya.data(), yg.data(), EY, EYN);
    x.Leave(RX, xa.data());
    y.Leave(RY, ya.data());
    return true;
}

bool PowModWordsSplit(uint64_t* R, const uint64_t* Base, size_t BaseN, const uint64_t* Exp,
                      size_t ExpN, const uint64_t* M, size_t MN) {
    const int64_t bits = BitLengthOfWords(Exp, ExpN);
    if (!UseIfmaMontgomery(MN) || (M[0] & 1) == 0 || bits < SplitBits) return false;
    // Exp = H 2^k + L with k a whole number of words near half the bits.
    const size_t lowWords = static_cast<size_t>(bits / 128), k = 64 * lowWords;
    const size_t highWords = ExpN - lowWords;
    const TIfmaMontgomery m(M, MN);
    const size_t lanes = m.Size();
    std::vector<uint64_t> g(lanes), h(lanes), high(lanes), low(lanes);
    m.Enter(g.data(), Base, BaseN);
    std::copy_n(g.data(), lanes, h.data());
    for (size_t i = 0; i < k; ++i) m.Square(h.data(), h.data());
    PowersInStep(m, high.data(), h.data(), Exp + lowWords, highWords, m, low.data(), g.data(), Exp,
                 lowWords);
    m.Multiply(high.data(), high.data(), low.data());
    m.Leave(R, high.data());
    return true;
}
