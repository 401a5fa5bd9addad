// Which key file a file is, by its header line, for a file handed over
// without a button that names the kind (a file dropped on the key rows).
#pragma once

#include <QString>
#include <optional>

#include "KeyFiles.h"

// The kind whose header is line 1 of the file at Path (read as a key file
// is: UTF-8, a leading byte-order mark skipped, lines split at CR LF, CR or
// LF), or nothing when the file cannot be read or starts with no key-file
// header. Reads only the start of the file.
std::optional<TKeyFileKind> DetectKeyFileKind(const QString& Path);
