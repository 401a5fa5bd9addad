#include "words/WordsPowMod.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "words/Montgomery.h"
#include "words/MontgomeryIfma.h"
#include "words/Words.h"
#include "words/WordsDiv.h"
#include "words/WordsMul.h"

namespace {

// Multiplication modulo an odd M in Montgomery form.
class TMontgomeryRing {
public:
    TMontgomeryRing(const uint64_t* M, size_t N) : FMont(M, N), FScratch(FMont.ScratchSize()) {}
    size_t Size() const { return FMont.Size(); }
    void Enter(uint64_t* R, const uint64_t* A, size_t AN) { FMont.ToMontgomery(R, A, AN); }
    void Leave(uint64_t* R, const uint64_t* A) { FMont.FromMontgomery(R, A, FScratch.data()); }
    void Multiply(uint64_t* R, const uint64_t* A, const uint64_t* B) {
        FMont.Multiply(R, A, B, FScratch.data());
    }
    void Square(uint64_t* R, const uint64_t* A) { FMont.Square(R, A, FScratch.data()); }

private:
    TMontgomery FMont;
    std::vector<uint64_t> FScratch;
};

// Multiplication modulo any M: the full product, then its remainder by
// algorithm D against the divisor normalised once.
class TDivisionRing {
public:
    TDivisionRing(const uint64_t* M, size_t N)
        : FN(N),
          FShift(static_cast<unsigned>(std::countl_zero(M[N - 1]))),
          FD(N),
          FWordDivisor(N == 1 ? M[0] : 1),
          FProduct(2 * N),
          FU(2 * N + 1) {
        ShiftWordsLeft(FD.data(), M, N, FShift);
        if (N >= 2) FInv = TwoWordReciprocal(FD[N - 1], FD[N - 2]);
        FM.assign(M, M + N);
    }
    size_t Size() const { return FN; }
    void Enter(uint64_t* R, const uint64_t* A, size_t AN) {
        std::vector<uint64_t> scratch(DivRemScratch(std::max(AN, FN), FN));
        std::vector<uint64_t> a(A, A + AN);
        a.resize(std::max(AN, FN), 0);
        DivRemWords(nullptr, R, a.data(), a.size(), FM.data(), FN, scratch.data());
    }
    void Leave(uint64_t* R, const uint64_t* A) { std::copy(A, A + FN, R); }
    void Multiply(uint64_t* R, const uint64_t* A, const uint64_t* B) {
        if (A == B) {
            SquareWordsBasecase(FProduct.data(), A, FN);
        } else {
            MulWordsBasecase(FProduct.data(), A, FN, B, FN);
        }
        ReduceProduct(R);
    }
    void Square(uint64_t* R, const uint64_t* A) {
        SquareWordsBasecase(FProduct.data(), A, FN);
        ReduceProduct(R);
    }

private:
    void ReduceProduct(uint64_t* R) {
        if (FN == 1) {
            R[0] = DivRemWord(nullptr, FProduct.data(), 2, FWordDivisor);
            return;
        }
        FU[2 * FN] = ShiftWordsLeft(FU.data(), FProduct.data(), 2 * FN, FShift);
        DivRemNormalised(nullptr, FU.data(), 2 * FN + 1, FD.data(), FN, FInv);
        ShiftWordsRight(R, FU.data(), FN, FShift);
    }

    size_t FN;
    unsigned FShift;
    std::vector<uint64_t> FD;  // M << FShift
    std::vector<uint64_t> FM;
    TWordDivisor FWordDivisor;
    uint64_t FInv = 0;
    std::vector<uint64_t> FProduct;
    std::vector<uint64_t> FU;
};

bool ExponentBit(const uint64_t* Exp, size_t Index) {
    return (Exp[Index / 64] >> (Index % 64)) & 1;
}

// Left-to-right sliding window: odd powers G^1, G^3, .. G^(2^w - 1) are
// tabulated; each run of at most w bits that starts and ends with a one
// costs its squarings and one multiplication.
template <class Ring>
void SlidingWindowPower(Ring& ring, uint64_t* R, const uint64_t* Base, size_t BaseN,
                        const uint64_t* Exp, size_t ExpBits) {
    const size_t n = ring.Size();
    const unsigned w = PowerWindowBits(Exp, ExpBits);
    std::vector<uint64_t> table((size_t{1} << (w - 1)) * n);
    std::vector<uint64_t> acc(n);
    ring.Enter(table.data(), Base, BaseN);
    if (w > 1) {
        std::vector<uint64_t> square(n);
        ring.Square(square.data(), table.data());
        for (size_t i = 1; i < (size_t{1} << (w - 1)); ++i) {
            ring.Multiply(table.data() + i * n, table.data() + (i - 1) * n, square.data());
        }
    }
    bool started = false;
    size_t i = ExpBits;  // bits below i remain
    while (i > 0) {
        if (!ExponentBit(Exp, i - 1)) {
            ring.Square(acc.data(), acc.data());
            --i;
            continue;
        }
        // The window: bits i-1 down to j, ending in a one.
        size_t j = i > w ? i - w : 0;
        while (!ExponentBit(Exp, j)) ++j;
        size_t value = 0;
        for (size_t b = i; b-- > j;) value = 2 * value + ExponentBit(Exp, b);
        const uint64_t* entry = table.data() + (value / 2) * n;
        if (!started) {
            std::copy(entry, entry + n, acc.begin());
            started = true;
        } else {
            for (size_t b = j; b < i; ++b) ring.Square(acc.data(), acc.data());
            ring.Multiply(acc.data(), acc.data(), entry);
        }
        i = j;
    }
    ring.Leave(R, acc.data());
}

}  // namespace

unsigned PowerWindowBits(const uint64_t* Exp, size_t ExpBits) {
    // Squarings are the same for every width; count the multiplications:
    // the table (one square and 2^(w-1) - 1 products) plus one per window
    // after the first.
    unsigned best = 1;
    size_t bestCost = SIZE_MAX;
    for (unsigned w = 1; w <= 7; ++w) {
        size_t cost = w > 1 ? (size_t{1} << (w - 1)) : 0;
        size_t windows = 0;
        for (size_t i = ExpBits; i > 0;) {
            if (!ExponentBit(Exp, i - 1)) {
                --i;
                continue;
            }
            ++windows;
            // The bits skipped below a window's lowest one are zeros that
            // the next scan passes over anyway.
            i = i > w ? i - w : 0;
        }
        cost += windows - 1;
        if (cost < bestCost) {
            bestCost = cost;
            best = w;
        }
    }
    return best;
}

void PowModWords(uint64_t* R, const uint64_t* Base, size_t BaseN, const uint64_t* Exp, size_t ExpN,
                 const uint64_t* M, size_t MN) {
    const size_t expBits = static_cast<size_t>(BitLengthOfWords(Exp, ExpN));
    if (expBits == 0) {
        // Base^0 = 1, reduced: 0 when M is 1.
        std::fill(R, R + MN, 0);
        R[0] = (MN == 1 && M[0] == 1) ? 0 : 1;
        return;
    }
    if ((M[0] & 1) && UseIfmaMontgomery(MN)) {
        TIfmaRing ring(M, MN);
        SlidingWindowPower(ring, R, Base, BaseN, Exp, expBits);
    } else if (M[0] & 1) {
        TMontgomeryRing ring(M, MN);
        SlidingWindowPower(ring, R, Base, BaseN, Exp, expBits);
    } else {
        TDivisionRing ring(M, MN);
        SlidingWindowPower(ring, R, Base, BaseN, Exp, expBits);
    }
}
