#include "Factorize.h"

#include <algorithm>
#include <chrono>

#include "Ladder.h"
#include "Methods.h"

namespace {

// Primes below this are taken out first by every run.
constexpr uint32_t FirstTrialBound = 1 << 12;
// The Trial method's own bound.
constexpr uint32_t TrialBound = 1 << 20;

struct TPiece {
    TLongInteger Value;
    TFactorMethod Method;
    int Multiplicity;
};

}  // namespace

TFactorization Factorize(const TLongInteger& N, const TFactorOptions& Options) {
    if (!N.Symb() || N.IsZero()) throw std::invalid_argument("N must be at least 1");
    TFactorRun run(Options);
    TFactorization result;
    TLadder ladder(run, Options.Method, result.Steps);

    TLongInteger rest;
    {
        const auto start = std::chrono::steady_clock::now();
        const uint32_t bound =
            Options.Method == TFactorMethod::Trial ? TrialBound : FirstTrialBound;
        for (uint64_t p : TrialDivide(N, bound, rest, run))
            result.Factors.push_back({FromWord(p), TFactorMethod::Trial});
        result.Steps.push_back(
            {TFactorMethod::Trial, "trial division", N.Digit(),
             std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
             !result.Factors.empty()});
    }

    std::vector<TPiece> work;
    // A cofactor left by the trial division is its find too, unless N itself.
    if (rest.GreaterThan(TLongInteger(int32_t{1})))
        work.push_back(
            {rest, result.Factors.empty() ? TFactorMethod::Auto : TFactorMethod::Trial, 1});
    while (!work.empty()) {
        run.Poll();
        TPiece piece = std::move(work.back());
        work.pop_back();
        if (IsProvenPrime(piece.Value)) {
            for (int i = 0; i < piece.Multiplicity; ++i)
                result.Factors.push_back({piece.Value, piece.Method});
            continue;
        }
        if (auto power = PerfectPower(piece.Value)) {
            work.push_back({power->first, piece.Method, piece.Multiplicity * power->second});
            continue;
        }
        TFactorMethod method = TFactorMethod::Auto;
        TSplit f = ladder.Split(piece.Value, method);
        if (!f) {
            result.Complete = false;
            for (int i = 0; i < piece.Multiplicity; ++i)
                result.Factors.push_back({piece.Value, TFactorMethod::Auto});
            continue;
        }
        TLongInteger other(piece.Value);
        other.Divide(*f);
        work.push_back({*f, method, piece.Multiplicity});
        work.push_back({other, method, piece.Multiplicity});
    }
    std::stable_sort(
        result.Factors.begin(), result.Factors.end(),
        [](const TFoundFactor& A, const TFoundFactor& B) { return A.Prime.LessThan(B.Prime); });
    return result;
}
