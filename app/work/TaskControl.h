// What the window and a running task share besides the working values: a
// cancel request and a count of the blocks done. Both sides only touch the
// atomics, so the window may read and cancel while the task runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <utility>

// Raised inside a task that noticed a cancel request; the task's work is
// discarded.
class ETaskCancelled : public std::runtime_error {
public:
    ETaskCancelled() : std::runtime_error("Cancelled") {}
};

class TTaskControl {
public:
    // Called on the task's thread, once, by the Advance that takes the count
    // of steps done to Mark or past it: a known point in the task at which a
    // test cancels, or holds the task while it looks at the window.
    using THook = std::function<void(TTaskControl& Control)>;

    // A new control takes the hook set by HookEveryTaskForTesting, if any.
    TTaskControl() : FMark(TestMark()), FHook(TestHook()) {}

    void Cancel() {
        FCancelled.store(true);
        FCancelled.notify_all();
    }
    bool Cancelled() const { return FCancelled.load(std::memory_order_relaxed); }
    void ThrowIfCancelled() const {
        if (Cancelled()) throw ETaskCancelled();
    }
    // Blocks until Cancel has been called (from a hook: holds the task at
    // its mark until the window cancels it).
    void WaitUntilCancelled() const {
        while (!FCancelled.load()) FCancelled.wait(false);
    }

    // Progress in steps (blocks for the file tasks): Total is 0 while
    // unknown, which the window shows as busy without a percentage.
    void SetTotal(int64_t Total) { FTotal.store(Total, std::memory_order_relaxed); }
    void Advance(int64_t Steps) {
        const int64_t Before = FDone.fetch_add(Steps, std::memory_order_relaxed);
        // Only one Advance can cross the mark, whatever the threads.
        if (FHook && Before < FMark && Before + Steps >= FMark) FHook(*this);
    }
    int64_t Total() const { return FTotal.load(std::memory_order_relaxed); }
    int64_t Done() const { return FDone.load(std::memory_order_relaxed); }

    // Sets the hook called once the count of steps done reaches Mark (at
    // least 1). Call before the task starts; an empty Hook removes it.
    void SetAdvanceHook(int64_t Mark, THook Hook) {
        FMark = Mark;
        FHook = std::move(Hook);
    }

    // Test seam for controls made out of reach (the window's): every control
    // made from now on gets this hook, until it is called again with an empty
    // one. Call on the thread that makes the controls.
    static void HookEveryTaskForTesting(int64_t Mark, THook Hook) {
        TestMark() = Mark;
        TestHook() = std::move(Hook);
    }

private:
    static int64_t& TestMark() {
        static int64_t Mark = 0;
        return Mark;
    }
    static THook& TestHook() {
        static THook Hook;
        return Hook;
    }

    std::atomic<bool> FCancelled{false};
    std::atomic<int64_t> FTotal{0};
    std::atomic<int64_t> FDone{0};
    int64_t FMark;
    THook FHook;
};
