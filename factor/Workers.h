// Internal: runs one job on several std::thread workers at once and joins
// them before it returns; the first exception of any worker (a cancel, say)
// is raised again on the caller's thread after the join.
#pragma once

#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Calls Job(0) on the caller's thread and Job(1) .. Job(Count - 1) on new
// threads; returns when every call has returned.
inline void RunWorkers(int Count, const std::function<void(int)>& Job) {
    std::mutex lock;
    std::exception_ptr failure;
    auto guarded = [&](int Index) {
        try {
            Job(Index);
        } catch (...) {
            std::lock_guard<std::mutex> hold(lock);
            if (!failure) failure = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < Count; ++i) threads.emplace_back(guarded, i);
    guarded(0);
    for (auto& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
}
