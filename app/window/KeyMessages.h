// The texts the window shows for refused key files, refused saves, refused
// memo input and the key check, in the installed language.
#pragma once

#include <QString>

#include "KeyCheck.h"
#include "KeyExport.h"
#include "KeyImport.h"
#include "MemoInput.h"

// "Cannot load "<file>": <reason>" for a load of Kind.
QString KeyRefusalText(const QString& Path, TKeyFileKind Kind, const EKeyFileRefused& Refused);
// "Cannot save "<file>": <reason>".
QString KeySaveRefusalText(const QString& Path, const EKeySaveRefused& Refused);
// The memo is no number of the form named FormName (the form box's item).
QString MemoRefusalText(const QString& FormName, const TMemoRefusal& Refusal);
// What does not match, one line each; "The key set belongs together" when
// all that was checked matches; empty when nothing could be checked.
QString KeyCheckText(const TKeyCheck& Check);
// The prompt for the passphrase of the key file at Path.
QString PassphrasePromptText(const QString& Path);
// A note on a key that loaded, empty when there is none: the file's primes
// did not multiply to N and were left out.
QString KeyLoadNoteText(const TLoadedKey& Key);
