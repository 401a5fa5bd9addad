#include "words/WordsPowModPair.h"

#include <algorithm>
#include <vector>

#include "words/MontgomeryIfma.h"
#include "words/Words.h"

namespace {

constexpr unsigned WindowBits = 5;
constexpr size_t TableSize = size_t{1} << WindowBits;

// The window of exponent bits [Start, Start + WindowBits), zeros above Bits.
size_t WindowAt(const uint64_t* Exp, size_t ExpN, size_t Start) {
    size_t value = 0;
    for (unsigned b = WindowBits; b-- > 0;) {
        const size_t bit = Start + b, word = bit / 64;
        value = 2 * value + (word < ExpN ? (Exp[word] >> (bit % 64)) & 1 : 0);
    }
    return value;
}

}  // namespace

// Fixed windows (HAC 14.82) rather than sliding ones: both powers must
// square and multiply in step, so every window costs both the same; the
// table holds G^0 .. G^31, G^0 being one in Montgomery form.
bool PowModWordsPair(uint64_t* RX, uint64_t* RY, const uint64_t* Base, size_t BaseN,
                     const uint64_t* EX, size_t EXN, const uint64_t* MX, size_t XN,
                     const uint64_t* EY, size_t EYN, const uint64_t* MY, size_t YN) {
    if (!UseIfmaMontgomeryPair(XN) || !UseIfmaMontgomeryPair(YN) || (MX[0] & 1) == 0 ||
        (MY[0] & 1) == 0)
        return false;
    const int64_t xBits = BitLengthOfWords(EX, EXN), yBits = BitLengthOfWords(EY, EYN);
    if (xBits == 0 || yBits == 0) return false;
    const bool pipelined = IfmaPipelinedPays(XN, true) && IfmaPipelinedPays(YN, true);
    const TIfmaMontgomery x(MX, XN, pipelined), y(MY, YN, pipelined);
    if (x.Vectors() != y.Vectors()) return false;

    const size_t xl = x.Size(), yl = y.Size();
    std::vector<uint64_t> xt(TableSize * xl), yt(TableSize * yl);
    const uint64_t one = 1;
    x.Enter(xt.data(), &one, 1);
    y.Enter(yt.data(), &one, 1);
    x.Enter(xt.data() + xl, Base, BaseN);
    y.Enter(yt.data() + yl, Base, BaseN);
    for (size_t k = 2; k < TableSize; ++k) {
        TIfmaMontgomery::MultiplyPair(x, xt.data() + k * xl, xt.data() + (k - 1) * xl,
                                      xt.data() + xl, y, yt.data() + k * yl,
                                      yt.data() + (k - 1) * yl, yt.data() + yl);
    }

    const size_t bits = static_cast<size_t>(std::max(xBits, yBits));
    size_t start = (bits - 1) / WindowBits * WindowBits;
    std::vector<uint64_t> xa(xl), ya(yl);
    const auto entry = [](std::vector<uint64_t>& Table, size_t Lanes, size_t Value) {
        return Table.data() + Value * Lanes;
    };
    std::copy_n(entry(xt, xl, WindowAt(EX, EXN, start)), xl, xa.begin());
    std::copy_n(entry(yt, yl, WindowAt(EY, EYN, start)), yl, ya.begin());
    while (start != 0) {
        start -= WindowBits;
        for (unsigned s = 0; s < WindowBits; ++s)
            TIfmaMontgomery::MultiplyPair(x, xa.data(), xa.data(), xa.data(), y, ya.data(),
                                          ya.data(), ya.data());
        TIfmaMontgomery::MultiplyPair(x, xa.data(), xa.data(),
                                      entry(xt, xl, WindowAt(EX, EXN, start)), y, ya.data(),
                                      ya.data(), entry(yt, yl, WindowAt(EY, EYN, start)));
    }
    x.Leave(RX, xa.data());
    y.Leave(RY, ya.data());
    return true;
}
