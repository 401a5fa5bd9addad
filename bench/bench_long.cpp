// TLongInteger arithmetic beside GMP: products, remainders, modular powers
// and decimal text at the sizes an RSA key works with. Operands are fixed
// pseudo-random values built from the same words for both libraries.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <random>
#include <string>
#include <vector>

#include "Long.h"
#include "words/MontgomeryIfma.h"
#include "words/ProcessorKernels.h"
#include "words/WordsDiv.h"
#include "words/WordsDivNewton.h"
#include "words/WordsDivRecursive.h"
#include "words/WordsMul.h"
#include "words/WordsMulAlgorithms.h"
#include "words/WordsPowMod.h"

namespace {

std::vector<uint64_t> RandomWords(int Bits, uint64_t Seed, bool Odd = false) {
    std::mt19937_64 rng(Seed);
    std::vector<uint64_t> words(static_cast<size_t>((Bits + 63) / 64));
    for (auto& w : words) w = rng();
    const int top = Bits % 64;
    if (top != 0) words.back() &= (uint64_t{1} << top) - 1;
    words.back() |= uint64_t{1} << ((Bits - 1) % 64);  // exactly Bits bits
    if (Odd) words[0] |= 1;
    return words;
}

TLongInteger Long(const std::vector<uint64_t>& Words) {
    TLongInteger v;
    v.FromWords(Words);
    return v;
}

// A GMP integer holding the same words, freed with the object.
struct Mpz {
    mpz_t v;
    Mpz() { mpz_init(v); }
    explicit Mpz(const std::vector<uint64_t>& Words) {
        mpz_init(v);
        mpz_import(v, Words.size(), -1, sizeof(uint64_t), 0, 0, Words.data());
    }
    ~Mpz() { mpz_clear(v); }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
};

// Products of two random values of the given size.
void BM_Multiply(benchmark::State& State) {
    const int bits = static_cast<int>(State.range(0));
    const TLongInteger a = Long(RandomWords(bits, 1)), b = Long(RandomWords(bits, 2));
    // x keeps its words between rounds, as GMP's result below does.
    TLongInteger x;
    for (auto _ : State) {
        x = a;
        x.Multiply(b);
        benchmark::DoNotOptimize(x);
    }
}
void BM_Multiply_Gmp(benchmark::State& State) {
    const int bits = static_cast<int>(State.range(0));
    Mpz a(RandomWords(bits, 1)), b(RandomWords(bits, 2)), x;
    for (auto _ : State) {
        mpz_mul(x.v, a.v, b.v);
        benchmark::DoNotOptimize(x.v);
    }
}
// The sizes of the growth table and plot: 1,024 to 1,048,576 bits.
void GrowthSizes(benchmark::internal::Benchmark* B) {
    for (int bits : {1024, 2048, 4096, 16384, 65536, 262144, 1048576}) B->Arg(bits);
    B->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_Multiply)->Apply(GrowthSizes);
BENCHMARK(BM_Multiply_Gmp)->Apply(GrowthSizes);

// One level of each product algorithm over the dispatch at a size in words
// (range 1), for measuring the thresholds of words/WordsMul.cpp: algorithm
// 0 schoolbook, 1 Karatsuba, 2 Toom-3, 3 the transform, 4 Toom-4.
void BM_MulWords(benchmark::State& State) {
    const int algorithm = static_cast<int>(State.range(0));
    const size_t n = static_cast<size_t>(State.range(1));
    const std::vector<uint64_t> a = RandomWords(static_cast<int>(64 * n), 1);
    const std::vector<uint64_t> b = RandomWords(static_cast<int>(64 * n), 2);
    std::vector<uint64_t> r(2 * n), scratch(MulScratch(n));
    for (auto _ : State) {
        switch (algorithm) {
            case 0:
                MulWordsBasecase(r.data(), a.data(), n, b.data(), n);
                break;
            case 1:
                MulKaratsuba(r.data(), a.data(), b.data(), n, scratch.data());
                break;
            case 2:
                MulToom3(r.data(), a.data(), b.data(), n, scratch.data());
                break;
            case 4:
                MulToom4(r.data(), a.data(), b.data(), n, scratch.data());
                break;
            default:
                MulNtt(r.data(), a.data(), n, b.data(), n);
                break;
        }
        benchmark::DoNotOptimize(r.data());
    }
}
BENCHMARK(BM_MulWords)
    ->ArgsProduct({{0, 1}, {24, 32, 40, 48}})
    ->ArgsProduct({{1, 2}, {160, 200, 250, 300, 400}})
    ->ArgsProduct({{2, 4}, {200, 300, 400, 500, 600, 800, 1024, 1300, 1700}})
    ->ArgsProduct({{2, 3}, {1700, 2000, 2048, 2500, 3500, 4096, 4500, 5500, 6500}})
    ->ArgNames({"algorithm", "words"})
    ->Unit(benchmark::kMicrosecond);

// A 4,096-bit value modulo a 2,048-bit one.
void BM_Modulus(benchmark::State& State) {
    const TLongInteger a = Long(RandomWords(4096, 3)), m = Long(RandomWords(2048, 4));
    for (auto _ : State) {
        TLongInteger x(a);
        x.Modulus(m);
        benchmark::DoNotOptimize(x);
    }
}
void BM_Modulus_Gmp(benchmark::State& State) {
    Mpz a(RandomWords(4096, 3)), m(RandomWords(2048, 4)), x;
    for (auto _ : State) {
        mpz_tdiv_r(x.v, a.v, m.v);
        benchmark::DoNotOptimize(x.v);
    }
}
BENCHMARK(BM_Modulus)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Modulus_Gmp)->Unit(benchmark::kMicrosecond);

