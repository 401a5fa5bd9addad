// The signature window's way of saying what the schemes give back: the
// shared texts of refusals and verdicts (SchemeTexts) as the window's
// sentences, in the installed language.
#pragma once

#include <QString>

#include "SchemeResult.h"

// Why an operation gave no bytes, as a sentence. A missing exponent
// (NeedsPublic: E, else D) is told as what to do in the main window.
QString SchemeFaultSentence(const TSchemeOutput& Out, bool NeedsPublic);

// A verification's answer, marked ✔ when valid and ✘ when not.
QString VerdictSentence(TVerifyVerdict Verdict);
