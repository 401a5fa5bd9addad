// Saving a key set to a file whose name chooses the format, as the save
// buttons do: the program's text format, or PEM, DER or JWK (KeyExport.h).
#pragma once

#include <QString>

#include "KeyExport.h"
#include "KeyFiles.h"

// Writes Kind's part of Values to Path in the format KeyFileFormatOf(Path)
// names: the text format with N, then E and/or D in the kind's order; a
// standard encoding with the numbers StandardKeyFileBytes takes. Private and
// both-keys files get mode 0600. The file is replaced in one step, so a
// failure leaves an existing file as it was. Throws EKeySaveRefused (before
// anything is written) and EFCreateError.
void SaveKeySet(const QString& Path, TKeyFileKind Kind, const TKeySetValues& Values);
