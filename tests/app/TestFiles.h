// Whole files for the tests, read and written with QFile, independent of the
// program's own file code.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

// The content of Path; a file that cannot be read gives a text no test
// expects, so that a missing file never passes for an empty one.
inline QByteArray ReadAll(const QString& Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("<unreadable>");
}

// Replaces Path's content with Data; the test fails if it cannot.
inline void WriteAll(const QString& Path, const QByteArray& Data) {
    QFile File(Path);
    QVERIFY(File.open(QIODevice::WriteOnly));
    QCOMPARE(File.write(Data), Data.size());
}
