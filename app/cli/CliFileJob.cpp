#include "CliFileJob.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <future>

#include "CliCommon.h"
#include "CliSignals.h"
#include "TaskControl.h"

namespace {

void ShowProgress(const TTaskControl& Control) {
    const int64_t Total = Control.Total();
    const int Percent = Total > 0 ? static_cast<int>(Control.Done() * 100 / Total) : 0;
    std::fputs(("\r" + CliText("$CliProgress").arg(Percent)).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

}  // namespace

int RunCliControlled(const std::function<void(TTaskControl&)>& Work, int64_t InterruptAfterBlocks,
                     int InterruptSignal) {
    TTaskControl Control;
    if (InterruptAfterBlocks > 0) {
        // The test seam: the signal once, on the thread whose blocks reached
        // the mark, which the handler turns into the cancel request.
        Control.SetAdvanceHook(InterruptAfterBlocks,
                               [InterruptSignal](TTaskControl&) { std::raise(InterruptSignal); });
    }
    TCancelSignals Guard([](void* Target) { static_cast<TTaskControl*>(Target)->Cancel(); },
                         &Control);
    auto Task = std::async(std::launch::async, [&] { Work(Control); });
    if (isatty(STDERR_FILENO)) {
        // The line only shows how far the job is; it decides nothing.
        while (Task.wait_for(std::chrono::milliseconds(200)) != std::future_status::ready)
            ShowProgress(Control);
        ShowProgress(Control);
        std::fputs("\n", stderr);
    }
    Task.get();
    return TCancelSignals::Caught();
}

TCliFileJobEnd RunCliFileJob(const TCliFileJob& Job, const TEncodingKeys& Keys) {
    TCliFileJobEnd End;
    TLongInteger ValueM;
    End.Signal = RunCliControlled(
        [&](TTaskControl& Control) {
            End.Outcome = RunFileRequest(Job.Request, Job.Encrypt, ValueM, Keys, Control);
        },
        Job.InterruptAfterBlocks, Job.InterruptSignal);
    return End;
}
