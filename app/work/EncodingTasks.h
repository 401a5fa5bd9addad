// The tasks of an encryption or decryption request as the window starts
// them: the power chosen for the direction (decryption by the primes when
// the key set's primes are known), the text or file task run, and what it
// produced handed back as one outcome.
#pragma once

#include "BlockPower.h"
#include "EncodingOutcome.h"
#include "FileTask.h"
#include "Long.h"
#include "TextTask.h"

class TTaskControl;

// The key set a request works with (the working values, read on the
// worker while the busy state keeps them unchanged).
struct TEncodingKeys {
    const TLongInteger& P1;
    const TLongInteger& P2;
    const TLongInteger& E;
    const TLongInteger& D;
    const TLongInteger& N;
};

// ValueE modulo N for encryption; ValueD modulo N for decryption, by the
// primes when they are known (TBlockPower::Private). A cancel of Control
// (when given) stops the preparation of the private power: the primality
// tests and the recovery of the primes check it between their steps and
// raise ETaskCancelled.
TBlockPower PowerFor(bool Encrypt, const TEncodingKeys& Keys,
                     const TTaskControl* Control = nullptr);

// The text task of one direction. A cancel of Control (when given) during
// the preparation of the power ends it with Cancelled and nothing changed.
TEncodingOutcome RunTextRequest(const TTextRequest& Request, bool Encrypt, TLongInteger& ValueM,
                                const TEncodingKeys& Keys, const TTaskControl* Control = nullptr);

// The file task of one direction under Control: a cancel ends it with
// Cancelled and nothing written; a written destination gives FileDone (its
// size and the time from the start of the task). Errors propagate.
TEncodingOutcome RunFileRequest(const TFileRequest& Request, bool Encrypt, TLongInteger& ValueM,
                                const TEncodingKeys& Keys, TTaskControl& Control);
