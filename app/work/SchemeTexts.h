// What a signature's verdict and a scheme's refusal say to a person, in the
// front end's language, and their short names for JSON.
#pragma once

#include <QString>

#include "KeyTexts.h"
#include "SchemeResult.h"

// "The signature is valid.", or why it is not.
QString VerdictTextOf(const TTextLookup& Text, TVerifyVerdict Verdict);

// "valid", "wrong-length", "not-below-n", "bad-padding", "wrong-hash",
// "wrong-digest", "no-key".
QString VerdictName(TVerifyVerdict Verdict);

// Why a scheme gave no result, with its limit where it has one. NeedsPublic
// tells which exponent a NoKey refusal lacks: E (encryption) or D (signing
// and decryption).
QString SchemeFaultTextOf(const TTextLookup& Text, const TSchemeOutput& Out, bool NeedsPublic);
