// What the window and a running task share besides the working values: a
// cancel request and a count of the blocks done. Both sides only touch the
// atomics, so the window may read and cancel while the task runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <stdexcept>

// Raised inside a task that noticed a cancel request; the task's work is
// discarded.
class ETaskCancelled : public std::runtime_error {
public:
    ETaskCancelled() : std::runtime_error("Cancelled") {}
};

class TTaskControl {
public:
    void Cancel() { FCancelled.store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return FCancelled.load(std::memory_order_relaxed); }
    void ThrowIfCancelled() const {
        if (Cancelled()) throw ETaskCancelled();
    }

    // Progress in steps (blocks for the file tasks): Total is 0 while
    // unknown, which the window shows as busy without a percentage.
    void SetTotal(int64_t Total) { FTotal.store(Total, std::memory_order_relaxed); }
    void Advance(int64_t Steps) {
        const int64_t Done = FDone.fetch_add(Steps, std::memory_order_relaxed) + Steps;
        if (FAdvanceHook != nullptr) FAdvanceHook(*this, Done);
    }
    int64_t Total() const { return FTotal.load(std::memory_order_relaxed); }
    int64_t Done() const { return FDone.load(std::memory_order_relaxed); }

    // Called by Advance on the thread that advanced, with the count reached:
    // a known point inside a running task (the command line's seam for a
    // cancel after the first blocks). Set before the task starts.
    using TAdvanceHook = void (*)(TTaskControl& Control, int64_t Done);
    void SetAdvanceHook(TAdvanceHook Hook) { FAdvanceHook = Hook; }

private:
    TAdvanceHook FAdvanceHook = nullptr;
    std::atomic<bool> FCancelled{false};
    std::atomic<int64_t> FTotal{0};
    std::atomic<int64_t> FDone{0};
};
