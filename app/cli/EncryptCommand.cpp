// encrypt: a file, a number or a text with the public exponent of a key.
#include "CliCodec.h"
#include "CliCommands.h"

int RunEncrypt(const QStringList& Arguments) { return RunCodecCommand(true, Arguments); }
