// Cancel at every stage: the caller's OnProgress cancels at the first report
// of one stage (a known point inside the running method); Factorize then
// raises EFactorCancelled with every worker thread joined.
#include <dirent.h>
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "FactorTestSupport.h"

namespace {

// The threads of this process now.
int ThreadCount() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') ++count;
        closedir(dir);
    }
    return count;
}

mpz_class Semiprime(std::mt19937_64& Rng, int Bits) {
    mpz_class p, q;
    const mpz_class a = RandomMpz(Rng, Bits / 2), b = RandomMpz(Rng, Bits - Bits / 2);
    mpz_nextprime(p.get_mpz_t(), a.get_mpz_t());
    mpz_nextprime(q.get_mpz_t(), b.get_mpz_t());
    return p * q;
}

TEST(Cancel, EveryStageStopsAndJoins) {
    struct TCase {
        TFactorMethod Method;
        int Bits;
        const char* Stage;
    };
    const TCase cases[] = {
        {TFactorMethod::Auto, 100, "trial division"},
        {TFactorMethod::Fermat, 100, "fermat"},
        {TFactorMethod::Rho, 160, "rho"},
        {TFactorMethod::Pm1, 160, "p-1 stage 1"},
        {TFactorMethod::Pm1, 160, "p-1 stage 2"},
        {TFactorMethod::Ecm, 200, "ecm stage 1"},
        {TFactorMethod::Ecm, 200, "ecm stage 2"},
        {TFactorMethod::Qs, 110, "qs sieving"},
        {TFactorMethod::Qs, 110, "qs linear algebra"},
        {TFactorMethod::Qs, 110, "qs square root"},
        {TFactorMethod::Auto, 210, "ecm"},
    };
    std::mt19937_64 rng(23);
    // A sanitizer may start a thread of its own with the process's first
    // thread; one thread started and joined first leaves it out of the count.
    std::thread([] {}).join();
    const int before = ThreadCount();
    for (const TCase& c : cases) {
        TFactorControl control;
        bool seen = false;
        control.OnProgress = [&](const TFactorProgress& P) {
            if (P.Stage == c.Stage) {
                seen = true;
                control.Cancel();
            }
        };
        TFactorOptions options;
        options.Method = c.Method;
        options.Threads = 2;
        options.Control = &control;
        EXPECT_THROW(Factorize(FromMpz(Semiprime(rng, c.Bits)), options), EFactorCancelled)
            << c.Stage;
        EXPECT_TRUE(seen) << c.Stage;
        EXPECT_EQ(ThreadCount(), before) << c.Stage;
    }
}

TEST(Cancel, CancelledBeforeStartDoesNoWork) {
    TFactorControl control;
    control.Cancel();
    TFactorOptions options;
    options.Control = &control;
    std::mt19937_64 rng(29);
    EXPECT_THROW(Factorize(FromMpz(Semiprime(rng, 120)), options), EFactorCancelled);
}

}  // namespace
