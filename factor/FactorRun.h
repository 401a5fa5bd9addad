// Internal: what every method of the ladder shares while it runs: the
// caller's control (cancel, progress), the thread count, and the small
// number theory on TLongInteger that several methods use.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "Factorize.h"

// The state of one Factorize call. Thread-safe: workers of a method may poll
// and report at once.
class TFactorRun {
public:
    TFactorRun(const TFactorOptions& Options);

    int Threads() const { return FThreads; }
    // True once the caller cancelled.
    bool Cancelled() const { return FControl != nullptr && FControl->Cancelled(); }
    // Throws EFactorCancelled once the caller cancelled.
    void Poll() const {
        if (Cancelled()) throw EFactorCancelled();
    }
    // Passes the progress to the caller's OnProgress, at most about five times
    // a second unless Force; the first report of each stage always passes.
    void Report(TFactorMethod Method, const std::string& Stage, uint64_t Done, uint64_t Needed,
                bool Force = false);

private:
    TFactorControl* FControl;
    int FThreads;
    std::mutex FLock;
    std::chrono::steady_clock::time_point FLast{};
    std::set<std::string> FSeen;
};

// Proven prime as the program proves primes elsewhere: N is 2 or 3, or odd
// and a strong probable prime to each odd base of the first 32 primes.
bool IsProvenPrime(const TLongInteger& N);

// floor(N^(1/K)) for N >= 0, K >= 1 (Newton's method on integers).
TLongInteger IntegerRoot(const TLongInteger& N, int K);

// The largest K >= 2 with N = R^K (and R), or no value when N is no perfect
// power. N >= 2.
std::optional<std::pair<TLongInteger, int>> PerfectPower(const TLongInteger& N);

// gcd of non-negative A and B on the word kernels.
TLongInteger Gcd(const TLongInteger& A, const TLongInteger& B);

// A TLongInteger of a machine word.
TLongInteger FromWord(uint64_t W);
// The low 64 bits of a non-negative value.
inline uint64_t LowWord(const TLongInteger& A) { return A.Words()[0]; }
// A mod M for non-negative A and 0 < M < 2^64.
uint64_t ModWord(const TLongInteger& A, uint64_t M);

// A cofactor split: a proper divisor of N (1 < F < N), or no value.
using TSplit = std::optional<TLongInteger>;
