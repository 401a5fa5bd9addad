#include "CliFileJob.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <future>

#include "CliCommon.h"
#include "TaskControl.h"

namespace {

// What the signal handler touches: lock-free atomics only, which are safe in
// a handler.
std::atomic<TTaskControl*> CancelTarget{nullptr};
std::atomic<int> CaughtSignal{0};
static_assert(std::atomic<TTaskControl*>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnCancelSignal(int Signal) {
    CaughtSignal.store(Signal);
    if (TTaskControl* Control = CancelTarget.load()) Control->Cancel();
}

// SIGINT and SIGTERM cancel the job while the guard lives; the old handlers
// come back afterwards.
class TSignalGuard {
public:
    explicit TSignalGuard(TTaskControl& Control) {
        CaughtSignal.store(0);
        CancelTarget.store(&Control);
        struct sigaction Action {};
        Action.sa_handler = OnCancelSignal;
        sigemptyset(&Action.sa_mask);
        sigaction(SIGINT, &Action, &FOldInt);
        sigaction(SIGTERM, &Action, &FOldTerm);
    }
    ~TSignalGuard() {
        sigaction(SIGINT, &FOldInt, nullptr);
        sigaction(SIGTERM, &FOldTerm, nullptr);
        CancelTarget.store(nullptr);
    }
    TSignalGuard(const TSignalGuard&) = delete;
    TSignalGuard& operator=(const TSignalGuard&) = delete;

private:
    struct sigaction FOldInt {};
    struct sigaction FOldTerm {};
};

void ShowProgress(const TTaskControl& Control) {
    const int64_t Total = Control.Total();
    const int Percent = Total > 0 ? static_cast<int>(Control.Done() * 100 / Total) : 0;
    std::fputs(("\r" + CliText("$CliProgress").arg(Percent)).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

}  // namespace

TCliFileJobEnd RunCliFileJob(const TCliFileJob& Job, const TEncodingKeys& Keys) {
    TTaskControl Control;
    if (Job.InterruptAfterBlocks > 0) {
        // The test seam: the signal once, on the thread whose blocks reached
        // the mark, which the handler turns into the cancel request.
        const int Signal = Job.InterruptSignal;
        Control.SetAdvanceHook(Job.InterruptAfterBlocks,
                               [Signal](TTaskControl&) { std::raise(Signal); });
    }
    TSignalGuard Guard(Control);
    TLongInteger ValueM;
    auto Task = std::async(std::launch::async, [&] {
        return RunFileRequest(Job.Request, Job.Encrypt, ValueM, Keys, Control);
    });
    if (isatty(STDERR_FILENO)) {
        // The line only shows how far the job is; it decides nothing.
        while (Task.wait_for(std::chrono::milliseconds(200)) != std::future_status::ready)
            ShowProgress(Control);
        ShowProgress(Control);
        std::fputs("\n", stderr);
    }
    TCliFileJobEnd End;
    End.Outcome = Task.get();
    End.Signal = CaughtSignal.load();
    return End;
}
