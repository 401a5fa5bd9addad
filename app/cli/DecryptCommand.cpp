// decrypt: a file or a number with the private exponent of a key.
#include "CliCodec.h"
#include "CliCommands.h"

int RunDecrypt(const QStringList& Arguments) { return RunCodecCommand(false, Arguments); }
