// The place a whole-file write goes to: the destination's folder, opened,
// and the name inside it, with symbolic links followed the way the system
// follows them. Used by TAtomicFileWriter only.
#pragma once

#include <QByteArray>
#include <QString>

// An open descriptor that closes itself.
class TUniqueFd {
public:
    TUniqueFd() = default;
    explicit TUniqueFd(int Fd) : FFd(Fd) {}
    TUniqueFd(TUniqueFd&& Other) noexcept : FFd(Other.Release()) {}
    TUniqueFd& operator=(TUniqueFd&& Other) noexcept;
    TUniqueFd(const TUniqueFd&) = delete;
    TUniqueFd& operator=(const TUniqueFd&) = delete;
    ~TUniqueFd();

    int Get() const { return FFd; }
    int Release();
    void Reset(int Fd = -1);

private:
    int FFd = -1;
};

// The folder a destination lies in and its name there. Error is the errno
// why it cannot be written (0 when it can); Refusal, when not empty, is the
// reason it is refused that no errno names (a pipe, a device, a socket).
// Readable is false when the folder could only be reached, not read: then
// it can be neither listed nor synced.
struct TWriteDestination {
    TUniqueFd Folder;
    QByteArray Name;
    bool Readable = true;
    int Error = 0;
    QString Refusal;
};

// Resolves Path (in the file system's encoding) for a write. A symbolic
// link in the last place is followed, relative targets from the link's own
// folder, chains too, at most 40 links as the system allows (more: ELOOP);
// a dangling link resolves to its target, which the write then creates.
// What the name finally holds must be a regular file or nothing: a folder
// gives EISDIR, a pipe, a device or a socket a Refusal.
TWriteDestination ResolveWriteDestination(const QByteArray& Path);
