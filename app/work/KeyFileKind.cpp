#include "KeyFileKind.h"

#include <QFile>

std::optional<TKeyFileKind> DetectKeyFileKind(const QString& Path) {
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly)) return std::nullopt;
    // The longest header with its mark and line break is 29 bytes; anything
    // past the first line is of no interest, however large the file.
    const QByteArray Start = File.read(256);
    const QStringList Lines = SplitKeyFileLines(Start);
    if (Lines.isEmpty()) return std::nullopt;
    for (TKeyFileKind Kind : {TKeyFileKind::Public, TKeyFileKind::Private, TKeyFileKind::Both})
        if (Lines[0] == KeyFileHeader(Kind)) return Kind;
    return std::nullopt;
}
