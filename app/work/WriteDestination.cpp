#include "WriteDestination.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

// The system follows at most this many links in one lookup (Linux: 40).
constexpr int MaxLinks = 40;

TWriteDestination Failed(int Error) {
    TWriteDestination Result;
    Result.Error = Error;
    return Result;
}

// Why a name that holds neither a regular file nor a folder is refused.
QString NotRegularReason(mode_t Mode) {
    if (S_ISFIFO(Mode)) return QStringLiteral("Is a named pipe (FIFO), not a regular file");
    if (S_ISCHR(Mode) || S_ISBLK(Mode)) return QStringLiteral("Is a device, not a regular file");
    if (S_ISSOCK(Mode)) return QStringLiteral("Is a socket, not a regular file");
    return QStringLiteral("Is not a regular file");
}

// The folder Where names, relative to Base (or the working folder): opened
// for reading, or else only for reaching (a folder that may be written but
// not read), with Readable telling which.
TUniqueFd OpenFolder(int Base, const QByteArray& Where, bool& Readable) {
    TUniqueFd Folder(::openat(Base, Where.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    Readable = Folder.Get() >= 0;
    if (!Readable && errno == EACCES)
        Folder.Reset(::openat(Base, Where.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return Folder;
}

// The target of the link Name in Folder; false with errno set.
bool ReadLink(int Folder, const QByteArray& Name, QByteArray& Target) {
    QByteArray Buffer(PATH_MAX, '\0');
    const ssize_t Length = ::readlinkat(Folder, Name.constData(), Buffer.data(), Buffer.size());
    if (Length < 0) return false;
    if (Length >= Buffer.size()) {
        errno = ENAMETOOLONG;
        return false;
    }
    Target = Buffer.left(Length);
    return true;
}

}  // namespace

TUniqueFd& TUniqueFd::operator=(TUniqueFd&& Other) noexcept {
    if (this != &Other) Reset(Other.Release());
    return *this;
}

TUniqueFd::~TUniqueFd() { Reset(); }

int TUniqueFd::Release() {
    const int Fd = FFd;
    FFd = -1;
    return Fd;
}

void TUniqueFd::Reset(int Fd) {
    if (FFd >= 0) ::close(FFd);
    FFd = Fd;
}

TWriteDestination ResolveWriteDestination(const QByteArray& Path) {
    // Each link's target is looked up from the folder that holds the link,
    // by descriptor, so ".." in it climbs from where the link really is.
    TUniqueFd Base;
    QByteArray Rest = Path;
    for (int Links = 0;; ++Links) {
        const int BaseFd = Base.Get() >= 0 ? Base.Get() : AT_FDCWD;
        if (Rest.isEmpty()) return Failed(ENOENT);
        if (Rest.endsWith('/')) {
            // A name ending in a slash can only be a folder.
            const TUniqueFd Folder(
                ::openat(BaseFd, Rest.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            return Failed(Folder.Get() >= 0 ? EISDIR : errno);
        }
        const qsizetype Slash = Rest.lastIndexOf('/');
        const QByteArray Where = Slash < 0 ? QByteArray(".") : Rest.left(Slash == 0 ? 1 : Slash);
        const QByteArray Name = Rest.mid(Slash + 1);
        bool Readable = false;
        TUniqueFd Folder = OpenFolder(BaseFd, Where, Readable);
        if (Folder.Get() < 0) return Failed(errno);
        if (Name == "." || Name == "..") return Failed(EISDIR);
        struct stat Info {};
        const bool Exists =
            ::fstatat(Folder.Get(), Name.constData(), &Info, AT_SYMLINK_NOFOLLOW) == 0;
        if (!Exists && errno != ENOENT) return Failed(errno);
        if (Exists && S_ISLNK(Info.st_mode)) {
            if (Links == MaxLinks) return Failed(ELOOP);
            if (!ReadLink(Folder.Get(), Name, Rest)) return Failed(errno);
            Base = std::move(Folder);
            continue;
        }
        TWriteDestination Result;
        if (Exists && S_ISDIR(Info.st_mode)) return Failed(EISDIR);
        if (Exists && !S_ISREG(Info.st_mode)) Result.Refusal = NotRegularReason(Info.st_mode);
        Result.Folder = std::move(Folder);
        Result.Name = Name;
        Result.Readable = Readable;
        return Result;
    }
}
