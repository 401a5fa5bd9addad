// Saving a key set from a command, as the save buttons do (SaveKeySet), with
// a refusal turned into the window's text.
#pragma once

#include <QString>

#include "KeySave.h"

// Writes Kind's part of Values to Path. Throws ECliFailure with the refusal
// text ("Cannot save ...") when the format needs numbers Values lacks, and
// EFCreateError when the file cannot be written.
void SaveCliKey(const QString& Path, TKeyFileKind Kind, const TKeySetValues& Values);

// The format Path's name chooses: "text", "pem", "der" or "jwk".
QString KeyFormatName(const QString& Path);
