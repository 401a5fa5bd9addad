#include "WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "WriteDestination.h"
#include "WriteTemporary.h"

namespace {

std::atomic<TWholeFileStep> FailingStep{TWholeFileStep::None};
std::atomic<int> FailingError{0};
std::atomic<bool> NamedTemporaryOnly{false};
std::atomic<void (*)(TWholeFileStep)> StepHook{nullptr};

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

[[noreturn]] void ThrowCreate(const QString& Path, const QString& Why) {
    throw EFCreateError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(Path, Why).toStdString());
}

[[noreturn]] void ThrowCreate(const QString& Path, int Error) { ThrowCreate(Path, Reason(Error)); }

// Tells the test hook, if any, that Step went through.
void Passed(TWholeFileStep Step) {
    if (auto* Hook = StepHook.load()) Hook(Step);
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
    Passed(TWholeFileStep::Write);
    return true;
}

bool Sync(int Fd) { return !InjectedFailure(TWholeFileStep::Sync) && ::fsync(Fd) == 0; }

// Syncs the folder so that a new or renamed name in it is on the disk. A
// file system that cannot sync folders says EINVAL: nothing to do there.
bool SyncFolder(int Folder) {
    if (InjectedFailure(TWholeFileStep::FolderSync)) return false;
    return ::fsync(Folder) == 0 || errno == EINVAL;
}


// Gives the unnamed file Fd the name Name in Folder. Linking by descriptor
// needs a capability most users lack; the /proc path of the descriptor does
// not.
bool LinkUnnamed(int Fd, int Folder, const QByteArray& Name) {
    if (InjectedFailure(TWholeFileStep::Link)) return false;
    if (::linkat(Fd, "", Folder, Name.constData(), AT_EMPTY_PATH) == 0) return true;
    if (errno != ENOENT && errno != EPERM) return false;
    const QByteArray Self = "/proc/self/fd/" + QByteArray::number(Fd);
    return ::linkat(AT_FDCWD, Self.constData(), Folder, Name.constData(), AT_SYMLINK_FOLLOW) == 0;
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
    TWriteDestination Destination = ResolveWriteDestination(QFile::encodeName(Path));
    if (Destination.Error != 0) ThrowCreate(Path, Destination.Error);
    if (!Destination.Refusal.isEmpty()) ThrowCreate(Path, Destination.Refusal);
    FFolderReadable = Destination.Readable;
    FFinal = Destination.Name;
    if (FFolderReadable) RemoveStaleTemporaries(Destination.Folder.Get(), FFinal);
    // Both kinds of temporary file start with mode 0600: nobody else can
    // read a private key while it is written.
    TUniqueFd File(NamedTemporaryOnly ? -1
                                      : ::openat(Destination.Folder.Get(), ".",
                                                 O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    // The lock of an unnamed file is the one it carries when it is linked
    // under a temporary name for a moment; nobody else can hold it.
    if (File.Get() >= 0)
        LockTemporary(File.Get());
    else
        File.Reset(CreateTemporary(Destination.Folder.Get(), FNamed));
    if (File.Get() < 0) ThrowCreate(Path, errno);
    FFolder = Destination.Folder.Release();
    FFd = File.Release();
}

TAtomicFileWriter::~TAtomicFileWriter() {
    DropNamed();
    if (FFd >= 0) ::close(FFd);
    if (FFolder >= 0) ::close(FFolder);
}

// Removes the temporary file's name, if it has one, while its lock is
// still held.
void TAtomicFileWriter::DropNamed() {
    if (!FNamed.isEmpty()) ::unlinkat(FFolder, FNamed.constData(), 0);
    FNamed.clear();
}

void TAtomicFileWriter::Fail(int Error) {
    DropNamed();
    ::close(FFd);
    FFd = -1;
    ThrowCreate(FPath, Error);
}

void TAtomicFileWriter::Append(QByteArrayView Data) {
    if (FFd < 0) ThrowCreate(FPath, EBADF);
    if (!WriteAll(FFd, Data)) Fail(errno);
}

// The synced content put in place. An unnamed file is linked straight to a
// new name; over an old file it is linked under a temporary name and that
// renamed over it at once (the only moment a named copy exists).
void TAtomicFileWriter::Place() {
    if (FNamed.isEmpty()) {
        if (LinkUnnamed(FFd, FFolder, FFinal)) {
            Passed(TWholeFileStep::Link);
            return;
        }
        if (errno != EEXIST || !LinkTemporary(FFd, FFolder, FNamed, LinkUnnamed)) Fail(errno);
        Passed(TWholeFileStep::Link);
    }
    if (::renameat(FFolder, FNamed.constData(), FFolder, FFinal.constData()) != 0) Fail(errno);
    FNamed.clear();
}

void TAtomicFileWriter::Commit() {
    if (FFd < 0) ThrowCreate(FPath, EBADF);
    if (::fchmod(FFd, FMode) != 0 || !Sync(FFd)) Fail(errno);
    Passed(TWholeFileStep::Sync);
    Place();
    // The content is synced, so a failing close loses nothing. The lock
    // goes with the descriptor, after the rename: until then a cleaner
    // must not take the temporary name for a stale one.
    ::close(FFd);
    FFd = -1;
    if (FFolderReadable && !SyncFolder(FFolder)) ThrowCreate(FPath, errno);
    Passed(TWholeFileStep::FolderSync);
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

void AfterWholeFileStepForTesting(void (*Hook)(TWholeFileStep Step)) { StepHook = Hook; }
