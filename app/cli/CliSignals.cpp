#include "CliSignals.h"

#include <atomic>
#include <csignal>

namespace {

// What the handler touches: lock-free atomics only, which are safe there.
std::atomic<int> CaughtSignal{0};
std::atomic<TCancelSignals::TCancel> CancelCall{nullptr};
std::atomic<void*> CancelTarget{nullptr};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<TCancelSignals::TCancel>::is_always_lock_free);
static_assert(std::atomic<void*>::is_always_lock_free);

extern "C" void OnCancelSignal(int Signal) {
    CaughtSignal.store(Signal);
    if (const TCancelSignals::TCancel Cancel = CancelCall.load()) Cancel(CancelTarget.load());
}

}  // namespace

TCancelSignals::TCancelSignals(TCancel Cancel, void* Target) {
    CaughtSignal.store(0);
    CancelTarget.store(Target);
    CancelCall.store(Cancel);
    struct sigaction Action {};
    Action.sa_handler = OnCancelSignal;
    sigemptyset(&Action.sa_mask);
    sigaction(SIGINT, &Action, &FOldInt);
    sigaction(SIGTERM, &Action, &FOldTerm);
}

TCancelSignals::~TCancelSignals() {
    sigaction(SIGINT, &FOldInt, nullptr);
    sigaction(SIGTERM, &FOldTerm, nullptr);
    CancelCall.store(nullptr);
    CancelTarget.store(nullptr);
}

int TCancelSignals::Caught() { return CaughtSignal.load(); }
