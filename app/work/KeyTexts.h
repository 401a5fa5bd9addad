// The texts of refused key files, refused saves and the key check, built from
// the language table through a lookup the front end chooses: the window's
// installed language, or the command line's system language.
#pragma once

#include <QString>
#include <functional>

#include "KeyCheck.h"
#include "KeyExport.h"
#include "KeyImport.h"

// The text of a "$" key in the front end's language.
using TTextLookup = std::function<QString(const char* Key)>;

// "Cannot load "<file>": <reason>" for a load of Kind.
QString KeyRefusalTextOf(const TTextLookup& Text, const QString& Path, TKeyFileKind Kind,
                         const EKeyFileRefused& Refused);
// "Cannot save "<file>": <reason>".
QString KeySaveRefusalTextOf(const TTextLookup& Text, const QString& Path,
                             const EKeySaveRefused& Refused);
// The key check in one line: why it was skipped, what does not belong to N
// (broken, or left from an earlier N), "The key set belongs together" when
// all that was checked matches; empty when nothing could be checked.
QString KeyCheckTextOf(const TTextLookup& Text, const TKeyCheck& Check);
