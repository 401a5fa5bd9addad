// What sign, verify and the padded encrypt and decrypt share: their scheme
// options read into a choice, and a scheme's refusal as a failure.
#pragma once

#include <QString>

#include "CliCommon.h"
#include "SchemeChoice.h"

// --scheme, --hash and --salt-length. Verify adds sha1 to the hashes and
// "auto" to the salt lengths.
void AddSignatureOptions(TCliParser& Parser, bool Verify);
// The choice the options give; ECliUsage for an unknown name, a salt length
// that is no number or goes with another scheme than pss, or a hash with
// the textbook scheme.
TSignatureChoice ReadSignatureChoice(const TCliParser& Parser, bool Verify);

// --padding, --hash and --label of encrypt and decrypt.
void AddPaddingOptions(TCliParser& Parser);
// The padding the options give (none when --padding is missing); ECliUsage
// for an unknown name, a hash other than sha1 and sha256, a label that is no
// even count of hexadecimal digits, or --hash or --label without oaep.
TPaddingChoice ReadPaddingChoice(const TCliParser& Parser);

// Throws ECliFailure "Path: reason" for a scheme's refusal.
[[noreturn]] void ThrowSchemeFault(const QString& Path, const TSchemeOutput& Out, bool NeedsPublic);
