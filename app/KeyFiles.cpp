#include "KeyFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace {

QString Reason(int Error) { return QString::fromLocal8Bit(std::strerror(Error)); }

[[noreturn]] void ThrowOpen(const QString& Path, int Error) {
    throw EFOpenError(
        QStringLiteral("Cannot open file \"%1\". %2").arg(Path, Reason(Error)).toStdString());
}

[[noreturn]] void ThrowCreate(const QString& Path, int Error) {
    throw EFCreateError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(Path, Reason(Error)).toStdString());
}

// Writes all of Data to Fd, retrying short writes; false with errno set on
// failure.
bool WriteAll(int Fd, const QByteArray& Data) {
    const char* At = Data.constData();
    qsizetype Left = Data.size();
    while (Left > 0) {
        const ssize_t Done = ::write(Fd, At, static_cast<size_t>(Left));
        if (Done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        At += Done;
        Left -= Done;
    }
    return true;
}

// The mode a newly created file gets from the process's umask: 0666 less
// the mask. The mask is read from /proc/self/status, since umask() cannot
// read it without changing it for every thread.
mode_t PublicFileMode() {
    mode_t Mask = 022;
    QFile Status(QStringLiteral("/proc/self/status"));
    if (Status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (const QByteArray& Line : Status.readAll().split('\n')) {
            if (!Line.startsWith("Umask:")) continue;
            bool Ok = false;
            const uint Value = Line.mid(6).trimmed().toUInt(&Ok, 8);
            if (Ok) Mask = static_cast<mode_t>(Value);
        }
    }
    return 0666 & ~Mask;
}

// Reads the whole file at Path; throws EFOpenError with the system's reason
// (a folder gives "Is a directory").
QByteArray ReadWholeFile(const QString& Path) {
    const int Fd = ::open(QFile::encodeName(Path).constData(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0) ThrowOpen(Path, errno);
    QByteArray Bytes;
    char Buffer[65536];
    for (;;) {
        const ssize_t Done = ::read(Fd, Buffer, sizeof(Buffer));
        if (Done < 0) {
            if (errno == EINTR) continue;
            const int Error = errno;
            ::close(Fd);
            ThrowOpen(Path, Error);
        }
        if (Done == 0) break;
        Bytes.append(Buffer, Done);
    }
    ::close(Fd);
    return Bytes;
}

}  // namespace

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

void WriteKeyFile(const QString& Path, TKeyFileKind Kind, const std::vector<std::string>& Values) {
    const QByteArray Bytes = KeyFileBytes(Kind, Values);
    const QFileInfo Target(Path);
    if (Target.isDir()) ThrowCreate(Path, EISDIR);

    // mkstemp creates the file with mode 0600, which the private kinds keep.
    QByteArray Temp = QFile::encodeName(
        Target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(Target.fileName())));
    const int Fd = ::mkstemp(Temp.data());
    if (Fd < 0) ThrowCreate(Path, errno);
    const mode_t Mode = Kind == TKeyFileKind::Public ? PublicFileMode() : mode_t{0600};
    if (!WriteAll(Fd, Bytes) || ::fchmod(Fd, Mode) != 0 || ::fsync(Fd) != 0) {
        const int Error = errno;
        ::close(Fd);
        ::unlink(Temp.constData());
        ThrowCreate(Path, Error);
    }
    if (::close(Fd) != 0 || ::rename(Temp.constData(), QFile::encodeName(Path).constData()) != 0) {
        const int Error = errno;
        ::unlink(Temp.constData());
        ThrowCreate(Path, Error);
    }
}

TKeyFileContent ReadKeyFile(const QString& Path, TKeyFileKind Kind) {
    const QByteArray Bytes = ReadWholeFile(Path);
    const QStringList Lines = SplitKeyFileLines(Bytes);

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
