#include "EncodingTasks.h"

#include <QElapsedTimer>

#include "TaskControl.h"

TBlockPower PowerFor(bool Encrypt, const TEncodingKeys& Keys, const TTaskControl* Control) {
    if (Encrypt) return TBlockPower(Keys.E, Keys.N);
    TWorkPoll Poll;
    if (Control) Poll = [Control] { Control->ThrowIfCancelled(); };
    return TBlockPower::Private(Keys.P1, Keys.P2, Keys.E, Keys.D, Keys.N, Poll);
}

TEncodingOutcome RunTextRequest(const TTextRequest& Request, bool Encrypt, TLongInteger& ValueM,
                                const TEncodingKeys& Keys, const TTaskControl* Control) {
    TEncodingOutcome Outcome;
    // The primes are looked for only when there is a value to raise.
    if (Request.MemoText.isEmpty()) return Outcome;
    try {
        const TBlockPower Power = PowerFor(Encrypt, Keys, Control);
        Outcome.Result = TextTask(Request, ValueM, Power, Outcome.Message);
    } catch (const ETaskCancelled&) {
        Outcome = TEncodingOutcome{};
        Outcome.Cancelled = true;
    }
    return Outcome;
}

TEncodingOutcome RunFileRequest(const TFileRequest& Request, bool Encrypt, TLongInteger& ValueM,
                                const TEncodingKeys& Keys, TTaskControl& Control) {
    QElapsedTimer Clock;
    Clock.start();
    TEncodingOutcome Outcome;
    try {
        const TBlockPower Power = PowerFor(Encrypt, Keys, &Control);
        Control.ThrowIfCancelled();
        const TFileTaskDone Done =
            Encrypt ? EncryptFileTask(Request, ValueM, Power, Outcome.Message, &Control)
                    : DecryptFileTask(Request, ValueM, Power, Outcome.Message, &Control);
        if (Done.Written)
            Outcome.FileDone = TEncodingOutcome::TFileDone{Done.Bytes, Clock.elapsed()};
        if (Done.MisfitBlock >= 0) Outcome.MisfitBlock = Done.MisfitBlock;
    } catch (const ETaskCancelled&) {
        Outcome = TEncodingOutcome{};
        Outcome.Cancelled = true;
    }
    return Outcome;
}
