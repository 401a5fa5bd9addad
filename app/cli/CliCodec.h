// What encrypt and decrypt share: the key, then one of three inputs (a file,
// a number, a text) through the window's text or file task.
#pragma once

#include <QStringList>

// Runs encrypt (Encrypt) or decrypt with the command's Arguments.
int RunCodecCommand(bool Encrypt, const QStringList& Arguments);
