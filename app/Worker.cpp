#include "Worker.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <stdexcept>
#include <utility>

std::atomic<int> TWorker::FRunning{0};

TWorker::TWorker(TTask Task) : FTask(std::move(Task)) {}

TWorker* TWorker::Create(TTask Task) { return new TWorker(std::move(Task)); }

void TWorker::SetOnTerminate(QObject* Context, THandler Handler) {
    FContext = Context;
    FHasContext = Context != nullptr;
    FHandler = std::move(Handler);
}

// The completion call is posted to the application object, which lives on
// the UI thread and outlives every window; without one there is no UI
// thread to come back to.
void TWorker::Start() {
    if (QCoreApplication::instance() == nullptr)
        throw std::logic_error("TWorker needs an application object");
    if (FThread.joinable()) throw std::logic_error("TWorker started twice");
    FRunning.fetch_add(1, std::memory_order_relaxed);
    FThread = std::thread([this] { Execute(); });
}

int TWorker::Running() { return FRunning.load(std::memory_order_relaxed); }

// On the worker thread: the task, its exception kept, then one queued call
// back to the UI thread. The posting is the thread's last touch of the
// worker, so Finish may join and free it.
void TWorker::Execute() {
    try {
        FTask();
    } catch (const std::exception& Error) {
        FFatalException = std::current_exception();
        FErrorText = QString::fromUtf8(Error.what());
    } catch (...) {
        FFatalException = std::current_exception();
        FErrorText = QStringLiteral("Unknown error");
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [this] { Finish(); }, Qt::QueuedConnection);
}

// On the UI thread. The worker is freed on every way out, also when the
// handler throws (the application's error handling then shows that error).
void TWorker::Finish() {
    struct TRelease {
        TWorker* Worker;
        ~TRelease() {
            Worker->FThread.join();
            delete Worker;
            FRunning.fetch_sub(1, std::memory_order_relaxed);
        }
    } Release{this};
    if (FHandler && (!FHasContext || FContext != nullptr)) FHandler(this);
}

void TWorker::WaitForAll() {
    while (Running() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents |
                                        QEventLoop::ExcludeUserInputEvents);
}
