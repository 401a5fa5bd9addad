// The complete factorisation of a positive integer into primes, by a ladder
// of methods from trial division to the self-initialising quadratic sieve.
// Runs on the caller's thread (and on worker threads it starts and joins);
// progress and cancel go through TFactorControl.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Long.h"

enum class TFactorMethod { Auto, Trial, Fermat, Rho, Pm1, Ecm, Qs };

// "auto", "trial", "fermat", "rho", "pm1", "ecm", "qs" (the command line's
// names), both ways; FactorMethodFromName gives no value for another name.
std::string FactorMethodName(TFactorMethod Method);
std::optional<TFactorMethod> FactorMethodFromName(const std::string& Name);

// What a running factorisation reports: the stage (e.g. "ecm stage 2",
// "qs sieving"), a count of work done of the work needed (relations found
// of relations needed for the sieve; curves done of curves planned for ECM;
// 0 of 0 when the stage has no count) and the method.
struct TFactorProgress {
    TFactorMethod Method = TFactorMethod::Auto;
    std::string Stage;
    uint64_t Done = 0, Needed = 0;
};

// Raised by Factorize when the control was cancelled; no work is left running.
class EFactorCancelled : public std::runtime_error {
public:
    EFactorCancelled() : std::runtime_error("Cancelled") {}
};

// Shared between the caller and a running factorisation. Cancel may be
// called from any thread; every method polls Cancelled often enough to stop
// within a fifth of a second. OnProgress (optional) is called on a worker
// thread, at most a few times a second.
class TFactorControl {
public:
    void Cancel() { FCancelled.store(true); }
    bool Cancelled() const { return FCancelled.load(std::memory_order_relaxed); }
    std::function<void(const TFactorProgress&)> OnProgress;

private:
    std::atomic<bool> FCancelled{false};
};

struct TFactorOptions {
    TFactorMethod Method = TFactorMethod::Auto;  // one method, or the ladder
    int Threads = 0;                              // 0: every core
    TFactorControl* Control = nullptr;            // optional
};

// One prime factor and the method that split it off.
struct TFoundFactor {
    TLongInteger Prime;
    TFactorMethod Method = TFactorMethod::Auto;
};

// One step of the run, for the report: which method ran, on what size, how
// long, and whether it found a factor.
struct TFactorStep {
    TFactorMethod Method = TFactorMethod::Auto;
    std::string Stage;
    int Bits = 0;
    double Seconds = 0;
    bool Found = false;
};

struct TFactorization {
    // Every prime factor in increasing order, repeated by multiplicity; their
    // product is N. Complete is false only when a single chosen method
    // (Options.Method != Auto) could not finish; then the last entries hold
    // the unsplit cofactors (Prime may be composite) with Method Auto.
    std::vector<TFoundFactor> Factors;
    std::vector<TFactorStep> Steps;
    bool Complete = true;
};

// Factors N >= 1 (N = 1 gives no factors). Every factor is proven prime by
// the strong test the program uses elsewhere. Throws EFactorCancelled on
// cancel, std::invalid_argument for N < 1.
TFactorization Factorize(const TLongInteger& N, const TFactorOptions& Options = {});
