#include "EncodingTasks.h"

#include <QElapsedTimer>

#include "TaskControl.h"

TBlockPower PowerFor(bool Encrypt, const TEncodingKeys& Keys) {
    if (Encrypt) return TBlockPower(Keys.E, Keys.N);
    return TBlockPower::Private(Keys.P1, Keys.P2, Keys.E, Keys.D, Keys.N);
}

TEncodingOutcome RunTextRequest(const TTextRequest& Request, bool Encrypt, TLongInteger& ValueM,
                                const TEncodingKeys& Keys) {
    TEncodingOutcome Outcome;
    // The primes are looked for only when there is a value to raise.
    if (Request.MemoText.isEmpty()) return Outcome;
    Outcome.Result = TextTask(Request, ValueM, PowerFor(Encrypt, Keys), Outcome.Message);
    return Outcome;
}

TEncodingOutcome RunFileRequest(const TFileRequest& Request, bool Encrypt, TLongInteger& ValueM,
                                const TEncodingKeys& Keys, TTaskControl& Control) {
    QElapsedTimer Clock;
    Clock.start();
    TEncodingOutcome Outcome;
    try {
        const TBlockPower Power = PowerFor(Encrypt, Keys);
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
