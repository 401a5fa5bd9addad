#include "BreakWork.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "SharedPrime.h"
#include "Wiener.h"

namespace {

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point Start) {
    return std::chrono::duration<double>(TClock::now() - Start).count();
}

}  // namespace

// One run of BreakKeys: the control, the poll the attacks call, and the
// factoring of one key under a watch that cancels it at the time limit.
class TBreakRun {
public:
    TBreakRun(const TBreakOptions& Options, TBreakControl& Control)
        : FOptions(Options), FControl(Control) {}

    void Poll() const {
        if (FControl.Cancelled()) throw EFactorCancelled();
    }

    void Report(size_t Target, const std::string& Stage) const {
        Poll();
        if (FControl.OnProgress) {
            TBreakProgress Progress;
            Progress.Target = Target;
            Progress.Factoring.Stage = Stage;
            FControl.OnProgress(Progress);
        }
        Poll();
    }

    // Factorize under the time limit. No value when the limit stopped it;
    // EFactorCancelled when Cancel did.
    std::optional<TFactorization> Factor(size_t Target, const TLongInteger& N) {
        TFactorControl Factoring;
        Factoring.OnProgress = [&](const TFactorProgress& Progress) {
            if (FControl.OnProgress) FControl.OnProgress(TBreakProgress{Target, Progress});
        };
        {
            std::lock_guard Lock(FControl.FMutex);
            if (FControl.FCancelled) throw EFactorCancelled();
            FControl.FFactoring = &Factoring;
        }
        bool Finished = false, TimedOut = false;
        std::mutex WatchMutex;
        std::condition_variable WatchWake;
        // Capped at a year, which keeps the clock's arithmetic in range.
        const double Limit = std::min(FOptions.TimeLimitSeconds, 365.0 * 24 * 3600);
        const auto Deadline = TClock::now() + std::chrono::duration_cast<TClock::duration>(
                                                  std::chrono::duration<double>(Limit));
        std::thread Watch([&] {
            std::unique_lock Lock(WatchMutex);
            if (!WatchWake.wait_until(Lock, Deadline, [&] { return Finished; })) {
                TimedOut = true;
                Factoring.Cancel();
            }
        });
        const auto Stop = [&] {
            {
                std::lock_guard Lock(WatchMutex);
                Finished = true;
            }
            WatchWake.notify_all();
            Watch.join();
            std::lock_guard Lock(FControl.FMutex);
            FControl.FFactoring = nullptr;
        };
        try {
            TFactorOptions Options;
            Options.Method = FOptions.Method;
            Options.Threads = FOptions.Threads;
            Options.Control = &Factoring;
            TFactorization Result = Factorize(N, Options);
            Stop();
            return Result;
        } catch (const EFactorCancelled&) {
            Stop();
            if (FControl.Cancelled() || !TimedOut) throw;
            return std::nullopt;
        } catch (...) {
            Stop();
            throw;
        }
    }

private:
    const TBreakOptions& FOptions;
    TBreakControl& FControl;
};

void TBreakControl::Cancel() {
    std::lock_guard Lock(FMutex);
    FCancelled = true;
    if (FFactoring) FFactoring->Cancel();
}

bool TBreakControl::Cancelled() const {
    std::lock_guard Lock(FMutex);
    return FCancelled;
}

namespace {

// The broken key from two factors of N found by an attack (their product
// N, both prime) or no value when they are not that.
std::optional<TBrokenKey> FromPair(const TBreakTarget& Target, const TLongInteger& A,
                                   const TLongInteger& B, const char* Method) {
    if (!IsPrimePairOf(A, B, Target.N)) return std::nullopt;
    auto Key = RebuildKeySet(Target.N, Target.E, {A, B});
    if (!Key) return std::nullopt;
    const TFactorMethod Auto = TFactorMethod::Auto;
    std::vector<TFoundFactor> Factors{{A, Auto}, {B, Auto}};
    if (B.LessThan(A)) std::swap(Factors[0], Factors[1]);
    return TBrokenKey{Method, std::move(Factors), std::move(*Key)};
}

// The broken key from a complete factorisation.
std::optional<TBrokenKey> FromFactorization(const TBreakTarget& Target,
                                            const TFactorization& Result) {
    if (!Result.Complete || Result.Factors.size() < 2) return std::nullopt;
    std::vector<TLongInteger> Primes;
    for (const TFoundFactor& Factor : Result.Factors) Primes.push_back(Factor.Prime);
    auto Key = RebuildKeySet(Target.N, Target.E, std::move(Primes));
    if (!Key) return std::nullopt;
    return TBrokenKey{FactorMethodName(Result.Factors.back().Method), Result.Factors,
                      std::move(*Key)};
}

}  // namespace

std::vector<TBreakOutcome> BreakKeys(const std::vector<TBreakTarget>& Targets,
                                     const TBreakOptions& Options, TBreakControl& Control) {
    TBreakRun Run(Options, Control);
    const TWorkPoll Poll = [&Run] { Run.Poll(); };
    std::vector<TBreakOutcome> Outcomes(Targets.size());
    if (Options.Attacks && Targets.size() > 1) {
        Run.Report(0, SharedPrimeMethod);
        const auto Start = TClock::now();
        std::vector<TLongInteger> Moduli;
        for (const TBreakTarget& Target : Targets) Moduli.push_back(Target.N);
        const auto Shared = SharedFactors(Moduli, Poll);
        const double Seconds = SecondsSince(Start);
        for (size_t i = 0; i < Targets.size(); ++i) {
            if (Shared[i]) {
                TLongInteger Other(Targets[i].N);
                Other.Divide(*Shared[i]);
                Outcomes[i].Broken = FromPair(Targets[i], *Shared[i], Other, SharedPrimeMethod);
            }
            Outcomes[i].Steps.push_back(
                {SharedPrimeMethod, "gcd", Seconds, Outcomes[i].Broken.has_value()});
        }
    }
    for (size_t i = 0; i < Targets.size(); ++i) {
        TBreakOutcome& Outcome = Outcomes[i];
        const TBreakTarget& Target = Targets[i];
        if (Options.Attacks && !Outcome.Broken) {
            Run.Report(i, WienerMethod);
            auto Start = TClock::now();
            if (auto Found = WienerAttack(Target.N, Target.E, Poll))
                Outcome.Broken =
                    FromPair(Target, Found->Primes.first, Found->Primes.second, WienerMethod);
            Outcome.Steps.push_back(
                {WienerMethod, "convergents", SecondsSince(Start), Outcome.Broken.has_value()});
        }
        if (Outcome.Broken || Options.TimeLimitSeconds <= 0) continue;
        const auto Start = TClock::now();
        const std::optional<TFactorization> Result = Run.Factor(i, Target.N);
        if (!Result) {
            Outcome.TimedOut = true;
            Outcome.Steps.push_back(
                {FactorMethodName(Options.Method), "time limit", SecondsSince(Start), false});
            continue;
        }
        for (const TFactorStep& Step : Result->Steps)
            Outcome.Steps.push_back(
                {FactorMethodName(Step.Method), Step.Stage, Step.Seconds, Step.Found});
        Outcome.Broken = FromFactorization(Target, *Result);
    }
    return Outcomes;
}
