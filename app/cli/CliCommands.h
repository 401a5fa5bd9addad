// The command line's entry: the table of commands and the run of one of
// them. A command runs without a window and without a display.
#pragma once

#include <QString>
#include <QStringList>

// Whether Name is one of the commands (keygen, inspect, convert, encrypt,
// decrypt, derive, steps, factor, attack, sign, verify).
bool IsCliCommand(const QString& Name);

// The commands with a line each, for the program's --help.
QString CliCommandsHelp();

// Runs the command Argv[1] with the arguments after it under a
// QCoreApplication. Returns the exit status: 0 done, 1 failed (the reason on
// standard error), 2 used wrongly, 128 + the signal when SIGINT or SIGTERM
// cancelled a file job.
int RunCliCommand(int Argc, char** Argv);

// The commands, each in its own file. Arguments are those after the
// command's name.
int RunKeygen(const QStringList& Arguments);
int RunInspect(const QStringList& Arguments);
int RunConvert(const QStringList& Arguments);
int RunEncrypt(const QStringList& Arguments);
int RunDecrypt(const QStringList& Arguments);
int RunDerive(const QStringList& Arguments);
int RunSteps(const QStringList& Arguments);
int RunFactor(const QStringList& Arguments);
int RunAttack(const QStringList& Arguments);
int RunSign(const QStringList& Arguments);
int RunVerify(const QStringList& Arguments);
