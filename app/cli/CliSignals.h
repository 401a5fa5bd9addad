// SIGINT and SIGTERM during a command's long work: the signal is recorded
// and, when the command gives one, a cancel is requested at once.
#pragma once

#include <csignal>

// Installs the handlers for its lifetime; the old handlers come back
// afterwards. Cancel, when given, is called from the handler with Target and
// must only touch lock-free atomics (a control's cancel flag). One guard at a
// time.
class TCancelSignals {
public:
    using TCancel = void (*)(void* Target);

    explicit TCancelSignals(TCancel Cancel = nullptr, void* Target = nullptr);
    ~TCancelSignals();
    TCancelSignals(const TCancelSignals&) = delete;
    TCancelSignals& operator=(const TCancelSignals&) = delete;

    // The signal caught by the newest guard, 0 for none; it stays readable
    // after the guard is gone.
    static int Caught();

private:
    struct sigaction FOldInt {};
    struct sigaction FOldTerm {};
};
