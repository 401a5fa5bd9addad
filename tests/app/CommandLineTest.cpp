// The command line of the real executable without a command: --help and
// --version print and end the program without a display; Qt's own options
// are let through to the window; anything else is an error with a usage
// line.
#include <QProcess>
#include <QTest>

class TCommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void arguments_data() {
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<int>("ExitCode");
        QTest::addColumn<QString>("Output");  // what standard output starts with
        QTest::addColumn<QString>("Error");   // what standard error holds

        const QString Usage =
            QStringLiteral("Usage: vantorel-rsa-tool [options] [COMMAND [OPTIONS] [ARGUMENTS]]");
        const QString Version = QStringLiteral("Vantorel RSA Tool " APP_VERSION "\n");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << Usage << QString();
        QTest::newRow("-h") << QStringList{"-h"} << 0 << Usage << QString();
        QTest::newRow("--version") << QStringList{"--version"} << 0 << Version << QString();
        QTest::newRow("-v") << QStringList{"-v"} << 0 << Version << QString();
        QTest::newRow("unknown option")
            << QStringList{"--frobnicate"} << 2 << QString()
            << "vantorel-rsa-tool: Unknown option 'frobnicate'.\n" + Usage + "\n";
        QTest::newRow("a file") << QStringList{"keys.txt"} << 2 << QString()
                                << "vantorel-rsa-tool: Unexpected argument 'keys.txt'.\n" + Usage +
                                       "\n";
        // Qt's own options are taken (for the window), with or without a value.
        QTest::newRow("Qt options")
            << QStringList{"-platform", "offscreen", "-style", "Fusion", "-reverse", "--version"}
            << 0 << Version << QString();
        QTest::newRow("Qt option and an unknown one")
            << QStringList{"-platform", "offscreen", "--frobnicate"} << 2 << QString()
            << "vantorel-rsa-tool: Unknown option 'frobnicate'.\n" + Usage + "\n";
    }

    void arguments() {
        QFETCH(QStringList, Arguments);
        QFETCH(int, ExitCode);
        QFETCH(QString, Output);
        QFETCH(QString, Error);
        QProcess Program;
        // No display at all: printing must not need one.
        QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
        for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            Environment.remove(QLatin1String(Name));
        Program.setProcessEnvironment(Environment);
        Program.start(QStringLiteral(APP_EXECUTABLE), Arguments);
        QVERIFY(Program.waitForFinished(-1));  // however slow the machine
        QCOMPARE(Program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(Program.exitCode(), ExitCode);
        const QString Out = QString::fromLocal8Bit(Program.readAllStandardOutput());
        const QString Err = QString::fromLocal8Bit(Program.readAllStandardError());
        if (Output.isEmpty())
            QCOMPARE(Out, QString());
        else
            QVERIFY2(Out.startsWith(Output), qPrintable(Out));
        if (Error.isEmpty())
            QCOMPARE(Err, QString());
        else
            QVERIFY2(Err.startsWith(Error), qPrintable(Err));
        // The help names both options.
        if (Output.startsWith(QLatin1String("Usage: ")))
            QVERIFY(Out.contains(QLatin1String("--version")) &&
                    Out.contains(QLatin1String("--help")));
    }
};

QTEST_GUILESS_MAIN(TCommandLineTest)
#include "CommandLineTest.moc"
