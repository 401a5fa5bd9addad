#include <array>

#include "Methods.h"

namespace {

// x^2 - N can be a square only where it is a square modulo each of these
// (about 1 x in 100 passes all four); the rest never touch big integers.
constexpr uint32_t FilterModuli[] = {64, 63, 65, 11};
constexpr size_t FilterCount = std::size(FilterModuli);

// For one modulus M: Passes[r] says whether r^2 - N is a square modulo M.
struct TFermatFilter {
    uint32_t M = 0;
    std::array<bool, 65> Passes{};
};

TFermatFilter MakeFilter(uint32_t M, uint64_t NModM) {
    TFermatFilter f;
    f.M = M;
    std::array<bool, 65> square{};
    for (uint32_t y = 0; y < M; ++y) square[y * y % M] = true;
    for (uint32_t r = 0; r < M; ++r) f.Passes[r] = square[(r * r + M - NModM) % M];
    return f;
}

}  // namespace

// Fermat's method: x runs up from ceil(sqrt(N)) until x^2 - N = y^2, then
// x - y divides N. Each x is first screened by x^2 - N modulo a few small
// numbers (tracked as residues of x), the integer square root only taken for
// the x that pass them all.
TSplit FermatSplit(const TLongInteger& N, uint64_t Steps, TFactorRun& Run) {
    if (N.IsEven()) return TLongInteger(int32_t{2});
    TLongInteger X = IntegerRoot(N, 2);
    TLongInteger R(X);
    R.Multiply(X);
    if (R.Equal(N)) return X;
    const TLongInteger one(int32_t{1});
    X.Add(one);
    std::array<TFermatFilter, FilterCount> filters;
    std::array<uint32_t, FilterCount> residue{};  // x mod each modulus
    for (size_t j = 0; j < FilterCount; ++j) {
        filters[j] = MakeFilter(FilterModuli[j], ModWord(N, FilterModuli[j]));
        residue[j] = static_cast<uint32_t>(ModWord(X, FilterModuli[j]));
    }
    for (uint64_t i = 0; i < Steps; ++i) {
        if ((i & 4095) == 0) {
            Run.Poll();
            Run.Report(TFactorMethod::Fermat, "fermat", i, Steps);
        }
        bool passes = true;
        for (size_t j = 0; j < FilterCount; ++j) {
            passes = passes && filters[j].Passes[residue[j]];
            if (++residue[j] == filters[j].M) residue[j] = 0;
        }
        if (!passes) continue;
        TLongInteger x(X);
        x.Add(FromWord(i));
        R = x;
        R.Multiply(x).Subtract(N);
        const TLongInteger y = IntegerRoot(R, 2);
        TLongInteger back(y);
        back.Multiply(y);
        if (back.Equal(R)) {
            x.Subtract(y);
            if (x.GreaterThan(one) && x.LessThan(N)) return x;
            return std::nullopt;
        }
    }
    return std::nullopt;
}
