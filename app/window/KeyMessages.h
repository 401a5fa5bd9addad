// The texts the window shows for refused key files, refused saves, refused
// memo input and the key check, in the installed language.
#pragma once

#include <QString>

#include "KeyCheck.h"
#include "KeyDetails.h"
#include "KeyExport.h"
#include "KeyImport.h"
#include "MemoInput.h"

// "Cannot load "<file>": <reason>" for a load of Kind.
QString KeyRefusalText(const QString& Path, TKeyFileKind Kind, const EKeyFileRefused& Refused);
// "Cannot save "<file>": <reason>".
QString KeySaveRefusalText(const QString& Path, const EKeySaveRefused& Refused);
// The memo is no number of the form named FormName (the form box's item).
QString MemoRefusalText(const QString& FormName, const TMemoRefusal& Refusal);
// The mark's text for N, E and D: "The key set belongs together" when all
// that was checked matches, what does not match (a broken key, or E or D
// left from an earlier N), why the check was not made; empty when nothing
// could be checked.
QString KeyCheckText(const TKeyCheck& Check);
// The note on shown primes that belong to an earlier N.
QString PrimesEarlierText();
// The question before a decryption with a D known not to work with N.
QString DecryptionQuestionText(const TKeyCheck& Check);
// Why the details view leaves something out (one line each), or empty.
QString DetailsLimitText(const TKeyDetails& Details);
// The prompt for the passphrase of the key file at Path.
QString PassphrasePromptText(const QString& Path);
// A note on a key that loaded, empty when there is none: the file's primes
// did not multiply to N and were left out.
QString KeyLoadNoteText(const TLoadedKey& Key);
