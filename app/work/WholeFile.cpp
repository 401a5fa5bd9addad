#include "WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

std::atomic<TWholeFileStep> FailingStep{TWholeFileStep::None};
std::atomic<int> FailingError{0};
std::atomic<bool> NamedTemporaryOnly{false};

// True (with errno set) when a test asked Step to fail now; the request is
// used up.
bool InjectedFailure(TWholeFileStep Step) {
    TWholeFileStep Expected = Step;
    if (Step == TWholeFileStep::None ||
        !FailingStep.compare_exchange_strong(Expected, TWholeFileStep::None))
        return false;
    errno = FailingError.load();
    return true;
}

QString Reason(int Error) { return QString::fromLocal8Bit(std::strerror(Error)); }

[[noreturn]] void ThrowOpen(const QString& Path, int Error) {
    throw EFOpenError(
        QStringLiteral("Cannot open file \"%1\". %2").arg(Path, Reason(Error)).toStdString());
}

[[noreturn]] void ThrowCreate(const QString& Path, int Error) {
    throw EFCreateError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(Path, Reason(Error)).toStdString());
}

// Writes all of Data to Fd, retrying short writes; false with errno set.
bool WriteAll(int Fd, QByteArrayView Data) {
    const char* At = Data.data();
    qsizetype Left = Data.size();
    while (Left > 0) {
        if (InjectedFailure(TWholeFileStep::Write)) return false;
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

bool Sync(int Fd) { return !InjectedFailure(TWholeFileStep::Sync) && ::fsync(Fd) == 0; }

// Gives the unnamed file Fd the name Target. Linking by descriptor needs a
// capability most users lack; the /proc path of the descriptor does not.
bool LinkUnnamed(int Fd, const QByteArray& Target) {
    if (InjectedFailure(TWholeFileStep::Link)) return false;
    if (::linkat(Fd, "", AT_FDCWD, Target.constData(), AT_EMPTY_PATH) == 0) return true;
    if (errno != ENOENT && errno != EPERM) return false;
    const QByteArray Self = "/proc/self/fd/" + QByteArray::number(Fd);
    return ::linkat(AT_FDCWD, Self.constData(), AT_FDCWD, Target.constData(), AT_SYMLINK_FOLLOW) ==
           0;
}

// ".name.<Suffix>" in the folder of Target.
QByteArray HiddenNameBeside(const QFileInfo& Target, const QString& Suffix) {
    return QFile::encodeName(
        Target.absoluteDir().filePath(QStringLiteral(".%1.%2").arg(Target.fileName(), Suffix)));
}

QString RandomSuffix() {
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString Suffix;
    for (int I = 0; I < 6; ++I)
        Suffix += QLatin1Char(Letters[QRandomGenerator::global()->bounded(62)]);
    return Suffix;
}

// The written file in place, unnamed variant: linked straight to its name
// when that is new, else under a hidden name that is renamed over it at once
// (the only moment a named copy exists). Returns the hidden name to rename
// from, or an empty name when the file is already in place.
QByteArray PlaceUnnamed(int Fd, const QFileInfo& Target, const QByteArray& Final,
                        const QString& Path) {
    if (LinkUnnamed(Fd, Final)) return {};
    if (errno != EEXIST) ThrowCreate(Path, errno);
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        const QByteArray Hidden = HiddenNameBeside(Target, RandomSuffix());
        if (LinkUnnamed(Fd, Hidden)) return Hidden;
        if (errno != EEXIST) ThrowCreate(Path, errno);
    }
    ThrowCreate(Path, EEXIST);
}

// Path with every symbolic link along its last component followed, also a
// dangling one (whose target is then created); a loop gives ELOOP.
QString FollowLinks(const QString& Path) {
    QString Current = Path;
    for (int Depth = 0; Depth < 40; ++Depth) {
        const QFileInfo Info(Current);
        if (!Info.isSymLink()) return Current;
        Current = Info.symLinkTarget();
    }
    ThrowCreate(Path, ELOOP);
}

}  // namespace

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

TAtomicFileWriter::TAtomicFileWriter(const QString& Path, mode_t Mode) : FPath(Path), FMode(Mode) {
    const QFileInfo Target(FollowLinks(Path));
    if (Target.isDir()) ThrowCreate(Path, EISDIR);
    FFinal = QFile::encodeName(Target.absoluteFilePath());
    const QByteArray Folder = QFile::encodeName(Target.absolutePath());
    // Both kinds of temporary file start with mode 0600: nobody else can
    // read a private key while it is written.
    FFd = NamedTemporaryOnly ? -1
                             : ::open(Folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (FFd < 0) {
        FNamed = HiddenNameBeside(Target, QStringLiteral("XXXXXX"));
        FFd = ::mkostemp(FNamed.data(), O_CLOEXEC);
        if (FFd < 0) ThrowCreate(Path, errno);
    }
}

TAtomicFileWriter::~TAtomicFileWriter() {
    if (FFd >= 0) ::close(FFd);
    if (!FNamed.isEmpty()) ::unlink(FNamed.constData());
}

void TAtomicFileWriter::Fail(int Error) {
    ::close(FFd);
    FFd = -1;
    if (!FNamed.isEmpty()) ::unlink(FNamed.constData());
    FNamed.clear();
    ThrowCreate(FPath, Error);
}

void TAtomicFileWriter::Append(QByteArrayView Data) {
    if (FFd < 0) ThrowCreate(FPath, EBADF);
    if (!WriteAll(FFd, Data)) Fail(errno);
}

void TAtomicFileWriter::Commit() {
    if (FFd < 0) ThrowCreate(FPath, EBADF);
    if (::fchmod(FFd, FMode) != 0 || !Sync(FFd)) Fail(errno);
    if (FNamed.isEmpty()) {
        try {
            FNamed = PlaceUnnamed(FFd, QFileInfo(QFile::decodeName(FFinal)), FFinal, FPath);
        } catch (...) {
            ::close(FFd);
            FFd = -1;
            throw;
        }
    }
    // The content is synced, so a failing close loses nothing; the rename is
    // what must succeed.
    ::close(FFd);
    FFd = -1;
    if (FNamed.isEmpty()) return;
    const QByteArray Named = FNamed;
    FNamed.clear();
    if (::rename(Named.constData(), FFinal.constData()) != 0) {
        const int Error = errno;
        ::unlink(Named.constData());
        ThrowCreate(FPath, Error);
    }
}

void WriteWholeFile(const QString& Path, QByteArrayView Data, mode_t Mode) {
    TAtomicFileWriter Writer(Path, Mode);
    Writer.Append(Data);
    Writer.Commit();
}

mode_t NewFileMode() {
    // umask() cannot read the mask without changing it for every thread;
    // /proc/self/status shows it.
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

mode_t ModeForReplacing(const QString& Path) {
    struct stat Info {};
    if (::stat(QFile::encodeName(Path).constData(), &Info) == 0 && S_ISREG(Info.st_mode))
        return Info.st_mode & 07777;
    return NewFileMode();
}

void FailWholeFileStepForTesting(TWholeFileStep Step, int Error) {
    FailingError = Error;
    FailingStep = Error == 0 ? TWholeFileStep::None : Step;
}

void UseNamedTemporaryForTesting(bool Named) { NamedTemporaryOnly = Named; }
