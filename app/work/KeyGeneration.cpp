#include "KeyGeneration.h"

#include <exception>
#include <stdexcept>

#include "Prime.h"
#include "Worker.h"

namespace {

// One generation's bookkeeping on the UI thread, shared by the completion
// handlers of its three workers.
class TRound {
public:
    TRound(const TKeyGenerationState& State, TKeySizes Sizes,
           TKeyGeneration::TCompletion Completion)
        : FState(State), FSizes(Sizes), FCompletion(std::move(Completion)) {}

    // Records one finished worker; the last one ends the generation.
    void WorkerFinished(const TWorker& Sender) {
        if (Sender.Failed() && FOutcome.ErrorText.isEmpty())
            FOutcome.ErrorText = Sender.ErrorText();
        if (++FFinished == WorkerCount) End();
    }

private:
    static constexpr int WorkerCount = 3;

    bool AllReady() const {
        return FState.P1Ready.load(std::memory_order_acquire) &&
               FState.P2Ready.load(std::memory_order_acquire) &&
               FState.E0Ready.load(std::memory_order_acquire);
    }

    void End() {
        if (AllReady()) {
            try {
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
    int FFinished = 0;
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

void TKeyGeneration::Start(const TKeyGenerationState& State, TKeySizes Sizes, QObject* Context,
                           TCompletion Completion) {
    State.P1Ready.store(false);
    State.P2Ready.store(false);
    State.E0Ready.store(false);
    auto Round = std::make_shared<TRound>(State, Sizes, std::move(Completion));
    const std::vector<TLongInteger>& Table = State.SmallPrimeTable;
    State.ThreadP1 =
        TWorker::Create([&Table, &Value = State.ValueP1, &Ready = State.P1Ready,
                         Bits = Sizes.Bits1] { PrimeTask(Bits, Table, Value, Ready); });
    State.ThreadP2 =
        TWorker::Create([&Table, &Value = State.ValueP2, &Ready = State.P2Ready,
                         Bits = Sizes.Bits2] { PrimeTask(Bits, Table, Value, Ready); });
    State.ThreadE0 =
        TWorker::Create([&Value = *State.ValueE0, &Ready = State.E0Ready, Bits = Sizes.Bits3] {
            ExponentStartTask(Bits, Value, Ready);
        });
    for (TWorker* Worker : {State.ThreadP1, State.ThreadP2, State.ThreadE0})
        Worker->SetOnTerminate(Context,
                               [Round](TWorker* Sender) { Round->WorkerFinished(*Sender); });
    for (TWorker* Worker : {State.ThreadP1, State.ThreadP2, State.ThreadE0}) Worker->Start();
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
