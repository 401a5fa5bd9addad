#include "Worker.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <stdexcept>
#include <system_error>
#include <utility>

std::atomic<int> TWorker::FRunning{0};
std::atomic<int> TWorker::FRefusedStarts{0};

namespace {

const QEvent::Type WorkerDoneType = static_cast<QEvent::Type>(QEvent::registerEventType());

class TWorkerDoneEvent : public QEvent {
public:
    explicit TWorkerDoneEvent(TWorker* Worker) : QEvent(WorkerDoneType), Worker(Worker) {}
    TWorker* const Worker;
};

}  // namespace

// Receives the completion notices on the UI thread. The notice is an event
// made on the UI thread and only handed over by the worker thread, so the
// worker thread builds nothing that the UI thread reads: the join in Finish
// is the one hand-over of the task's results, which ThreadSanitizer can see.
class TWorkerPort : public QObject {
public:
    using QObject::QObject;

protected:
    bool event(QEvent* Event) override {
        if (Event->type() != WorkerDoneType) return QObject::event(Event);
        static_cast<TWorkerDoneEvent*>(Event)->Worker->Finish();
        return true;
    }
};

TWorker::TWorker(TTask Task) : FTask(std::move(Task)) {}

TWorker* TWorker::Create(TTask Task) { return new TWorker(std::move(Task)); }

void TWorker::SetOnTerminate(QObject* Context, THandler Handler) {
    FContext = Context;
    FHasContext = Context != nullptr;
    FHandler = std::move(Handler);
}

// The port belongs to the application object, which lives on the UI thread
// and outlives every window; without one there is no UI thread to come back
// to.
void TWorker::Start() {
    QCoreApplication* Application = QCoreApplication::instance();
    if (Application == nullptr) throw std::logic_error("TWorker needs an application object");
    if (FThread.joinable() || FDoneEvent != nullptr)
        throw std::logic_error("TWorker started twice");
    static QPointer<TWorkerPort> Port;
    if (Port == nullptr) {
        Port = new TWorkerPort;
        Port->moveToThread(Application->thread());
        Port->setParent(Application);
    }
    FPort = Port;
    FDoneEvent = new TWorkerDoneEvent(this);
    // Counted before the thread exists, so that the count cannot fall
    // first; a thread that cannot be made still ends through Finish, which
    // gives the count back and runs the handler.
    FRunning.fetch_add(1, std::memory_order_relaxed);
    try {
        if (FRefusedStarts.load() > 0 && FRefusedStarts.fetch_sub(1) > 0)
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        FThread = std::thread([this] { Execute(); });
    } catch (const std::system_error& Error) {
        FStartFailed = true;
        FErrorText =
            QStringLiteral("Cannot start a thread: %1").arg(QString::fromUtf8(Error.what()));
        QCoreApplication::postEvent(FPort, FDoneEvent);
    }
}

void TWorker::RefuseThreadsForTesting(int Count) { FRefusedStarts = Count; }

int TWorker::Running() { return FRunning.load(std::memory_order_relaxed); }

// On the worker thread: the task, its exception kept, then the completion
// notice posted to the UI thread.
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
    // The last touch of the worker on this thread: Finish may free it.
    QCoreApplication::postEvent(FPort, FDoneEvent);
}

// On the UI thread. The thread has nothing left to do but return, so the
// join is immediate; it also orders everything the task wrote before the
// handler. The worker counts as running until its handler begins: a handler
// that ends in a message box must not hold up a WaitForAll run from that
// box's event loop (closing the window, say). The worker is freed on every
// way out, also when the handler throws.
void TWorker::Finish() {
    if (FThread.joinable()) FThread.join();
    FRunning.fetch_sub(1, std::memory_order_relaxed);
    struct TRelease {
        TWorker* Worker;
        ~TRelease() { delete Worker; }
    } Release{this};
    if (FHandler && (!FHasContext || FContext != nullptr)) FHandler(this);
}

void TWorker::WaitForAll() {
    WaitForUiLoop([] { return Running() == 0; });
}

void WaitForUiLoop(const std::function<bool()>& Done) {
    while (!Done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents |
                                        QEventLoop::ExcludeUserInputEvents);
}
