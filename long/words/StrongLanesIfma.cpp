#include "words/StrongLanesIfma.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "words/LaneMontgomeryIfma.h"
#include "words/ProcessorKernels.h"
#include "words/Words.h"
#include "words/WordsDiv.h"

namespace {

using namespace lanes;

#ifdef VANTOREL_IFMA_INTRINSICS

bool Bit(const uint64_t* W, int64_t Index) { return (W[Index / 64] >> (Index % 64)) & 1; }

// What every lane shares: the modulus and the constants of its Montgomery
// arithmetic, in digits.
struct TLaneModulus {
    uint64_t M[MaxDigits] = {};
    uint64_t One[MaxDigits] = {};       // R mod M
    uint64_t MinusOne[MaxDigits] = {};  // M - (R mod M)
    uint64_t RSquared[MaxDigits] = {};  // R^2 mod M
    uint64_t Inv = 0;                   // -M^-1 mod 2^52
};

// 2^Bits mod M[0..N) by division (once per modulus).
std::vector<uint64_t> PowerOfTwoMod(size_t Bits, const uint64_t* M, size_t N) {
    const size_t words = std::max(Bits / 64 + 1, N);
    std::vector<uint64_t> power(words, 0), remainder(N, 0), scratch(DivRemScratch(words, N));
    power[Bits / 64] = uint64_t{1} << (Bits % 64);
    DivRemWords(nullptr, remainder.data(), power.data(), words, M, N, scratch.data());
    return remainder;
}

TLaneModulus PrepareModulus(const uint64_t* M, size_t N) {
    TLaneModulus mod;
    const size_t digits = DigitsFor(N);
    ToDigits(mod.M, digits, M, N);
    std::vector<uint64_t> one = PowerOfTwoMod(52 * digits, M, N);
    ToDigits(mod.One, digits, one.data(), N);
    std::vector<uint64_t> minusOne(N);
    SubtractWords(minusOne.data(), M, one.data(), N);
    ToDigits(mod.MinusOne, digits, minusOne.data(), N);
    const std::vector<uint64_t> squared = PowerOfTwoMod(104 * digits, M, N);
    ToDigits(mod.RSquared, digits, squared.data(), N);
    mod.Inv = NegatedInverse(M[0]);
    return mod;
}

// Results[k] for Lanes bases: the powers a^d by a left-to-right sliding
// window over d (HAC 14.85), whose windows every lane shares, then the
// squarings up to a^(d 2^(s-1)) while some lane has not yet passed. Bits of
// d: bit i is bit i + s of M, as M - 1 differs from M only in bit 0.
template <size_t I>
VANTOREL_IFMA_TARGET void TestLanes(const TLaneModulus& Mod, const uint64_t* M, size_t N,
                                    const uint64_t* Bases, bool* Results) {
    TLaneRing<I> ring;
    ring.M = Broadcast<I>(Mod.M);
    for (size_t g = 0; g < Groups; ++g) {
        ring.Inv[g] = _mm512_set1_epi64(static_cast<long long>(Mod.Inv));
    }
    const TLanes<I> one = Broadcast<I>(Mod.One), minusOne = Broadcast<I>(Mod.MinusOne);

    const int64_t bits = BitLengthOfWords(M, N);
    int64_t twos = 1;
    while (!Bit(M, twos)) ++twos;
    const unsigned width = I <= 5 ? 4 : 5;

    // The odd powers a^1, a^3, ..., a^(2^width - 1), in Montgomery form.
    TLanes<I> base{};
    for (size_t g = 0; g < Groups; ++g) {
        for (size_t j = 0; j < I; ++j) base.D[g][j] = _mm512_setzero_si512();
        base.D[g][0] = _mm512_loadu_si512(Bases + 8 * g);
    }
    TLanes<I> table[16];
    table[0] = Multiply(base, Broadcast<I>(Mod.RSquared), ring);
    const TLanes<I> square = Multiply(table[0], table[0], ring);
    for (size_t v = 1; v < (size_t{1} << (width - 1)); ++v) {
        table[v] = Multiply(table[v - 1], square, ring);
    }

    auto dBit = [M, twos](int64_t Index) { return Bit(M, Index + twos); };
    int64_t i = bits - twos - 1;  // d's bits i .. 0 remain
    TLanes<I> x{};
    bool first = true;
    while (i >= 0) {
        if (!dBit(i)) {
            x = Square(x, ring);
            --i;
            continue;
        }
        int64_t low = std::max<int64_t>(i - static_cast<int64_t>(width) + 1, 0);
        while (!dBit(low)) ++low;
        size_t value = 0;
        for (int64_t b = i; b >= low; --b) value = 2 * value + dBit(b);
        if (first) {
            x = table[value / 2];
            first = false;
        } else {
            for (int64_t b = i; b >= low; --b) x = Square(x, ring);
            x = Multiply(x, table[value / 2], ring);
        }
        i = low - 1;
    }

    constexpr uint32_t all = (uint32_t{1} << Lanes) - 1;
    Reduce(x, ring);
    uint32_t passed = EqualLanes(x, one) | EqualLanes(x, minusOne);
    // Once a power is 1 every later one is, and 1 is not M - 1: a lane
    // passes exactly when some power up to a^(d 2^(s-1)) is M - 1.
    for (int64_t r = 1; r < twos && passed != all; ++r) {
        x = Square(x, ring);
        Reduce(x, ring);
        passed |= EqualLanes(x, minusOne);
    }
    for (size_t k = 0; k < Lanes; ++k) Results[k] = (passed >> k) & 1;
}

#endif

}  // namespace

bool StrongLanesFit(size_t N) { return N >= 2 && DigitsFor(N) <= MaxDigits; }

bool UseStrongLanes(size_t N) {
#ifdef VANTOREL_IFMA_INTRINSICS
    return StrongLanesFit(N) && HasIfma();
#else
    return false;
#endif
}

void StrongTestLanes(const uint64_t* M, size_t N, const uint64_t* Bases, size_t Count,
                     bool* Results) {
#ifdef VANTOREL_IFMA_INTRINSICS
    const TLaneModulus mod = PrepareModulus(M, N);
    for (size_t first = 0; first < Count; first += Lanes) {
        // Unused lanes test base 1, which passes; their results are dropped.
        uint64_t bases[Lanes];
        bool results[Lanes];
        const size_t used = std::min(Lanes, Count - first);
        for (size_t k = 0; k < Lanes; ++k) bases[k] = k < used ? Bases[first + k] : 1;
        switch (DigitsFor(N)) {
            case 3:
                TestLanes<3>(mod, M, N, bases, results);
                break;
            case 4:
                TestLanes<4>(mod, M, N, bases, results);
                break;
            case 5:
                TestLanes<5>(mod, M, N, bases, results);
                break;
            case 7:
                TestLanes<7>(mod, M, N, bases, results);
                break;
            case 8:
                TestLanes<8>(mod, M, N, bases, results);
                break;
            case 9:
                TestLanes<9>(mod, M, N, bases, results);
                break;
            default:
                TestLanes<10>(mod, M, N, bases, results);
                break;
        }
        std::copy(results, results + used, Results + first);
    }
#else
    // Unreachable: UseStrongLanes() is false in such a build.
    (void)M, (void)N, (void)Bases, (void)Count, (void)Results;
    std::abort();
#endif
}
