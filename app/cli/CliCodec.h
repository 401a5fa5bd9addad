// What encrypt and decrypt share: the key, then one of three inputs (a file,
// a number, a text) through the window's text or file task.
#pragma once

#include <QStringList>

#include "CliFileJob.h"

// Runs encrypt (Encrypt) or decrypt with the command's Arguments.
int RunCodecCommand(bool Encrypt, const QStringList& Arguments);

// The file job of encrypt (Encrypt) or decrypt from In to Out, with the
// texts of the system's language.
TCliFileJob CliCodecFileJob(bool Encrypt, const QString& In, const QString& Out);

// Runs Job as the encrypt and decrypt commands do: a source that cannot be
// read, a failed task or one that wrote nothing throws ECliFailure; a
// cancelled one prints why and gives 128 + the signal. 0 when the
// destination is written (End holds the outcome, BytesIn the source size).
int RunCliCodecFileJob(const TCliFileJob& Job, const TEncodingKeys& Keys, int64_t& BytesIn,
                       TCliFileJobEnd& End);
