// The command line of the program when no command is given. It knows --help
// and --version, which print and end the program, and lets Qt's own options
// (-platform, -style, -reverse, ...) through to the window; anything else is
// an error with a usage line. Otherwise the window starts. Parsed before the application object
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
// is the text --version prints after the program's name; CommandsHelp, when
// given, is appended to --help (the commands of the command line).
TCommandLineOutcome ParseCommandLine(const QStringList& Arguments, const QString& Version,
                                     const QString& CommandsHelp = QString());
