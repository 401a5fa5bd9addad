#include "KeyGeneration.h"

#include <stdexcept>

#include "Prime.h"

void PrimeTask(int32_t Bits, const std::vector<TLongInteger>& Table,
               std::unique_ptr<TLongInteger>& Value, std::atomic<bool>& Ready) {
    Value = std::make_unique<TLongInteger>(RandomPrime(Bits, Table));
    Ready.store(true, std::memory_order_release);
}

void ExponentStartTask(int32_t Bits, TLongInteger& ValueE0, std::atomic<bool>& Ready) {
    ValueE0.FromRandom(Bits);
    Ready.store(true, std::memory_order_release);
}

bool AllReady(const std::atomic<bool>& P1Ready, const std::atomic<bool>& P2Ready,
              const std::atomic<bool>& E0Ready) {
    return P1Ready.load(std::memory_order_acquire) && P2Ready.load(std::memory_order_acquire) &&
           E0Ready.load(std::memory_order_acquire);
}

void MakeSecondPrimeDiffer(int32_t Bits2, const std::vector<TLongInteger>& Table,
                           const TLongInteger& P1, std::unique_ptr<TLongInteger>& P2) {
    // Even at 16 bits the chance of a repeat is about one in three thousand
    // per draw; the bound only keeps a tiny size from looping for ever.
    constexpr int MaxRedraws = 1000;
    for (int Redraw = 0; P2->Equal(P1); ++Redraw) {
        if (Redraw == MaxRedraws)
            throw std::runtime_error("No second prime different from the first");
        P2 = std::make_unique<TLongInteger>(RandomPrime(Bits2, Table));
    }
}

void DeriveKeys(int32_t Bits2, const std::vector<TLongInteger>& Table, const TLongInteger& P1,
                std::unique_ptr<TLongInteger>& P2, const TLongInteger& E0, TLongInteger& E,
                TLongInteger& D, TLongInteger& N) {
    MakeSecondPrimeDiffer(Bits2, Table, P1, P2);
    CalculateKeys(P1, *P2, E0, E, D, N);
}

void TKeyGenerationRound::Begin() {
    FFinished = 0;
    FFailed = false;
    FErrorText.clear();
}

bool TKeyGenerationRound::WorkerFinished(bool Failed, const QString& ErrorText) {
    if (Failed && !FFailed) {
        FFailed = true;
        FErrorText = ErrorText;
    }
    return ++FFinished == WorkerCount;
}