// A 2n-bit value divided by an n-bit one (the quotient), n the argument.
void BM_Divide(benchmark::State& State) {
    const int bits = static_cast<int>(State.range(0));
    const TLongInteger a = Long(RandomWords(2 * bits, 9)), b = Long(RandomWords(bits, 10));
    // x keeps its words between rounds, as GMP's quotient below does.
    TLongInteger x;
    for (auto _ : State) {
        x = a;
        x.Divide(b);
        benchmark::DoNotOptimize(x);
    }
}
void BM_Divide_Gmp(benchmark::State& State) {
    const int bits = static_cast<int>(State.range(0));
    Mpz a(RandomWords(2 * bits, 9)), b(RandomWords(bits, 10)), x;
    for (auto _ : State) {
        mpz_tdiv_q(x.v, a.v, b.v);
        benchmark::DoNotOptimize(x.v);
    }
}
BENCHMARK(BM_Divide)->Apply(GrowthSizes);
BENCHMARK(BM_Divide_Gmp)->Apply(GrowthSizes);

// One division of 2n words by n (range 1) by algorithm D (algorithm 0) or
// the recursion (1), for the threshold of words/WordsDivRecursive.cpp.
void BM_DivRemWords(benchmark::State& State) {
    const bool recursive = State.range(0) != 0;
    const size_t n = static_cast<size_t>(State.range(1));
    const std::vector<uint64_t> a = RandomWords(static_cast<int>(128 * n) - 1, 11);
    const std::vector<uint64_t> b = RandomWords(static_cast<int>(64 * n), 12);
    const uint64_t dInv = TwoWordReciprocal(b[n - 1], b[n - 2]);
    std::vector<uint64_t> u(2 * n), q(n), scratch(n + 1);
    for (auto _ : State) {
        u = a;
        if (recursive) {
            DivRemRecursive(q.data(), u.data(), n, b.data(), n, dInv, scratch.data());
        } else {
            DivRemNormalised(q.data(), u.data(), 2 * n, b.data(), n, dInv);
        }
        benchmark::DoNotOptimize(u.data());
    }
}
BENCHMARK(BM_DivRemWords)
    ->ArgsProduct({{0, 1}, {120, 160, 240, 320}})
    ->ArgNames({"recursive", "words"})
    ->Unit(benchmark::kMicrosecond);

// One division of 2n words by n (range 1) by the recursion (algorithm 0)
// or through the reciprocal, its computation included (1), for the
// threshold of words/WordsDivNewton.cpp.
void BM_DivNewtonWords(benchmark::State& State) {
    const bool newton = State.range(0) != 0;
    const size_t n = static_cast<size_t>(State.range(1));
    const std::vector<uint64_t> a = RandomWords(static_cast<int>(128 * n) - 1, 11);
    const std::vector<uint64_t> b = RandomWords(static_cast<int>(64 * n), 12);
    const uint64_t dInv = TwoWordReciprocal(b[n - 1], b[n - 2]);
    std::vector<uint64_t> u(2 * n), q(n), scratch(DivRemByReciprocalScratch(n));
    for (auto _ : State) {
        u = a;
        if (newton) {
            const TReciprocalDivisor divisor(b.data(), n);
            DivRemByReciprocal(q.data(), u.data(), n, divisor, scratch.data());
        } else {
            DivRemRecursive(q.data(), u.data(), n, b.data(), n, dInv, scratch.data());
        }
        benchmark::DoNotOptimize(u.data());
    }
}
BENCHMARK(BM_DivNewtonWords)
    ->ArgsProduct({{0, 1}, {1000, 4096, 16384}})
    ->ArgNames({"newton", "words"})
    ->Unit(benchmark::kMicrosecond);

