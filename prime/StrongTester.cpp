// The strong probable-prime test on words (TStrongTester) and
// MillerRabinTest, the rules of the public test around it.
#include "StrongTester.h"

#include <algorithm>
#include <bit>
#include <string>

#include "Prime.h"
#include "words/MontgomeryIfma.h"
#include "words/Words.h"
#include "words/WordsDiv.h"
#include "words/WordsMul.h"
#include "words/WordsPowMod.h"

namespace {

bool Bit(const uint64_t* W, int64_t Index) { return (W[Index / 64] >> (Index % 64)) & 1; }

// 128 bits of W[0..N) from bit Start on (zeros above the top word).
TDoubleWord Bits128(const uint64_t* W, size_t N, int64_t Start) {
    const size_t w = static_cast<size_t>(Start / 64);
    const unsigned b = static_cast<unsigned>(Start % 64);
    auto word = [W, N](size_t I) -> uint64_t { return I < N ? W[I] : 0; };
    TDoubleWord v = (static_cast<TDoubleWord>(word(w + 1)) << 64) | word(w);
    if (b != 0) v = (v >> b) | (static_cast<TDoubleWord>(word(w + 2)) << (128 - b));
    return v;
}

// X := X A mod M for X < M of N words, A < 2^63, M of Bits > 64 bits with
// its top 64 bits Top and their reciprocal TopInverse (see MultiplySmall).
// With Fixed non-zero the size is a constant and both rows unroll inline.
template <size_t Fixed>
[[gnu::always_inline]] inline void MultiplyWordMod(uint64_t* X, uint64_t A, const uint64_t* M,
                                                   size_t N, int64_t Bits, uint64_t Top,
                                                   uint64_t TopInverse) {
    const size_t n = Fixed != 0 ? Fixed : N;
    uint64_t hi = 0;
    if constexpr (Fixed != 0) {
        for (size_t i = 0; i < n; ++i) {
            const TDoubleWord p = static_cast<TDoubleWord>(X[i]) * A + hi;
            X[i] = static_cast<uint64_t>(p);
            hi = static_cast<uint64_t>(p >> 64);
        }
    } else {
        hi = MulWordRow(X, X, n, A);
    }
    const int64_t k = Bits - 64;
    // T >> k for T = hi:X, built without a temporary: T has n + 1 words.
    TDoubleWord tTop = Bits128(X, n, k);
    const int64_t hiStart = static_cast<int64_t>(64 * n) - k;  // where hi lands in T >> k
    if (hiStart < 128) tTop |= static_cast<TDoubleWord>(hi) << hiStart;
    uint64_t remainder = 0;
    const uint64_t q = DivTwoByOne(static_cast<uint64_t>(tTop >> 64), static_cast<uint64_t>(tTop),
                                   Top, TopInverse, remainder);
    uint64_t borrow = 0;
    if constexpr (Fixed != 0) {
        for (size_t i = 0; i < n; ++i) {
            const TDoubleWord p = static_cast<TDoubleWord>(q) * M[i] + borrow;
            const uint64_t low = static_cast<uint64_t>(p);
            borrow = static_cast<uint64_t>(p >> 64) + (X[i] < low);
            X[i] -= low;
        }
    } else {
        borrow = SubMulWordRow(X, M, n, q);
    }
    // The borrow out of T - q M below word n must cancel hi exactly, unless
    // the estimate was one too large.
    if (borrow != hi) AddWords(X, X, M, n);
}

}  // namespace

