// Which key file a file is, by its header line or its standard encoding, for
// a file handed over without a button that names the kind (a file dropped on
// the key rows).
#pragma once

#include <QString>
#include <optional>

#include "KeyFiles.h"

// The kind whose header is line 1 of the file at Path (read as a key file
// is: UTF-8, a leading byte-order mark skipped, lines split at CR LF, CR or
// LF); for a standard key (KeyImport.h), both keys when it holds D or is
// encrypted, else public. Nothing when the file cannot be read or is no key.
std::optional<TKeyFileKind> DetectKeyFileKind(const QString& Path);
