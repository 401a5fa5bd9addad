// The passphrase of an encrypted key: from a file named on the command line,
// or typed at a prompt without echo when standard input is a terminal; never
// from an argument, which other users could read in the process list.
#pragma once

#include <QString>

#include "KeyFormats.h"

// The prompt for the key at KeyPath. With a PassphraseFile (read at once: its
// first line, without the line break) the answer is that file's; otherwise a
// prompt on standard error read from a terminal with echo off; no answer when
// standard input is no terminal. Throws EFOpenError for an unreadable file.
TPassphrasePrompt CliPassphrasePrompt(const QString& KeyPath, const QString& PassphraseFile);
