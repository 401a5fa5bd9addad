// A file job of encrypt or decrypt, run by the window's file task under a
// TTaskControl whose cancel SIGINT and SIGTERM request, as the window's
// Cancel button does, with a progress line on standard error when that is a
// terminal.
#pragma once

#include <QString>
#include <functional>

#include "EncodingTasks.h"

struct TCliFileJob {
    TFileRequest Request;
    bool Encrypt = true;
    // A seam for tests: when above 0, the job raises InterruptSignal itself
    // once this many blocks are done, a known point inside a running task.
    int64_t InterruptAfterBlocks = 0;
    int InterruptSignal = 0;
};

struct TCliFileJobEnd {
    TEncodingOutcome Outcome;
    int Signal = 0;  // the signal that cancelled the job, or 0
};

// Runs Job with Keys on a thread of its own while this thread shows the
// progress. Errors of the task (EFOpenError, EFCreateError, arithmetic)
// propagate.
TCliFileJobEnd RunCliFileJob(const TCliFileJob& Job, const TEncodingKeys& Keys);

// Runs Work under a control of its own on a thread of its own while this
// thread shows the progress (on a terminal); SIGINT and SIGTERM request the
// cancel, and with InterruptAfterBlocks above 0 the job raises
// InterruptSignal itself at that count (the test seam). Returns the signal
// caught, 0 for none; what Work raises propagates.
int RunCliControlled(const std::function<void(TTaskControl&)>& Work,
                     int64_t InterruptAfterBlocks = 0, int InterruptSignal = 0);
