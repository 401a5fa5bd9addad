// The program: a command of the command line, which runs without a window;
// else the program's options (--help, --version), then one window and the
// event loop until it closes.
#include <cstdio>

#include "Application.h"
#include "CliCommands.h"
#include "CommandLine.h"
#include "FileVersion.h"
#include "RSAForm.h"

int main(int Argc, char** Argv) {
    if (Argc > 1 && IsCliCommand(QString::fromLocal8Bit(Argv[1]))) return RunCliCommand(Argc, Argv);
    QStringList Arguments;
    for (int i = 0; i < Argc; ++i) Arguments << QString::fromLocal8Bit(Argv[i]);
    const TCommandLineOutcome CommandLine =
        ParseCommandLine(Arguments, FileVersionText(), CliCommandsHelp());
    if (!CommandLine.Run) {
        std::fputs(CommandLine.Output.toLocal8Bit().constData(), stdout);
        std::fputs(CommandLine.Error.toLocal8Bit().constData(), stderr);
        return CommandLine.ExitCode;
    }
    TApplication Application(Argc, Argv);
    Application.setApplicationName(QStringLiteral("Vantorel RSA Tool"));
    TRSATest Window;
    Window.show();
    return Application.exec();
}