TStrongTester::TStrongTester(std::span<const uint64_t> N)
    : FMont(N.data(), N.size()),
      FSize(N.size()),
      FBits(BitLengthOfWords(N.data(), N.size())),
      FOne(N.size(), 0),
      FMinusOne(N.size(), 0),
      FOdd(N.size(), 0),
      FScratch(FMont.ScratchSize()),
      FX(N.size(), 0),
      FBase(N.size(), 0) {
    // R mod N: 2^(bits - 1) < N, doubled up to 2^(64 n); at most 64 steps,
    // each with one subtraction at most.
    const size_t n = FSize;
    FOne[static_cast<size_t>((FBits - 1) / 64)] = uint64_t{1} << ((FBits - 1) % 64);
    for (int64_t i = FBits - 1; i < static_cast<int64_t>(64 * n); ++i) {
        const uint64_t carry = ShiftWordsLeft(FOne.data(), FOne.data(), n, 1);
        if (carry != 0 || CompareWords(FOne.data(), N.data(), n) >= 0)
            SubtractWords(FOne.data(), FOne.data(), N.data(), n);
    }
    SubtractWords(FMinusOne.data(), N.data(), FOne.data(), n);

    // N - 1 = d 2^s: N is odd, so N - 1 is N with bit 0 cleared, and it is
    // not zero because N >= 3.
    std::copy(N.begin(), N.end(), FOdd.begin());
    FOdd[0] &= ~uint64_t{1};
    size_t zeroWords = 0;
    while (FOdd[zeroWords] == 0) ++zeroWords;
    const unsigned bitShift = static_cast<unsigned>(std::countr_zero(FOdd[zeroWords]));
    FTwos = static_cast<int64_t>(64 * zeroWords + bitShift);
    if (zeroWords != 0) {
        std::copy(FOdd.begin() + static_cast<std::ptrdiff_t>(zeroWords), FOdd.end(), FOdd.begin());
        std::fill(FOdd.end() - static_cast<std::ptrdiff_t>(zeroWords), FOdd.end(), 0);
    }
    ShiftWordsRight(FOdd.data(), FOdd.data(), n, bitShift);
    FOddBits = BitLengthOfWords(FOdd.data(), FSize);
    if (FBits > 64) {
        FTop = static_cast<uint64_t>(Bits128(N.data(), n, FBits - 64));
        FTopInverse = WordReciprocal(FTop);
    }
}

bool TStrongTester::Equals(const uint64_t* X, const std::vector<uint64_t>& Y) const {
    return std::equal(X, X + FSize, Y.begin());
}

// X := X A mod N for X < N, A < 2^63 (A < N when N has one word). The
// quotient is estimated from the top 64 bits of N: with k = bits - 64 the
// estimate floor((T >> k) / (N >> k)) is the true quotient or one more,
// because T / (N >> k) exceeds T / N by less than A / 2^63 < 1; the high
// word of T >> k stays below N >> k for the same reason, so one 2-by-1
// division by the precomputed reciprocal gives the estimate.
void TStrongTester::MultiplySmall(uint64_t* X, uint64_t A) const {
    const uint64_t* np = FMont.Modulus();
    if (FBits <= 64) {
        X[0] = static_cast<uint64_t>(static_cast<TDoubleWord>(X[0]) * A % np[0]);
        return;
    }
    switch (FSize) {
        case 4:
            return MultiplyWordMod<4>(X, A, np, FSize, FBits, FTop, FTopInverse);
        case 8:
            return MultiplyWordMod<8>(X, A, np, FSize, FBits, FTop, FTopInverse);
        default:
            return MultiplyWordMod<0>(X, A, np, FSize, FBits, FTop, FTopInverse);
    }
}

