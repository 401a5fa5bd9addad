// The key generation workflow without the window: the three worker tasks,
// the bookkeeping of one generation on the UI thread, and the derivation.
//
// The three tasks stay independent: each writes only its own value and flag.
// Two prime searches may return the same prime (N = P1 * P1 breaks
// decryption), which can only be seen once both are known; the derivation
// step therefore draws the second prime again, on the UI thread, until it
// differs from the first. At the window's sizes (16 bits and up) a repeat is
// rare and a draw of that size is quick.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "Long.h"

// First- and second-prime task: Value becomes RandomPrime(Bits, Table); the
// previous value is released once the new one is complete, so a failed
// search leaves a value in place. Ready is set last, with release ordering.
void PrimeTask(int32_t Bits, const std::vector<TLongInteger>& Table,
               std::unique_ptr<TLongInteger>& Value, std::atomic<bool>& Ready);

// Exponent-start task: FromRandom(Bits) on ValueE0 in place, then Ready is
// set with release ordering.
void ExponentStartTask(int32_t Bits, TLongInteger& ValueE0, std::atomic<bool>& Ready);

// Whether all three tasks have finished their values (acquire ordering, so
// that the values are visible to the caller once this is true).
bool AllReady(const std::atomic<bool>& P1Ready, const std::atomic<bool>& P2Ready,
              const std::atomic<bool>& E0Ready);

// Draws the second prime again with Bits2 while it equals the first. Raises
// std::runtime_error when no different prime turns up in many draws (only
// possible at sizes far below the window's).
void MakeSecondPrimeDiffer(int32_t Bits2, const std::vector<TLongInteger>& Table,
                           const TLongInteger& P1, std::unique_ptr<TLongInteger>& P2);

// The derivation step: MakeSecondPrimeDiffer, then
// CalculateKeys(P1, P2, E0, E, D, N).
void DeriveKeys(int32_t Bits2, const std::vector<TLongInteger>& Table, const TLongInteger& P1,
                std::unique_ptr<TLongInteger>& P2, const TLongInteger& E0, TLongInteger& E,
                TLongInteger& D, TLongInteger& N);

// One generation's bookkeeping on the UI thread: how many of its three
// workers have finished, and the text of the first that ended by an error.
class TKeyGenerationRound {
public:
    static constexpr int WorkerCount = 3;

    void Begin();
    // Records one finished worker; true when it was the last of the round.
    bool WorkerFinished(bool Failed, const QString& ErrorText);
    // All three workers of the round have finished.
    bool Ended() const { return FFinished == WorkerCount; }
    bool Failed() const { return FFailed; }
    QString ErrorText() const { return FErrorText; }

private:
    int FFinished = 0;
    bool FFailed = false;
    QString FErrorText;
};
