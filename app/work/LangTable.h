// The interface texts of the program in three languages ("sc", "tc", "en"),
// keyed by "$" names: the table the window installs and the command line
// prints from. Plain data, Qt Core only.
#pragma once

#include <QString>
#include <span>

struct TLangRow {
    const char* Key;
    const char* Sc;
    const char* Tc;
    const char* En;
};

// Every row in the table's stored key order.
std::span<const TLangRow> LangTableRows();

// The text of Key in the language Code ("sc", "tc", "en"), or Key itself
// when the code or the key is unknown.
QString LangTableText(const QString& Code, const QString& Key);
