#include "FactorRun.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "Prime.h"
#include "StrongTester.h"
#include "words/WordsDiv.h"
#include "words/WordsGcd.h"

TFactorRun::TFactorRun(const TFactorOptions& Options) : FControl(Options.Control) {
    int threads = Options.Threads;
    if (threads <= 0) threads = static_cast<int>(std::thread::hardware_concurrency());
    FThreads = std::clamp(threads, 1, 256);
}

void TFactorRun::Report(TFactorMethod Method, const std::string& Stage, uint64_t Done,
                        uint64_t Needed, bool Force) {
    if (FControl == nullptr || !FControl->OnProgress) return;
    const auto now = std::chrono::steady_clock::now();
    // One report at a time, in order, whichever worker sends it.
    std::lock_guard<std::mutex> lock(FLock);
    const bool newStage = FSeen.insert(Stage).second;
    if (!Force && !newStage && now - FLast < std::chrono::milliseconds(200)) return;
    FLast = now;
    FControl->OnProgress(TFactorProgress{Method, Stage, Done, Needed});
}

bool IsProvenPrime(const TLongInteger& N) {
    static const std::vector<TLongInteger> Table = SmallPrimes(32);
    if (N.Symb() == false || N.Digit() < 2) return false;
    if (N.Digit() == 2) return true;  // 2 or 3
    if (N.IsEven()) return false;
    for (const TLongInteger& Base : Table)
        if (N.Equal(Base)) return true;
    TStrongTester tester(N.Words());
    for (const TLongInteger& Base : Table) {
        if (Base.Digit() == 2 && Base.IsEven()) continue;
        if (!tester.Passes(Base.Words())) return false;
    }
    return true;
}

TLongInteger FromWord(uint64_t W) {
    TLongInteger R;
    R.FromWords(std::span<const uint64_t>(&W, 1));
    return R;
}

uint64_t ModWord(const TLongInteger& A, uint64_t M) {
    const auto w = A.Words();
    return DivRemWord(nullptr, w.data(), w.size(), TWordDivisor(M));
}

TLongInteger Gcd(const TLongInteger& A, const TLongInteger& B) {
    const auto a = A.Words();
    const auto b = B.Words();
    TLongInteger R;
    R.FromWords(GcdWords(a.data(), a.size(), b.data(), b.size()));
    return R;
}

TLongInteger IntegerRoot(const TLongInteger& N, int K) {
    if (N.IsZero() || K == 1) return N;
    // Start above the root: 2^ceil(bits / K); Newton's steps then decrease
    // monotonically to floor(N^(1/K)).
    TLongInteger X(int32_t{1});
    X.ShiftL((N.Digit() + K - 1) / K);
    const TLongInteger k(int32_t{K});
    const TLongInteger k1(int32_t{K - 1});
    for (;;) {
        TLongInteger Power(X);
        if (K > 2) Power.Power(TLongInteger(int32_t{K - 1}));
        TLongInteger Next(N);
        Next.Divide(Power);
        TLongInteger Scaled(X);
        Scaled.Multiply(k1);
        Next.Add(Scaled);
        Next.Divide(k);
        if (!Next.LessThan(X)) return X;
        X = Next;
    }
}

std::optional<std::pair<TLongInteger, int>> PerfectPower(const TLongInteger& N) {
    // Try every prime exponent; a root that is itself a power is taken
    // apart again, so the largest exponent results.
    for (int K = 2; K <= N.Digit(); ++K) {
        bool prime = true;
        for (int d = 2; d * d <= K; ++d)
            if (K % d == 0) prime = false;
        if (!prime) continue;
        TLongInteger R = IntegerRoot(N, K);
        if (R.Digit() < 2 && !R.GreaterThan(TLongInteger(int32_t{1}))) break;
        TLongInteger Back(R);
        Back.Power(TLongInteger(int32_t{K}));
        if (!Back.Equal(N)) continue;
        if (auto inner = PerfectPower(R)) return std::make_pair(inner->first, inner->second * K);
        return std::make_pair(R, K);
    }
    return std::nullopt;
}