// X := A^d in Montgomery form for a one-word base A (A < 2^63, and A < N
// when N has one word), by a left-to-right sliding window over d whose
// window values v keep A^v below 2^63 (HAC 14.85): each window costs one
// multiplication by the word A^v instead of one per set bit.
void TStrongTester::PowerOfWord(uint64_t* X, uint64_t A, uint64_t* Scratch) const {
    // Window width: the largest w with A^(2^w - 1) < 2^63 (one word when N
    // has one word, where A^v must stay below N instead).
    unsigned width = 1;
    if (FBits > 64 && A >= 2) {
        const unsigned bitsOfA = static_cast<unsigned>(std::bit_width(A));
        while (width < 6 && ((uint64_t{1} << (width + 1)) - 1) * bitsOfA <= 63) ++width;
    }
    uint64_t powers[64];  // A^v for v < 2^width
    powers[0] = 1;
    for (size_t v = 1; v < (size_t{1} << width); ++v) powers[v] = powers[v - 1] * A;
    const uint64_t* d = FOdd.data();
    std::copy(FOne.begin(), FOne.end(), X);
    int64_t i = FOddBits - 1;  // bits i .. 0 remain
    bool first = true;
    while (i >= 0) {
        if (!Bit(d, i)) {
            FMont.Square(X, X, Scratch);
            --i;
            continue;
        }
        int64_t low = std::max<int64_t>(i - static_cast<int64_t>(width) + 1, 0);
        while (!Bit(d, low)) ++low;
        uint64_t value = 0;
        for (int64_t b = i; b >= low; --b) value = 2 * value + Bit(d, b);
        if (!first) {
            for (int64_t b = i; b >= low; --b) FMont.Square(X, X, Scratch);
        }
        MultiplySmall(X, powers[value]);
        first = false;
        i = low - 1;
    }
}

bool TStrongTester::Passes(std::span<const uint64_t> Base) {
    const size_t n = FSize;
    const uint64_t* np = FMont.Modulus();
    uint64_t* x = FX.data();
    uint64_t* scratch = FScratch.data();
    const bool small =
        Base.size() == 1 && (FBits > 64 ? Base[0] < (uint64_t{1} << 63) : Base[0] < np[0]);
    if (!Base.empty() && UseIfmaMontgomery(n)) {
        // a^d by the IFMA kernel, then into this tester's form for the
        // squarings that follow (few: s is 1 or 2 for most candidates).
        PowModWords(FBase.data(), Base.data(), Base.size(), FOdd.data(), FSize, np, n);
        FMont.ToMontgomery(x, FBase.data(), n);
    } else if (small) {
        // Multiplying by a word directly is cheaper than a Montgomery
        // product with a R.
        PowerOfWord(x, Base[0], scratch);
    } else {
        uint64_t* b = FBase.data();
        FMont.ToMontgomery(b, Base.data(), Base.size());
        std::copy(b, b + n, x);
        for (int64_t i = FOddBits - 2; i >= 0; --i) {
            FMont.Square(x, x, scratch);
            if (Bit(FOdd.data(), i)) FMont.Multiply(x, x, b, scratch);
        }
    }
    if (Equals(x, FOne) || Equals(x, FMinusOne)) return true;
    // The further powers a^(d 2^r), r = 1 .. s - 1, each the square of the
    // one before. Once a power is 1 every later one is 1 too, and 1 is not
    // N - 1, so the answer is already false then.
    for (int64_t r = 1; r < FTwos; ++r) {
        FMont.Square(x, x, scratch);
        if (Equals(x, FMinusOne)) return true;
        if (Equals(x, FOne)) return false;
    }
    return false;
}

// The rules in order: a candidate below 2 fails (1 would make the halving of
// n - 1 endless, and no negative number is prime); a two-bit candidate is
// decided by its leading hexadecimal digit (2 and 3 pass for every base);
// base 2 passes every odd candidate without a test; an even candidate fails.
// The strong test itself squares each power into the next (the same powers
// as raising the base afresh) in Montgomery arithmetic.
bool MillerRabinTest(const TLongInteger& Base, const TLongInteger& Candidate) {
    static const TLongInteger two(int32_t{2});
    if (Candidate.LessThan(two)) return false;
    if (Candidate.Digit() == 2) {
        const std::string text = Candidate.ToString16();
        if (!text.empty()) {
            if (text[0] == '2' || text[0] == '3') return true;
            if (text[0] == '0' || text[0] == '1') return false;
        }
    }
    if (Base.Digit() == 2 && Base.IsEven() && Candidate.IsOdd()) return true;
    if (Candidate.IsEven()) return false;
    TStrongTester tester(Candidate.Words());
    return tester.Passes(Base.Words());
}
