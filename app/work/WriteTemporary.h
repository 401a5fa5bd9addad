// The named temporary files of whole-file writes. Each has a fixed-length
// name of this program's own (TemporaryFilePrefix and eight letters), so a
// destination of any allowed length can have one beside it, and is locked
// (flock) by the writer for as long as it lives. A file with that name that
// nobody holds locked was left by a writer that died: the next write into
// the folder removes it. Used by TAtomicFileWriter only.
#pragma once

#include <QByteArray>

inline constexpr char TemporaryFilePrefix[] = ".vantorel-tmp-";

// Takes the writer's lock on the new temporary file Fd; false when another
// process holds it (a cleaner about to remove the name). A file system
// without locks leaves the file unlocked, and then nobody removes it.
bool LockTemporary(int Fd);

// Creates a new, locked temporary file in Folder with mode 0600 and stores
// its name in Name. Returns the descriptor (open for writing), or -1 with
// errno set.
int CreateTemporary(int Folder, QByteArray& Name);

// Links the unnamed file Fd into Folder under a new temporary name, stored
// in Name; Link(Fd, Folder, Name) does the linking and returns false with
// errno set. Returns false with errno set when no name could be had.
bool LinkTemporary(int Fd, int Folder, QByteArray& Name,
                   bool (*Link)(int Fd, int Folder, const QByteArray& Name));

// Removes the stale temporary files in Folder: names of this program's
// form, regular files owned by this user that no live writer holds locked.
// Keep (the destination's own name) is never removed. Best effort: what
// cannot be looked at or removed stays.
void RemoveStaleTemporaries(int Folder, const QByteArray& Keep);
