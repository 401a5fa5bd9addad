// The strong tests sixteen bases at a time (StrongTestLanes) and sixteen
// moduli at a time (StrongTestModuli) against the plain model, lane by lane, for moduli of every
// size the kernel holds (2 to 8 words, each digit count it uses): primes, primes with many factors
// 2 in n - 1, products of two close primes, squares of primes, Carmichael numbers, strong
// pseudoprimes to many small bases, random odd numbers and numbers next to powers of two; counts
// that fill the lanes partly and across passes. Then the prime walk in every kernel mode against
// the plain walk at the sizes the kernel serves and across word boundaries.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "GmpOracle.h"
#include "KernelModes.h"
#include "Prime.h"
#include "PrimeModels.h"
#include "PrimeWalk.h"
#include "words/StrongLanesIfma.h"
#include "words/StrongModuliIfma.h"

namespace {

bool IsPrime(const mpz_class& N) { return mpz_probab_prime_p(N.get_mpz_t(), 30) != 0; }

mpz_class NextPrime(const mpz_class& N) {
    mpz_class p;
    mpz_nextprime(p.get_mpz_t(), N.get_mpz_t());
    return p;
}

// The first prime 2^Twos k + 1 with k from Start on.
mpz_class PrimeWithTwos(const mpz_class& Start, int Twos) {
    for (mpz_class k = Start;; ++k) {
        const mpz_class n = (k << Twos) + 1;
        if (IsPrime(n)) return n;
    }
}

// The first Carmichael number (6k + 1)(12k + 1)(18k + 1) (Chernick) with k
// from Start on: all three factors prime.
mpz_class Chernick(const mpz_class& Start) {
    for (mpz_class k = Start;; ++k) {
        const mpz_class a = 6 * k + 1, b = 12 * k + 1, c = 18 * k + 1;
        if (IsPrime(a) && IsPrime(b) && IsPrime(c)) return a * b * c;
    }
}

// The strong test itself, base 2 included (PlainStrongTest passes base 2
// untested): a^d = 1 or a^(d 2^r) = N - 1 for some r < s.
bool StrongModel(const mpz_class& A, const mpz_class& N) {
    const mpz_class m = N - 1;
    const unsigned long s = mpz_scan1(m.get_mpz_t(), 0);
    const mpz_class d = m >> s;
    mpz_class x;
    mpz_powm(x.get_mpz_t(), A.get_mpz_t(), d.get_mpz_t(), N.get_mpz_t());
    if (x == 1 || x == m) return true;
    for (unsigned long r = 1; r < s; ++r) {
        x = x * x % N;
        if (x == m) return true;
    }
    return false;
}

std::vector<mpz_class> Moduli() {
    std::mt19937_64 rng(77);
    // Strong pseudoprimes to every prime base up to 37 and up to 41
    // (Sorenson and Webster), and Carmichael numbers of two and three
    // words.
    std::vector<mpz_class> moduli = {mpz_class("318665857834031151167461"),
                                     mpz_class("3317044064679887385961981"),
                                     Chernick(mpz_class(1) << 20), Chernick(mpz_class(1) << 40)};
    for (int bits : {65, 127, 128, 129, 192, 193, 255, 256, 257, 320, 384, 448, 511, 512}) {
        const mpz_class prime = NextPrime(RandomMpz(rng, bits));
        moduli.push_back(prime);
        const mpz_class half = NextPrime(RandomMpz(rng, bits / 2));
        moduli.push_back(half * NextPrime(half + 1));
        moduli.push_back(half * half);
        moduli.push_back(RandomMpz(rng, bits) | 1);
        moduli.push_back((mpz_class(1) << (bits - 1)) + 1);
        moduli.push_back((mpz_class(1) << bits) - 1);
        if (bits > 64 + 40) moduli.push_back(PrimeWithTwos(RandomMpz(rng, bits - 40), 40));
    }
    return moduli;
}

TEST(StrongLanes, AgreesWithPlainModelLaneByLane) {
    if (!UseStrongLanes(4)) GTEST_SKIP() << "no AVX-512 IFMA on this processor";
    std::mt19937_64 rng(78);
    std::vector<uint64_t> bases = {1, 2, 3};
    for (uint64_t p : {5,  7,  11, 13, 17, 19, 23, 29, 31,  37,  41,  43,  47,  53,  59,
                       61, 67, 71, 73, 79, 83, 89, 97, 101, 103, 107, 109, 113, 127, 131}) {
        bases.push_back(p);
    }
    bases.push_back((uint64_t{1} << 52) - 1);
    bases.push_back(uint64_t{1} << 51);
    for (int i = 0; i < 5; ++i) bases.push_back(rng() >> 12 | 1);
    for (const mpz_class& n : Moduli()) {
        const size_t words = (mpz_sizeinbase(n.get_mpz_t(), 2) + 63) / 64;
        if (words < 2) continue;  // the square of a 32-bit prime at 65 bits
        ASSERT_TRUE(StrongLanesFit(words)) << n.get_str();
        const std::vector<uint64_t> m = WordsOf(n, words);
        std::vector<bool> expected;
        for (uint64_t a : bases) expected.push_back(StrongModel(MpzOfWords({a}), n));
        // Every count from one lane to three passes, the last partly filled.
        for (size_t count : {size_t{1}, size_t{15}, size_t{16}, size_t{17}, bases.size()}) {
            const std::unique_ptr<bool[]> out(new bool[count]);
            StrongTestLanes(m.data(), words, bases.data(), count, out.get());
            for (size_t k = 0; k < count; ++k) {
                EXPECT_EQ(out[k], expected[k])
                    << "n " << n.get_str() << ", base " << bases[k] << ", count " << count;
            }
        }
    }
}

// The moduli of each size sixteen (and fewer) at a time, so that lanes of
// one call differ in length, in the factors 2 of n - 1 (from 1 to 511) and
// in the verdict.
TEST(StrongModuli, AgreesWithPlainModelLaneByLane) {
    if (!UseStrongModuli(4)) GTEST_SKIP() << "no AVX-512 IFMA on this processor";
    std::vector<mpz_class> bySize[9];
    for (const mpz_class& n : Moduli()) {
        const size_t words = (mpz_sizeinbase(n.get_mpz_t(), 2) + 63) / 64;
        if (words >= 2) bySize[words].push_back(n);
    }
    for (size_t words = 2; words <= 8; ++words) {
        const std::vector<mpz_class>& moduli = bySize[words];
        ASSERT_FALSE(moduli.empty()) << words;
        std::vector<std::vector<uint64_t>> w;
        for (const mpz_class& n : moduli) w.push_back(WordsOf(n, words));
        for (uint64_t a : {uint64_t{2}, uint64_t{3}, uint64_t{131}, (uint64_t{1} << 52) - 1}) {
            for (size_t lanes : {size_t{1}, size_t{7}, StrongModuliLanes}) {
                for (size_t first = 0; first < moduli.size(); first += lanes) {
                    const size_t count = std::min(lanes, moduli.size() - first);
                    const uint64_t* m[StrongModuliLanes];
                    bool out[StrongModuliLanes];
                    for (size_t k = 0; k < count; ++k) m[k] = w[first + k].data();
                    StrongTestModuli(m, words, count, a, out);
                    for (size_t k = 0; k < count; ++k) {
                        EXPECT_EQ(out[k], StrongModel(mpz_class(static_cast<unsigned long>(a)),
                                                      moduli[first + k]))
                            << "n " << moduli[first + k].get_str() << ", base " << a << ", lanes "
                            << lanes;
                    }
                }
            }
        }
    }
}

TEST(StrongLanes, FitsTwoToEightWords) {
    const struct {
        size_t Words;
        bool Fits;
    } cases[] = {{0, false}, {1, false}, {2, true}, {4, true}, {8, true}, {9, false}};
    for (const auto& c : cases) EXPECT_EQ(StrongLanesFit(c.Words), c.Fits) << c.Words;
}

using WalkKernels = KernelModesTest;
INSTANTIATE_TEST_SUITE_P(Modes, WalkKernels, ::testing::ValuesIn(AllKernelModes), KernelModeName);

// The walk from random starts at sizes of 2 to 8 words, each digit count
// of the lane kernel, through the lanes (Ifma) and the tester alone.
TEST_P(WalkKernels, WalkEqualsPlainWalk) {
    std::mt19937_64 rng(79);
    const std::vector<TLongInteger> table = SmallPrimes(32);
    const auto plainTable = FirstPrimesMpz(32);
    for (int bits : {70, 128, 130, 190, 256, 257, 320, 384, 448, 512}) {
        for (int i = 0; i < 2; ++i) {
            const mpz_class r = RandomMpz(rng, bits - 3) | 1;
            EXPECT_MPZ_EQ(ToMpz(RandomPrimeFrom(FromMpz(r), table)), PlainWalk(r, plainTable))
                << bits << " bits, r " << r.get_str(16);
        }
    }
}

// Walks from just above the last prime below 2^(64 k): the candidates have
// k words up to 2^(64 k) and k + 1 beyond, so that a batch of survivors
// can hold both sizes (and then takes the tester alone).
TEST_P(WalkKernels, WalkAcrossAWordBoundary) {
    const std::vector<TLongInteger> table = SmallPrimes(32);
    const auto plainTable = FirstPrimesMpz(32);
    for (int words : {2, 4, 7}) {
        mpz_class below = (mpz_class(1) << (64 * words)) - 1;
        while (!IsPrime(below)) below -= 2;
        const mpz_class r = below / 6 + 1;
        const mpz_class found = ToMpz(RandomPrimeFrom(FromMpz(r), table));
        EXPECT_MPZ_EQ(found, PlainWalk(r, plainTable)) << words << " words";
        EXPECT_MPZ_GT(found, mpz_class(1) << (64 * words));
    }
}

}  // namespace
