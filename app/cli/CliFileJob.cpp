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

TCliFileJobEnd RunCliFileJob(const TCliFileJob& Job, const TEncodingKeys& Keys) {
    TTaskControl Control;
    if (Job.InterruptAfterBlocks > 0) {
        // The test seam: the signal once, on the thread whose blocks reached
        // the mark, which the handler turns into the cancel request.
        const int Signal = Job.InterruptSignal;
        Control.SetAdvanceHook(Job.InterruptAfterBlocks,
                               [Signal](TTaskControl&) { std::raise(Signal); });
    }
    TCancelSignals Guard([](void* Target) { static_cast<TTaskControl*>(Target)->Cancel(); },
                         &Control);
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
    End.Signal = TCancelSignals::Caught();
    return End;
}
