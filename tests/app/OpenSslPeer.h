// The openssl command-line tool (and ssh-keygen when installed) as the peer
// of the key format tests: it makes the keys the program must read and
// checks the keys the program writes. Its numbers are read from the text
// dump of "openssl rsa -text", not through the code under test.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>
#include <map>

#include "Long.h"

// Runs Program with Arguments; gives its standard output, or a null array
// when it failed (its standard error then goes to the test log).
inline QByteArray RunPeer(const QString& Program, const QStringList& Arguments,
                          const QByteArray& Input = QByteArray()) {
    QProcess Process;
    Process.start(Program, Arguments);
    // No time limit: a slow machine must not turn into a failed peer (a
    // hang ends at the test's own timeout).
    if (!Process.waitForStarted(-1)) return QByteArray();
    Process.write(Input);
    Process.closeWriteChannel();
    Process.waitForFinished(-1);
    if (Process.exitStatus() != QProcess::NormalExit || Process.exitCode() != 0) {
        qWarning("%s %s: %s", qPrintable(Program), qPrintable(Arguments.join(' ')),
                 Process.readAllStandardError().constData());
        return QByteArray();
    }
    QByteArray Out = Process.readAllStandardOutput();
    return Out.isNull() ? QByteArray("") : Out;
}

inline QByteArray OpenSsl(const QStringList& Arguments, const QByteArray& Input = QByteArray()) {
    return RunPeer(QStringLiteral("openssl"), Arguments, Input);
}

inline bool HavePeer(const char* Program) {
    return !QStandardPaths::findExecutable(QLatin1String(Program)).isEmpty();
}

// The numbers of "openssl rsa -text -noout": each section name ("modulus",
// "publicExponent", "privateExponent", "prime1", ...) with its value, from
// the colon-separated hexadecimal lines below it or "65537 (0x10001)" on the
// name's own line.
inline std::map<std::string, TLongInteger> PeerNumbers(const QByteArray& Text) {
    std::map<std::string, TLongInteger> Numbers;
    std::string Name, Hex;
    auto Flush = [&] {
        if (!Name.empty() && !Hex.empty()) Numbers[Name].FromString16(Hex);
        Name.clear();
        Hex.clear();
    };
    for (const QByteArray& Line : Text.split('\n')) {
        if (Line.startsWith(' ')) {
            for (char Ch : Line)
                if (std::isxdigit(static_cast<unsigned char>(Ch))) Hex.push_back(Ch);
            continue;
        }
        Flush();
        const qsizetype Colon = Line.indexOf(':');
        if (Colon < 0) continue;
        Name = Line.left(Colon).toStdString();
        const QByteArray Rest = Line.mid(Colon + 1).trimmed();
        const qsizetype Ox = Rest.indexOf("(0x");
        if (Ox >= 0) Hex = Rest.mid(Ox + 3, Rest.indexOf(')') - Ox - 3).toStdString();
    }
    Flush();
    return Numbers;
}
