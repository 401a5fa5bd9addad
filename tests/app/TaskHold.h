// Waits of the window tests that never hang on the clock: a condition met
// through the UI thread's events, and a task held at a known point until
// the window cancels it.
#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <memory>

#include "TaskControl.h"

// Runs the UI thread's events until Condition holds. Condition must come
// true through an event (a timer, a worker's completion, a wake-up), so
// the wait sleeps between events and ends however slow the machine is.
template <typename TCondition>
void WaitUntil(TCondition Condition) {
    while (!Condition()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// While it exists, every task the window starts stops on its own thread
// once Mark steps are done and stays there until it is cancelled: the
// window is then busy with a known amount done, whatever the load.
class TTaskHold {
public:
    explicit TTaskHold(int64_t Mark = 1) {
        TTaskControl::HookEveryTaskForTesting(Mark, [Reached = FReached](TTaskControl& Control) {
            // The flag, then a wake-up of the UI thread's event wait; the
            // task thread makes nothing that the UI thread reads.
            *Reached = true;
            QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread())->wakeUp();
            Control.WaitUntilCancelled();
        });
    }
    ~TTaskHold() { TTaskControl::HookEveryTaskForTesting(0, {}); }
    TTaskHold(const TTaskHold&) = delete;
    TTaskHold& operator=(const TTaskHold&) = delete;

    // Runs the UI thread's events until a task has reached the mark.
    void WaitReached() {
        WaitUntil([this] { return FReached->load(); });
        *FReached = false;
    }

private:
    std::shared_ptr<std::atomic<bool>> FReached = std::make_shared<std::atomic<bool>>(false);
};
