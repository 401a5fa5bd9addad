#include "KeyGeneration.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "Prime.h"
#include "Worker.h"

namespace {

// One generation's bookkeeping: the values its three tasks produce, their
// ready flags, and on the UI thread the count of finished workers.
class TRound : public TKeyGenerationRun {
public:
    TRound(const TKeyGenerationState& State, TKeySizes Sizes,
           TKeyGeneration::TCompletion Completion, std::optional<TLongInteger> PublicExponent)
        : FState(State),
          FSizes(Sizes),
          FCompletion(std::move(Completion)),
          FPublicExponent(std::move(PublicExponent)) {}

    // Written by the tasks, each its own; complete before its flag is set
    // with release ordering.
    std::unique_ptr<TLongInteger> P1, P2;
    TLongInteger E0;
    std::atomic<bool> P1Done{false}, P2Done{false}, E0Done{false};

    // Records one finished worker; the last one ends the generation.
    void WorkerFinished(const TWorker& Sender) {
        if (Sender.Failed() && FOutcome.ErrorText.isEmpty())
            FOutcome.ErrorText = Sender.ErrorText();
        if (++FFinished == WorkerCount && !FEnded) End();
    }

    void Cancel() override {
        if (FEnded) return;
        FEnded = true;
        TKeyGenerationOutcome Outcome;
        Outcome.Cancelled = true;
        FCompletion(Outcome);
    }

private:
    static constexpr int WorkerCount = 3;

    bool AllReady() const {
        return P1Done.load(std::memory_order_acquire) && P2Done.load(std::memory_order_acquire) &&
               E0Done.load(std::memory_order_acquire);
    }

    void End() {
        FEnded = true;
        if (AllReady()) {
            FState.P1Ready.store(true, std::memory_order_release);
            FState.P2Ready.store(true, std::memory_order_release);
            FState.E0Ready.store(true, std::memory_order_release);
            FState.ValueP1 = std::move(P1);
            FState.ValueP2 = std::move(P2);
            FState.ValueE0->CopyVal(E0);
            try {
                if (FPublicExponent)
                    DeriveKeysWithExponent(FState, FSizes, *FPublicExponent);
                else
                    DeriveKeys(FState, FSizes.Bits2);
                FOutcome.Succeeded = true;
            } catch (const std::exception& Error) {
                FOutcome.ErrorText = QString::fromUtf8(Error.what());
            }
        }
        FState.P1Ready.store(false);
        FState.P2Ready.store(false);
        FState.E0Ready.store(false);
        FCompletion(FOutcome);
    }

    TKeyGenerationState FState;
    TKeySizes FSizes;
    TKeyGeneration::TCompletion FCompletion;
    std::optional<TLongInteger> FPublicExponent;
    int FFinished = 0;
    bool FEnded = false;
    TKeyGenerationOutcome FOutcome;
};

void PrimeTask(int32_t Bits, const std::vector<TLongInteger>& Table,
               std::unique_ptr<TLongInteger>& Value, std::atomic<bool>& Ready) {
    Value = std::make_unique<TLongInteger>(RandomPrime(Bits, Table));
    Ready.store(true, std::memory_order_release);
}

void ExponentStartTask(int32_t Bits, TLongInteger& ValueE0, std::atomic<bool>& Ready) {
    ValueE0.FromRandom(Bits);
    Ready.store(true, std::memory_order_release);
}

}  // namespace

std::shared_ptr<TKeyGenerationRun> TKeyGeneration::Start(
    const TKeyGenerationState& State, TKeySizes Sizes, QObject* Context, TCompletion Completion,
    const std::optional<TLongInteger>& PublicExponent) {
    State.P1Ready.store(false);
    State.P2Ready.store(false);
    State.E0Ready.store(false);
    auto Round = std::make_shared<TRound>(State, Sizes, std::move(Completion), PublicExponent);
    const std::vector<TLongInteger>& Table = State.SmallPrimeTable;
    // Each task holds the round, so its values outlive a cancelled
    // generation's workers.
    State.ThreadP1 = TWorker::Create(
        [&Table, Round, Bits = Sizes.Bits1] { PrimeTask(Bits, Table, Round->P1, Round->P1Done); });
    State.ThreadP2 = TWorker::Create(
        [&Table, Round, Bits = Sizes.Bits2] { PrimeTask(Bits, Table, Round->P2, Round->P2Done); });
    State.ThreadE0 = TWorker::Create(
        [Round, Bits = Sizes.Bits3] { ExponentStartTask(Bits, Round->E0, Round->E0Done); });
    for (TWorker* Worker : {State.ThreadP1, State.ThreadP2, State.ThreadE0})
        Worker->SetOnTerminate(Context,
                               [Round](TWorker* Sender) { Round->WorkerFinished(*Sender); });
    for (TWorker* Worker : {State.ThreadP1, State.ThreadP2, State.ThreadE0}) Worker->Start();
    return Round;
}

void DeriveKeys(const TKeyGenerationState& State, int32_t Bits2) {
    // Even at 16 bits the chance of a repeat is about one in three thousand
    // per draw; the bound only keeps a tiny size from looping for ever.
    constexpr int MaxRedraws = 1000;
    for (int Redraw = 0; State.ValueP2->Equal(*State.ValueP1); ++Redraw) {
        if (Redraw == MaxRedraws)
            throw std::runtime_error("No second prime different from the first");
        State.ValueP2 = std::make_unique<TLongInteger>(RandomPrime(Bits2, State.SmallPrimeTable));
    }
    CalculateKeys(*State.ValueP1, *State.ValueP2, *State.ValueE0, *State.ValueE, *State.ValueD,
                  *State.ValueN);
}

bool UsablePublicExponent(const TLongInteger& E, TKeySizes Sizes) {
    const TLongInteger Three(int32_t{3});
    return E.Symb() && E.IsOdd() && !E.LessThan(Three) &&
           E.Digit() <= std::max(Sizes.Bits1, Sizes.Bits2) - 2;
}

void DeriveKeysWithExponent(const TKeyGenerationState& State, TKeySizes Sizes,
                            const TLongInteger& E) {
    // For a prime E the chance that a draw fails is about 2 / E; E = 3 fails
    // three draws in four. The bound only stops an E no prime pair suits.
    constexpr int MaxRedraws = 1000;
    const TLongInteger One(int32_t{1});
    for (int Redraw = 0;; ++Redraw) {
        if (!State.ValueP2->Equal(*State.ValueP1)) {
            TLongInteger A(*State.ValueP1), B(*State.ValueP2);
            A.Subtract(One);
            B.Subtract(One);
            const TLongInteger Lambda = LeastCommonMultiple(A, B);
            // E below lambda(N) too, so that CalculateKeys keeps it whole.
            if (E.LessThan(Lambda) && IsCoprime(E, Lambda)) break;
        }
        if (Redraw == MaxRedraws)
            throw std::runtime_error("No primes that suit the public exponent");
        State.ValueP1 =
            std::make_unique<TLongInteger>(RandomPrime(Sizes.Bits1, State.SmallPrimeTable));
        State.ValueP2 =
            std::make_unique<TLongInteger>(RandomPrime(Sizes.Bits2, State.SmallPrimeTable));
    }
    State.ValueE0->CopyVal(E);
    CalculateKeys(*State.ValueP1, *State.ValueP2, *State.ValueE0, *State.ValueE, *State.ValueD,
                  *State.ValueN);
}
