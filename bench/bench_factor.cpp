// Factoring beside PARI/GP: random semiprimes (two primes of equal size) of
// 128 to 256 bits, ours on every core against PARI's factorint on the very
// same N (PARI on one thread, as the library runs by default), and a 40-bit
// factor of a 512-bit N by rho and by ECM alone. One run per size: the
// larger sizes take seconds to minutes, so the figures are single
// measurements on a machine that may be shared. Last, the sieve's linear
// algebra alone on sieve-shaped matrices of 10,000 and 40,000 columns (100
// rows more than columns, about 24 odd entries a row), ours only; and the
// sieve alone on one thread (its CPU time the figure, steadier than a whole
// run on a shared machine): two polynomial families of the semiprime of 224
// and of 256 bits.
#include <benchmark/benchmark.h>
#include <gmpxx.h>
#include <pari/pari.h>

#include <map>
#include <random>
#include <string>

#include "Factorize.h"
#include "Gf2Solve.h"
#include "Gf2Synthetic.h"
#include "SiqsSetup.h"
#include "SiqsSieve.h"

namespace {

// N = p q with p, q random primes of Bits / 2 bits; Extra bits apart sizes
// for the small-factor cases. Fixed seeds: the same N in every run.
mpz_class Semiprime(int BitsP, int BitsQ, unsigned Seed) {
    gmp_randclass random(gmp_randinit_default);
    random.seed(Seed);
    auto prime = [&](int Bits) {
        mpz_class r = random.get_z_bits(Bits);
        mpz_setbit(r.get_mpz_t(), static_cast<mp_bitcnt_t>(Bits - 1));
        mpz_nextprime(r.get_mpz_t(), r.get_mpz_t());
        return r;
    };
    return prime(BitsP) * prime(BitsQ);
}

TLongInteger ToLong(const mpz_class& V) {
    TLongInteger R;
    R.FromString10(V.get_str(10));
    return R;
}

void Ours(benchmark::State& State, TFactorMethod Method, int BitsP, int BitsQ) {
    const mpz_class n = Semiprime(BitsP, BitsQ, static_cast<unsigned>(BitsP + BitsQ));
    const TLongInteger N = ToLong(n);
    TFactorOptions options;
    options.Method = Method;
    for (auto _ : State) {
        const TFactorization f = Factorize(N, options);
        if (!f.Complete || f.Factors.size() != 2) State.SkipWithError("not factored");
    }
}

void BM_FactorSemiprime(benchmark::State& State) {
    const int bits = static_cast<int>(State.range(0));
    Ours(State, TFactorMethod::Auto, bits / 2, bits - bits / 2);
}

void BM_PariFactorint(benchmark::State& State) {
    static const bool started = [] {
        // No signal handlers and GMP's allocator left alone: the benchmark
        // process also runs GMP itself.
        pari_init_opts(size_t{1} << 28, 0, INIT_JMPm | INIT_DFTm | INIT_noINTGMPm);
        return true;
    }();
    (void)started;
    const int bits = static_cast<int>(State.range(0));
    const mpz_class n = Semiprime(bits / 2, bits - bits / 2, static_cast<unsigned>(bits));
    const std::string text = n.get_str(10);
    for (auto _ : State) {
        const pari_sp top = avma;
        GEN f = factorint(strtoi(text.c_str()), 0);
        benchmark::DoNotOptimize(f);
        set_avma(top);
    }
}

// A 40-bit factor of a 512-bit N.
void BM_Rho40Of512(benchmark::State& State) { Ours(State, TFactorMethod::Rho, 40, 472); }
void BM_Ecm40Of512(benchmark::State& State) { Ours(State, TFactorMethod::Ecm, 40, 472); }

void BM_Gf2Dependencies(benchmark::State& State) {
    const size_t columns = static_cast<size_t>(State.range(0));
    const auto rows = SyntheticQsMatrix(columns, columns + 100, 24, 1);
    for (auto _ : State) {
        const auto deps = Gf2Dependencies(rows, columns, [] {});
        if (deps.size() < 16) State.SkipWithError("too few dependencies");
    }
}

void BM_SiqsSieveFamilies(benchmark::State& State) {
    const int bits = static_cast<int>(State.range(0));
    const TSiqsSetup setup =
        MakeSiqsSetup(ToLong(Semiprime(bits / 2, bits - bits / 2, static_cast<unsigned>(bits))));
    size_t relations = 0;
    for (auto _ : State) {
        TSiqsSieve sieve(setup, 7);
        for (int family = 0; family < 2; ++family)
            sieve.SieveFamily([](const TLongInteger&) { return true; },
                              [&](TSiqsRelation&&) { ++relations; }, [] { return false; });
    }
    State.counters["relations"] =
        benchmark::Counter(static_cast<double>(relations), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_FactorSemiprime)
    ->DenseRange(128, 256, 32)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PariFactorint)
    ->DenseRange(128, 256, 32)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rho40Of512)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ecm40Of512)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gf2Dependencies)
    ->Arg(10000)
    ->Arg(40000)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SiqsSieveFamilies)->Arg(224)->Arg(256)->Unit(benchmark::kMillisecond);
