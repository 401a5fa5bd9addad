// TWorker: the thread facility of the window's requests. A worker runs one
// closure on a thread of its own, keeps an exception the closure raised,
// then runs its completion handler on the UI thread (a queued call) and
// frees itself once that handler has returned.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

class TWorkerPort;

class TWorker {
public:
    using TTask = std::function<void()>;
    using THandler = std::function<void(TWorker* Sender)>;

    // A new worker that will run Task once started. The worker owns itself:
    // after Start it is freed when its completion handler has run, and the
    // caller must not use the pointer beyond that. Create and start it on
    // the UI thread (the thread of the application object).
    static TWorker* Create(TTask Task);

    // The completion handler, called on the UI thread after the task has
    // ended, also when it ended by an exception. Context is a QObject of the
    // UI thread (the window): if it is gone by then, the handler is skipped
    // and the worker frees itself all the same.
    void SetOnTerminate(QObject* Context, THandler Handler);

    // Starts the task's thread; call once. When the system refuses a new
    // thread, the task does not run and the completion handler still runs,
    // later, with StartFailed() and the reason in ErrorText().
    void Start();

    // Whether the task ended by an exception, and that exception's text
    // (what() of a std::exception, a fixed text for anything else). Valid in
    // the completion handler; the exception itself is discarded with the
    // worker.
    bool Failed() const { return static_cast<bool>(FFatalException) || FStartFailed; }
    QString ErrorText() const { return FErrorText; }
    // The exception itself (nullptr when the task did not raise), valid in
    // the completion handler, so that it can be told by its type.
    std::exception_ptr Exception() const { return FFatalException; }
    // Whether the task never ran because its thread could not be created.
    bool StartFailed() const { return FStartFailed; }

    // Workers started whose completion handler has not begun, in the whole
    // process.
    static int Running();

    // Runs the UI thread's event loop (user input held back, painting and
    // timers go on, so a busy indicator keeps spinning) until every started
    // worker's task has ended and its completion handler has begun (and,
    // unless it waits in a dialog, returned). Call on the UI thread.
    static void WaitForAll();

    // Test seam: the next Count starts find the system out of threads.
    static void RefuseThreadsForTesting(int Count);

private:
    explicit TWorker(TTask Task);
    ~TWorker() = default;
    TWorker(const TWorker&) = delete;
    TWorker& operator=(const TWorker&) = delete;

    void Execute();
    void Finish();

    friend class TWorkerPort;

    TTask FTask;
    THandler FHandler;
    QPointer<QObject> FContext;
    bool FHasContext = false;
    std::thread FThread;
    // The completion notice, made on the UI thread at Start and posted by
    // the worker thread to the port, a QObject of the UI thread.
    QEvent* FDoneEvent = nullptr;
    QObject* FPort = nullptr;
    std::exception_ptr FFatalException;
    QString FErrorText;
    bool FStartFailed = false;

    static std::atomic<int> FRunning;
    static std::atomic<int> FRefusedStarts;
};

// Runs the UI thread's event loop, user input held back, until Done()
// holds. Call on the UI thread.
void WaitForUiLoop(const std::function<bool()>& Done);

// Runs Task (returning a TResult) on a new worker, keeping that handle in
// Handle, and hands what the task returned to Completion(Sender, Result) on
// the UI thread: the value, or nothing when the task raised or its thread
// could not start (Sender tells which). The result travels with the
// completion; nothing is left in shared variables.
template <typename TResult, typename TTaskFn, typename TCompletionFn>
void StartWorker(TWorker*& Handle, QObject* Context, TTaskFn Task, TCompletionFn Completion) {
    auto Result = std::make_shared<std::optional<TResult>>();
    TWorker* Worker =
        TWorker::Create([Result, Task = std::move(Task)] { Result->emplace(Task()); });
    Worker->SetOnTerminate(Context, [Result, Completion = std::move(Completion)](TWorker* Sender) {
        Completion(Sender, std::move(*Result));
    });
    Handle = Worker;
    Worker->Start();
}

// Runs Task (returning a TResult) on a worker and waits for it on the UI
// thread, whose event loop goes on meanwhile without user input (painting,
// timers, and calls the task makes to the UI thread, such as a prompt), as
// WaitForAll does. Gives what the task returned, or raises on the UI thread
// the exception it raised; a thread that cannot start raises
// std::runtime_error with the reason. Call on the UI thread.
template <typename TResult, typename TTaskFn>
TResult RunOffUiThread(TTaskFn Task) {
    struct TShared {
        std::optional<TResult> Result;
        std::exception_ptr Error;
        bool Done = false;
    };
    auto Shared = std::make_shared<TShared>();
    TWorker* Worker = TWorker::Create([Shared, Task = std::move(Task)] {
        try {
            Shared->Result.emplace(Task());
        } catch (...) {
            Shared->Error = std::current_exception();
        }
    });
    Worker->SetOnTerminate(nullptr, [Shared](TWorker* Sender) {
        if (Sender->StartFailed())
            Shared->Error =
                std::make_exception_ptr(std::runtime_error(Sender->ErrorText().toStdString()));
        Shared->Done = true;
    });
    Worker->Start();
    WaitForUiLoop([&Shared] { return Shared->Done; });
    if (Shared->Error) std::rethrow_exception(Shared->Error);
    return std::move(*Shared->Result);
}
