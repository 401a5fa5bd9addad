// Qt's own translations (message box buttons, file dialogs) in the language
// of the window, from the translations Qt installs (Debian package
// qt6-translations-l10n).
#pragma once

#include <QString>

// The Qt locale name of a window language code: "zh_TW" for "tc", "zh_CN"
// for "sc", and the empty text for "en" and anything else (Qt's own texts
// are English).
QString QtTranslationLocale(const QString& Code);

// Replaces the Qt translation installed by an earlier call with the one for
// Code ("tc", "sc", "en"). Gives false when Code needs a translation that is
// not installed on the system; Qt then speaks English.
bool InstallQtTranslations(const QString& Code);
