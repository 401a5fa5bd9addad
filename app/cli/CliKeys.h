// Loading the key file a command names, as the load buttons do (LoadKey),
// with the kind chosen by what the command needs and the file holds.
#pragma once

#include <QString>

#include "KeyImport.h"

class TCliParser;

// What a command needs of a key: any key (inspect, convert), E (encrypt) or
// D (decrypt).
enum class TKeyNeed { Any, Public, Private };

struct TCliKey {
    TKeyFileKind Kind = TKeyFileKind::Both;
    TLoadedKey Numbers;
};

// Loads the key at Path. The kind is the file's own (DetectKeyFileKind),
// narrowed to what Need asks, so that a key of the wrong kind is refused by
// LoadKey with its reason. Throws ECliFailure with the window's refusal text
// for a file that cannot be read, is refused, or is encrypted and no
// passphrase came (CliPassphrasePrompt).
TCliKey LoadCliKey(const QString& Path, TKeyNeed Need, const QString& PassphraseFile);

// Adds --passphrase-file FILE, the option of every command that reads a key
// file; its value goes to LoadCliKey as PassphraseFile.
void AddPassphraseFileOption(TCliParser& Parser);
