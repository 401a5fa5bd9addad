// Work the window starts again whenever its input changes: each start
// cancels the run before it, and only the newest run's result reaches the
// window, so typing never waits for a prime test or a long power.
#pragma once

#include <QObject>
#include <memory>
#include <optional>
#include <utility>

#include "KeyRecovery.h"
#include "TaskControl.h"
#include "Worker.h"

template <typename TResult>
class TLatestRun {
public:
    explicit TLatestRun(QObject* Context) : FContext(Context) {}
    ~TLatestRun() { Cancel(); }
    TLatestRun(const TLatestRun&) = delete;
    TLatestRun& operator=(const TLatestRun&) = delete;

    // Runs Task(Poll) on a worker after cancelling the run under way; Poll
    // throws ETaskCancelled once a newer start or Cancel came. Done(Result)
    // runs on the UI thread for this run only if it is still the newest and
    // ended normally; Failed(Text) if it raised anything else.
    template <typename TTask, typename TDone, typename TFailed>
    void Start(TTask Task, TDone Done, TFailed Failed) {
        Cancel();
        auto Control = std::make_shared<TTaskControl>();
        FControl = Control;
        TWorker* Worker = nullptr;
        StartWorker<std::optional<TResult>>(
            Worker, FContext,
            [Control, Task = std::move(Task)]() -> std::optional<TResult> {
                const TWorkPoll Poll = [Control] { Control->ThrowIfCancelled(); };
                try {
                    return Task(Poll);
                } catch (const ETaskCancelled&) {
                    return std::nullopt;
                }
            },
            [this, Control, Done = std::move(Done), Failed = std::move(Failed)](
                TWorker* Sender, std::optional<std::optional<TResult>> Result) {
                if (Control != FControl || Control->Cancelled()) return;
                FControl.reset();
                if (Sender->Failed())
                    Failed(Sender->ErrorText());
                else if (Result && *Result)
                    Done(std::move(**Result));
            });
    }

    // Stops the run under way; its result is dropped.
    void Cancel() {
        if (FControl) FControl->Cancel();
        FControl.reset();
    }

    // Whether a run's result is still to come.
    bool Running() const { return static_cast<bool>(FControl); }

private:
    QObject* FContext;
    std::shared_ptr<TTaskControl> FControl;
};
