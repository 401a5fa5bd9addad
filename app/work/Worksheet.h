// The whole working of a key set and one block as a sheet to read or hand
// out: plain text, Markdown, or HTML (for a PDF through QTextDocument).
#pragma once

#include <QString>
#include <optional>

#include "KeyTexts.h"
#include "PowerSteps.h"

enum class TWorksheetFormat { PlainText, Markdown, Html };

struct TWorksheetOptions {
    TWorksheetFormat Format = TWorksheetFormat::PlainText;
    // Leaves every computed answer blank (the given numbers stay), for a
    // sheet to work by hand.
    bool BlankAnswers = false;
};

// The key derivation (N, phi, lambda, the Euclid table on lambda and E, D
// modulo lambda and phi, the CRT values) and, when Block is given, its
// steps: encryption, decryption both ways, signature and check, each with
// its sentence. Texts come from the language table through Text.
QString WorksheetOf(const TTextLookup& Text, const TWorkKey& Key,
                    const std::optional<TBlockWorking>& Block, const TWorksheetOptions& Options);
