// The command line of the program. It knows --help and --version, which
// print and end the program; anything else is an error with a usage line. With
// no arguments the window starts. Parsed before the application object
// exists, so that printing needs no display.
#pragma once

#include <QString>
#include <QStringList>

struct TCommandLineOutcome {
    // True when the window is to start; otherwise the program ends with
    // ExitCode after printing Output to standard output and Error to
    // standard error.
    bool Run = true;
    int ExitCode = 0;
    QString Output;
    QString Error;
};

// Reads Arguments (the program's path first, as main receives them). Version
// is the text --version prints after the program's name.
TCommandLineOutcome ParseCommandLine(const QStringList& Arguments, const QString& Version);
