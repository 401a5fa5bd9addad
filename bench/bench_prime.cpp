// The prime search and key derivation beside GMP: RandomPrime at 256, 512
// and 1,024 bits against mpz_nextprime from a random start of the same size
// (one draw per repetition, so the median over the repetitions is the
// median draw), the walk from fixed starts against mpz_nextprime from the
// very same starts (both end at the first prime at or above the start), the
// two interleaved start by start at 256 and 512 bits, and
// CalculateKeys for two 1,024-bit primes against the same steps in GMP.
#include <benchmark/benchmark.h>
#include <gmpxx.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <vector>

#include "Long.h"
#include "Prime.h"
#include "PrimeWalk.h"

namespace {

constexpr int Draws = 101;

const std::vector<TLongInteger>& Table() {
    static const std::vector<TLongInteger> table = SmallPrimes(32);
    return table;
}

TLongInteger FromMpzValue(const mpz_class& V) {
    std::vector<uint64_t> words((mpz_sizeinbase(V.get_mpz_t(), 2) + 63) / 64 + 1, 0);
    size_t count = 0;
    mpz_export(words.data(), &count, -1, sizeof(uint64_t), 0, 0, V.get_mpz_t());
    TLongInteger result;
    result.FromWords(std::span<const uint64_t>(words.data(), count == 0 ? 1 : count));
    return result;
}

void BM_RandomPrime(benchmark::State& State) {
    const int bits = static_cast<int>(State.range(0));
    for (auto _ : State) benchmark::DoNotOptimize(RandomPrime(bits, Table()));
}
BENCHMARK(BM_RandomPrime)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Iterations(1)
    ->Repetitions(Draws)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// A start as RandomPrime draws it: 6r + 1 with r odd of Bits - 3 bits.
void BM_GmpNextPrime(benchmark::State& State) {
    const int bits = static_cast<int>(State.range(0));
    gmp_randclass random(gmp_randinit_default);
    random.seed(static_cast<unsigned long>(std::random_device{}()));
    for (auto _ : State) {
        State.PauseTiming();
        mpz_class r = random.get_z_bits(bits - 3);
        mpz_setbit(r.get_mpz_t(), static_cast<mp_bitcnt_t>(bits - 4));
        mpz_setbit(r.get_mpz_t(), 0);
        mpz_class p = 6 * r;
        State.ResumeTiming();
        mpz_nextprime(p.get_mpz_t(), p.get_mpz_t());
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_GmpNextPrime)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Iterations(1)
    ->Repetitions(Draws)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The same Draws starts for both: 1,024-bit walks from fixed r.
const std::vector<mpz_class>& FixedStarts() {
    static const std::vector<mpz_class> starts = [] {
        gmp_randclass random(gmp_randinit_default);
        random.seed(1024);
        std::vector<mpz_class> r;
        for (int i = 0; i < Draws; ++i) {
            mpz_class v = random.get_z_bits(1021);
            mpz_setbit(v.get_mpz_t(), 1020);
            mpz_setbit(v.get_mpz_t(), 0);
            r.push_back(v);
        }
        return r;
    }();
    return starts;
}

void BM_PrimeWalkFixedStarts(benchmark::State& State) {
    std::vector<TLongInteger> starts;
    for (const auto& r : FixedStarts()) starts.push_back(FromMpzValue(r));
    static size_t next = 0;  // one start per repetition, each in turn
    for (auto _ : State) {
        benchmark::DoNotOptimize(RandomPrimeFrom(starts[next], Table()));
        next = (next + 1) % starts.size();
    }
}
BENCHMARK(BM_PrimeWalkFixedStarts)
    ->Iterations(1)
    ->Repetitions(Draws)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_GmpNextPrimeFixedStarts(benchmark::State& State) {
    static size_t next = 0;
    for (auto _ : State) {
        mpz_class p = 6 * FixedStarts()[next];  // the next prime above 6r is at least 6r + 1
        mpz_nextprime(p.get_mpz_t(), p.get_mpz_t());
        benchmark::DoNotOptimize(p);
        next = (next + 1) % FixedStarts().size();
    }
}
BENCHMARK(BM_GmpNextPrimeFixedStarts)
    ->Iterations(1)
    ->Repetitions(Draws)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Processor time of the calling thread in microseconds: steadier than wall
// time on a loaded machine.
double ThreadMicroseconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// The walk and mpz_nextprime from each of the same random starts, one
// after the other, so that a changing load falls on both alike. Counters:
// the ratios of the total and of the median processor times.
void BM_PrimeWalkInterleaved(benchmark::State& State) {
    const int bits = static_cast<int>(State.range(0));
    gmp_randclass random(gmp_randinit_default);
    random.seed(7);
    std::vector<double> ours, gmp;
    for (auto _ : State) {
        mpz_class r = random.get_z_bits(bits - 3);
        mpz_setbit(r.get_mpz_t(), static_cast<mp_bitcnt_t>(bits - 4));
        mpz_setbit(r.get_mpz_t(), 0);
        const TLongInteger start = FromMpzValue(r);
        mpz_class p = 6 * r;
        const double t0 = ThreadMicroseconds();
        benchmark::DoNotOptimize(RandomPrimeFrom(start, Table()));
        const double t1 = ThreadMicroseconds();
        mpz_nextprime(p.get_mpz_t(), p.get_mpz_t());
        const double t2 = ThreadMicroseconds();
        ours.push_back(t1 - t0);
        gmp.push_back(t2 - t1);
    }
    double totalOurs = 0, totalGmp = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        totalOurs += ours[i];
        totalGmp += gmp[i];
    }
    const size_t middle = ours.size() / 2;
    std::nth_element(ours.begin(), ours.begin() + static_cast<std::ptrdiff_t>(middle), ours.end());
    std::nth_element(gmp.begin(), gmp.begin() + static_cast<std::ptrdiff_t>(middle), gmp.end());
    State.counters["total_ratio"] = totalOurs / totalGmp;
    State.counters["median_ratio"] = ours[middle] / gmp[middle];
    State.counters["median_ours_us"] = ours[middle];
    State.counters["median_gmp_us"] = gmp[middle];
}
BENCHMARK(BM_PrimeWalkInterleaved)
    ->Arg(256)
    ->Arg(512)
    ->Iterations(1001)
    ->Unit(benchmark::kMillisecond);

struct TKeyInputs {
    mpz_class P1, P2, E0;
    TKeyInputs() {
        gmp_randclass random(gmp_randinit_default);
        random.seed(2048);
        P1 = random.get_z_bits(1024);
        P2 = random.get_z_bits(1024);
        mpz_setbit(P1.get_mpz_t(), 1023);
        mpz_setbit(P2.get_mpz_t(), 1023);
        mpz_nextprime(P1.get_mpz_t(), P1.get_mpz_t());
        mpz_nextprime(P2.get_mpz_t(), P2.get_mpz_t());
        E0 = random.get_z_bits(64);
    }
};

const TKeyInputs& KeyInputs() {
    static const TKeyInputs inputs;
    return inputs;
}

void BM_CalculateKeys1024(benchmark::State& State) {
    const TLongInteger p1 = FromMpzValue(KeyInputs().P1);
    const TLongInteger p2 = FromMpzValue(KeyInputs().P2);
    const TLongInteger e0 = FromMpzValue(KeyInputs().E0);
    TLongInteger e, d, n;
    for (auto _ : State) CalculateKeys(p1, p2, e0, e, d, n);
}
BENCHMARK(BM_CalculateKeys1024)->Unit(benchmark::kMillisecond);

// N = P1 P2, L = lcm(P1 - 1, P2 - 1), E halved below L and counted up to
// coprime, D = E^-1 mod L.
void BM_GmpCalculateKeys1024(benchmark::State& State) {
    const TKeyInputs& in = KeyInputs();
    for (auto _ : State) {
        mpz_class n = in.P1 * in.P2;
        mpz_class a = in.P1 - 1, b = in.P2 - 1, l;
        mpz_lcm(l.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        mpz_class e = in.E0;
        while (e >= l) e >>= 1;
        for (;;) {
            mpz_class g;
            mpz_gcd(g.get_mpz_t(), e.get_mpz_t(), l.get_mpz_t());
            if (g == 1) break;
            ++e;
        }
        mpz_class d;
        mpz_invert(d.get_mpz_t(), e.get_mpz_t(), l.get_mpz_t());
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_GmpCalculateKeys1024)->Unit(benchmark::kMillisecond);

}  // namespace
