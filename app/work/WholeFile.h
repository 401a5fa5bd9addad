// Whole files in and out: every read and write of the program's files goes
// through here. A write never leaves a half-written file behind: the new
// content is written, synced and only then put in place by one link or
// rename, so a failure or a kill leaves the old file as it was.
#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <stdexcept>

// A file cannot be opened or read: "Cannot open file "<path>". <reason>".
class EFOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file cannot be created or written: "Cannot create file "<path>". <reason>".
class EFCreateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole content of the file at Path. Throws EFOpenError with the
// system's reason (a folder gives "Is a directory").
QByteArray ReadWholeFile(const QString& Path);

// A replacement of the file at Path written in pieces, the new file getting
// Mode. The content goes into an unnamed temporary file in the destination's
// folder (O_TMPFILE) where the file system has them, else into a hidden
// temporary file beside it, created 0600 under a short name of this
// program's own (WriteTemporary.h) and locked while it lives; such files
// left behind by a writer that was killed are removed by the next writer in
// the folder. Commit syncs the content, links it to Path (a new name) or
// renames it over the old file, and syncs the folder so that the new name
// survives a power cut. A symbolic link at Path is followed as the system
// follows it (relative targets from the link's folder, chains, a loop gives
// ELOOP): its target is what gets replaced (or created, when the link
// dangles). Only a regular file is replaced: a folder, a pipe, a device or a
// socket is refused. Every refusal, write, sync, link and rename is checked
// and throws EFCreateError; a failing sync of the folder is reported too,
// although the new file is then already in place. Destroying a writer that
// was not committed (a failure, a cancel) removes the temporary file; the
// old file then stays as it was.
class TAtomicFileWriter {
public:
    TAtomicFileWriter(const QString& Path, mode_t Mode);
    ~TAtomicFileWriter();
    TAtomicFileWriter(const TAtomicFileWriter&) = delete;
    TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

    void Append(QByteArrayView Data);
    void Commit();

private:
    [[noreturn]] void Fail(int Error);
    void Place();
    void DropNamed();

    QString FPath;
    int FFolder = -1;  // the destination's folder
    bool FFolderReadable = true;
    QByteArray FFinal;  // the destination's name in FFolder
    QByteArray FNamed;  // the temporary file's name in FFolder, if it has one
    int FFd = -1;
    mode_t FMode;
};

// Replaces the file at Path with Data in one TAtomicFileWriter. Throws
// EFCreateError; the old file then stays and no temporary file remains.
void WriteWholeFile(const QString& Path, QByteArrayView Data, mode_t Mode);

// The mode a newly created file gets from the process's umask (0666 less
// the mask).
mode_t NewFileMode();

// The permission bits of the existing file at Path, or NewFileMode() when
// there is none: a replaced file keeps who may read it.
mode_t ModeForReplacing(const QString& Path);

// Test seams. The next time Step runs in WriteWholeFile it fails with
// Error, as a full disk or a failing device would (Error 0 clears it); and
// WriteWholeFile can be made to take the hidden named temporary file, as on
// a file system without unnamed ones. Hook (nullptr for none) is called
// after each step that succeeded, for example to kill the process at a
// known point of a write.
enum class TWholeFileStep { None, Write, Sync, Link, FolderSync };
void FailWholeFileStepForTesting(TWholeFileStep Step, int Error);
void UseNamedTemporaryForTesting(bool Named);
void AfterWholeFileStepForTesting(void (*Hook)(TWholeFileStep Step));