// Base below an odd modulus of the given size; the exponent either of the
// modulus' full size (a private-key operation) or 65,537 (a public one).
std::vector<uint64_t> Exponent(int Bits, bool Full) {
    return Full ? RandomWords(Bits, 7) : std::vector<uint64_t>{65537};
}
void BM_PowAndMod(benchmark::State& State) {
    const int bits = static_cast<int>(State.range(0));
    const bool full = State.range(1) != 0;
    const TLongInteger base = Long(RandomWords(bits - 1, 5));
    const TLongInteger m = Long(RandomWords(bits, 6, true));
    const TLongInteger e = Long(Exponent(bits, full));
    for (auto _ : State) {
        TLongInteger x(base);
        x.PowAndMod(e, m);
        benchmark::DoNotOptimize(x);
    }
}
void BM_PowAndMod_Gmp(benchmark::State& State) {
    const int bits = static_cast<int>(State.range(0));
    const bool full = State.range(1) != 0;
    Mpz base(RandomWords(bits - 1, 5)), m(RandomWords(bits, 6, true)), e(Exponent(bits, full)), x;
    for (auto _ : State) {
        mpz_powm(x.v, base.v, e.v, m.v);
        benchmark::DoNotOptimize(x.v);
    }
}
BENCHMARK(BM_PowAndMod)
    ->ArgsProduct({{1024, 2048, 3072, 4096, 8192}, {1, 0}})
    ->ArgNames({"bits", "full_exp"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PowAndMod_Gmp)
    ->ArgsProduct({{1024, 2048, 3072, 4096, 8192}, {1, 0}})
    ->ArgNames({"bits", "full_exp"})
    ->Unit(benchmark::kMicrosecond);

// One full-size power modulo an odd modulus of n words (range 1) on the
// IFMA ring (ifma 1) or the 64-bit Montgomery ring (0), for the sizes
// UseIfmaMontgomery (words/MontgomeryIfma.h) picks the IFMA ring at.
void BM_PowModRing(benchmark::State& State) {
    const bool ifma = State.range(0) != 0;
    const size_t n = static_cast<size_t>(State.range(1));
    const int bits = static_cast<int>(64 * n);
    const std::vector<uint64_t> base = RandomWords(bits - 1, 5), m = RandomWords(bits, 6, true),
                                e = RandomWords(bits, 7);
    std::vector<uint64_t> r(n);
    EnableIfmaKernels(ifma);
    if (ifma && !UseIfmaMontgomery(n)) {
        EnableIfmaKernels(true);
        State.SkipWithError("the IFMA ring does not serve this size here");
        return;
    }
    for (auto _ : State) {
        PowModWords(r.data(), base.data(), n, e.data(), n, m.data(), n);
        benchmark::DoNotOptimize(r.data());
    }
    EnableIfmaKernels(true);
}
BENCHMARK(BM_PowModRing)
    ->ArgsProduct({{0, 1}, {16, 20, 26, 32, 48, 52, 64, 96, 128, 192, 259}})
    ->ArgNames({"ifma", "words"})
    ->Unit(benchmark::kMicrosecond);

// Decimal text of a value of the given size, both ways.
void BM_ToString10(benchmark::State& State) {
    const TLongInteger a = Long(RandomWords(static_cast<int>(State.range(0)), 8));
    for (auto _ : State) benchmark::DoNotOptimize(a.ToString10());
}
void BM_ToString10_Gmp(benchmark::State& State) {
    Mpz a(RandomWords(static_cast<int>(State.range(0)), 8));
    std::vector<char> buffer(mpz_sizeinbase(a.v, 10) + 2);
    for (auto _ : State) benchmark::DoNotOptimize(mpz_get_str(buffer.data(), 10, a.v));
}
void BM_FromString10(benchmark::State& State) {
    const std::string text = Long(RandomWords(static_cast<int>(State.range(0)), 8)).ToString10();
    // x keeps its words between rounds, as GMP's result below does.
    TLongInteger x;
    for (auto _ : State) {
        x.FromString10(text);
        benchmark::DoNotOptimize(x);
    }
}
void BM_FromString10_Gmp(benchmark::State& State) {
    const std::string text = Long(RandomWords(static_cast<int>(State.range(0)), 8)).ToString10();
    Mpz x;
    for (auto _ : State) {
        mpz_set_str(x.v, text.c_str(), 10);
        benchmark::DoNotOptimize(x.v);
    }
}
BENCHMARK(BM_ToString10)->Apply(GrowthSizes);
BENCHMARK(BM_ToString10_Gmp)->Apply(GrowthSizes);
BENCHMARK(BM_FromString10)->Apply(GrowthSizes);
BENCHMARK(BM_FromString10_Gmp)->Apply(GrowthSizes);

}  // namespace

BENCHMARK_MAIN();
