// The real executable run as a command without a display, for the tests of
// the command line: its exit status, standard output and standard error.
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct TRun {
    int ExitCode = -1;
    QByteArray Out, Err;
    QJsonObject Json() const { return QJsonDocument::fromJson(Out).object(); }
};

// Runs the program in Folder with no display and the given locale (C: the
// English texts).
inline TRun RunTool(const QString& Folder, const QStringList& Arguments,
                    const QString& Locale = QStringLiteral("C")) {
    QProcess Program;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    for (const char* Name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LANGUAGE", "LC_MESSAGES"})
        Environment.remove(QLatin1String(Name));
    Environment.insert(QStringLiteral("LC_ALL"), Locale);
    Program.setProcessEnvironment(Environment);
    Program.setWorkingDirectory(Folder);
    Program.start(QStringLiteral(APP_EXECUTABLE), Arguments);
    TRun Run;
    if (!Program.waitForFinished(120000) || Program.exitStatus() != QProcess::NormalExit)
        return Run;
    Run.ExitCode = Program.exitCode();
    Run.Out = Program.readAllStandardOutput();
    Run.Err = Program.readAllStandardError();
    return Run;
}
