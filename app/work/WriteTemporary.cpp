#include "WriteTemporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

namespace {

constexpr qsizetype PrefixLength = sizeof(TemporaryFilePrefix) - 1;
constexpr qsizetype SuffixLength = 8;
constexpr int Attempts = 100;

QByteArray NewTemporaryName() {
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray Name(TemporaryFilePrefix);
    for (qsizetype I = 0; I < SuffixLength; ++I)
        Name += Letters[QRandomGenerator::global()->bounded(62)];
    return Name;
}

bool IsTemporaryName(const char* Name) {
    return std::strlen(Name) == static_cast<size_t>(PrefixLength + SuffixLength) &&
           std::strncmp(Name, TemporaryFilePrefix, PrefixLength) == 0;
}

bool SameFile(const struct stat& A, const struct stat& B) {
    return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}

// True when Name in Folder is still the file open as Fd.
bool StillNamed(int Folder, const QByteArray& Name, int Fd) {
    struct stat Open {
    }, Named{};
    return ::fstat(Fd, &Open) == 0 &&
           ::fstatat(Folder, Name.constData(), &Named, AT_SYMLINK_NOFOLLOW) == 0 &&
           SameFile(Open, Named);
}

bool OwnRegularFile(const struct stat& Info) {
    return S_ISREG(Info.st_mode) && Info.st_uid == ::geteuid();
}

// Removes Name from Folder if it is a stale temporary file. It is opened
// without following links and without blocking (it could have become a
// pipe), checked again through the descriptor, and removed only while its
// lock is held here, so no writer can be using it.
void RemoveIfStale(int Folder, const char* Name) {
    struct stat Before {};
    if (::fstatat(Folder, Name, &Before, AT_SYMLINK_NOFOLLOW) != 0 || !OwnRegularFile(Before))
        return;
    const int Fd =
        ::openat(Folder, Name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0) return;
    struct stat Open {};
    if (::fstat(Fd, &Open) == 0 && SameFile(Before, Open) && OwnRegularFile(Open) &&
        ::flock(Fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(Folder, Name, Fd))
        ::unlinkat(Folder, Name, 0);
    ::close(Fd);
}

}  // namespace

bool LockTemporary(int Fd) {
    if (::flock(Fd, LOCK_EX | LOCK_NB) == 0) return true;
    return errno != EWOULDBLOCK;
}

int CreateTemporary(int Folder, QByteArray& Name) {
    for (int Attempt = 0; Attempt < Attempts; ++Attempt) {
        const QByteArray Candidate = NewTemporaryName();
        const int Fd = ::openat(Folder, Candidate.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (Fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        // Between the creation and the lock a cleaner may take the file for
        // a stale one; then it is left to the cleaner and another is made.
        if (LockTemporary(Fd) && StillNamed(Folder, Candidate, Fd)) {
            Name = Candidate;
            return Fd;
        }
        ::close(Fd);
    }
    errno = EEXIST;
    return -1;
}

bool LinkTemporary(int Fd, int Folder, QByteArray& Name,
                   bool (*Link)(int Fd, int Folder, const QByteArray& Name)) {
    for (int Attempt = 0; Attempt < Attempts; ++Attempt) {
        const QByteArray Candidate = NewTemporaryName();
        if (Link(Fd, Folder, Candidate)) {
            Name = Candidate;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

void RemoveStaleTemporaries(int Folder, const QByteArray& Keep) {
    // A descriptor of its own, so that the listing moves no shared offset.
    const int ListFd = ::openat(Folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ListFd < 0) return;
    DIR* List = ::fdopendir(ListFd);
    if (List == nullptr) {
        ::close(ListFd);
        return;
    }
    while (const dirent* Entry = ::readdir(List)) {
        if (IsTemporaryName(Entry->d_name) && Keep != Entry->d_name)
            RemoveIfStale(Folder, Entry->d_name);
    }
    ::closedir(List);
}
