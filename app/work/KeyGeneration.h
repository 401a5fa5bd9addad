// Key generation without the window: three workers draw the two primes and
// the exponent start, and once all three have ended the key set is derived
// on the UI thread and one outcome goes to the caller's completion function.
//
// The three tasks stay independent: each writes only its own value and
// flag. Two prime searches may return the same prime (N = P1 * P1 breaks
// decryption), which can only be seen once both are known; the derivation
// therefore draws the second prime again, on the UI thread, until it differs
// from the first. At the window's sizes (16 bits and up) a repeat is rare
// and a draw of that size is quick.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Long.h"
#include "Prime.h"

class TWorker;

// What one generation reads and writes: the window's working state (see
// WorkingState.h), or values of the caller's own.
struct TKeyGenerationState {
    const std::vector<TLongInteger>& SmallPrimeTable;
    std::unique_ptr<TLongInteger>& ValueP1;
    std::unique_ptr<TLongInteger>& ValueP2;
    std::unique_ptr<TLongInteger>& ValueE0;
    std::unique_ptr<TLongInteger>& ValueE;
    std::unique_ptr<TLongInteger>& ValueD;
    std::unique_ptr<TLongInteger>& ValueN;
    // Set by each task with release ordering once its value is complete,
    // read with acquire ordering on the UI thread.
    std::atomic<bool>& P1Ready;
    std::atomic<bool>& P2Ready;
    std::atomic<bool>& E0Ready;
    // The handles of the three workers last started (not owned).
    TWorker*& ThreadP1;
    TWorker*& ThreadP2;
    TWorker*& ThreadE0;
};

// The values of a generation of the caller's own (the command line, the
// tests, the benchmark), for those that do not work on the window's state.
struct TKeyGenerationValues {
    std::vector<TLongInteger> Table = SmallPrimes(32);
    std::unique_ptr<TLongInteger> P1 = std::make_unique<TLongInteger>();
    std::unique_ptr<TLongInteger> P2 = std::make_unique<TLongInteger>();
    std::unique_ptr<TLongInteger> E0 = std::make_unique<TLongInteger>();
    std::unique_ptr<TLongInteger> E = std::make_unique<TLongInteger>();
    std::unique_ptr<TLongInteger> D = std::make_unique<TLongInteger>();
    std::unique_ptr<TLongInteger> N = std::make_unique<TLongInteger>();
    std::atomic<bool> P1Ready{false}, P2Ready{false}, E0Ready{false};
    TWorker *ThreadP1 = nullptr, *ThreadP2 = nullptr, *ThreadE0 = nullptr;

    TKeyGenerationState State() {
        return {Table,   P1,      P2,      E0,       E,        D,       N,
                P1Ready, P2Ready, E0Ready, ThreadP1, ThreadP2, ThreadE0};
    }
};

// The sizes in bits of the first prime, the second prime and the exponent
// start.
struct TKeySizes {
    int32_t Bits1 = 0;
    int32_t Bits2 = 0;
    int32_t Bits3 = 0;
};

// How a generation ended: the key set is in the state's values, or
// ErrorText says why not (the first worker error, a thread that could not
// start, or an error of the derivation).
struct TKeyGenerationOutcome {
    bool Succeeded = false;
    QString ErrorText;
    // Ended by Cancel: the state's values are as they were before Start.
    bool Cancelled = false;
};

// One generation under way, as Start returns it.
class TKeyGenerationRun {
public:
    virtual ~TKeyGenerationRun() = default;
    // Ends the generation at once (on the UI thread): the completion runs now
    // with Cancelled, and what the workers still produce is dropped when they
    // end. Does nothing once the generation has ended.
    virtual void Cancel() = 0;
};

class TKeyGeneration {
public:
    using TCompletion = std::function<void(const TKeyGenerationOutcome&)>;

    // Starts one generation on the UI thread: clears the three flags and
    // starts ThreadP1 (RandomPrime(Bits1) for ValueP1), ThreadP2 (Bits2
    // for ValueP2) and ThreadE0 (FromRandom(Bits3) for ValueE0). The tasks
    // work on values of the generation's own, which replace the state's
    // only after the last of the three has ended: when all three are ready,
    // the flags are set, the values put in place and DeriveKeys runs; the
    // flags are cleared; then Completion runs once with the outcome. A
    // cancelled generation changes none of the state's values. Each
    // generation keeps its own count, so the workers of one can never be
    // counted in another. If Context is destroyed first, Completion is
    // skipped. The state must outlive the workers.
    // With a PublicExponent (UsablePublicExponent), the derivation is
    // DeriveKeysWithExponent instead, and ValueE0 ends holding that exponent.
    static std::shared_ptr<TKeyGenerationRun> Start(
        const TKeyGenerationState& State, TKeySizes Sizes, QObject* Context, TCompletion Completion,
        const std::optional<TLongInteger>& PublicExponent = std::nullopt);
};

// The derivation step: draws ValueP2 again with Bits2 while it equals
// ValueP1, then CalculateKeys(P1, P2, E0, E, D, N). Raises
// std::runtime_error when no different prime turns up in many draws (only
// possible at sizes far below the window's); arithmetic errors propagate.
void DeriveKeys(const TKeyGenerationState& State, int32_t Bits2);

// Whether E can be the public exponent of every key set of Sizes: odd, at
// least 3, and at most max(Bits1, Bits2) - 2 bits. A prime of B bits has B -
// 1 or B bits (RandomPrime), so lambda(N) >= the larger prime - 1 >
// 2^(B - 2) > E whatever primes are drawn.
bool UsablePublicExponent(const TLongInteger& E, TKeySizes Sizes);

// The derivation step for a given public exponent E (UsablePublicExponent):
// draws both primes again with Bits1 and Bits2 while they are equal or
// gcd(E, lambda(N)) is not 1 (or E is not below lambda(N)), then CalculateKeys(P1, P2, E, E, D, N),
// which keeps E and gives D = E^-1 mod lambda(N); ValueE0 becomes E. Raises std::runtime_error when
// no fitting primes turn up in many draws (only for an E that divides almost every P - 1, far
// beyond chance).
void DeriveKeysWithExponent(const TKeyGenerationState& State, TKeySizes Sizes,
                            const TLongInteger& E);
