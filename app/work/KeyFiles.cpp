#include "KeyFiles.h"

QString KeyFileHeader(TKeyFileKind Kind) {
    switch (Kind) {
        case TKeyFileKind::Public:
            return QStringLiteral("Vantorel RSA Public Key");
        case TKeyFileKind::Private:
            return QStringLiteral("Vantorel RSA Private Key");
        case TKeyFileKind::Both:
            return QStringLiteral("Vantorel RSA Keys");
    }
    return QString();
}

int KeyFileValueCount(TKeyFileKind Kind) { return Kind == TKeyFileKind::Both ? 3 : 2; }

QByteArray KeyFileBytes(TKeyFileKind Kind, const std::vector<std::string>& Values) {
    QByteArray Bytes("\xEF\xBB\xBF");
    Bytes += KeyFileHeader(Kind).toUtf8();
    Bytes += "\r\n";
    for (const std::string& Value : Values) {
        Bytes += QByteArray::fromStdString(Value);
        Bytes += "\r\n";
    }
    return Bytes;
}

QStringList SplitKeyFileLines(const QByteArray& Bytes) {
    QByteArrayView View(Bytes);
    if (View.startsWith("\xEF\xBB\xBF")) View = View.sliced(3);
    const QString Text = QString::fromUtf8(View);
    QStringList Lines;
    qsizetype Start = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar Ch = Text[i];
        if (Ch != QLatin1Char('\r') && Ch != QLatin1Char('\n')) continue;
        Lines << Text.mid(Start, i - Start);
        if (Ch == QLatin1Char('\r') && i + 1 < Text.size() && Text[i + 1] == QLatin1Char('\n')) ++i;
        Start = i + 1;
    }
    if (Start < Text.size()) Lines << Text.mid(Start);
    return Lines;
}

// Private keys are readable and writable by their owner only.
void WriteKeyFile(const QString& Path, TKeyFileKind Kind, const std::vector<std::string>& Values) {
    const mode_t Mode = Kind == TKeyFileKind::Public ? NewFileMode() : mode_t{0600};
    WriteWholeFile(Path, KeyFileBytes(Kind, Values), Mode);
}

TKeyFileContent ReadKeyFileLines(const QStringList& Lines, TKeyFileKind Kind) {
    if (Lines.isEmpty())
        throw EStringListError(QStringLiteral("List index out of bounds (0)").toStdString());
    TKeyFileContent Content;
    if (Lines[0] != KeyFileHeader(Kind)) return Content;
    const int Count = KeyFileValueCount(Kind);
    if (Lines.size() < Count + 1)
        throw EStringListError(
            QStringLiteral("List index out of bounds (%1)").arg(Lines.size()).toStdString());
    Content.Matches = true;
    for (int i = 1; i <= Count; ++i) Content.Values.push_back(Lines[i].toStdString());
    return Content;
}
