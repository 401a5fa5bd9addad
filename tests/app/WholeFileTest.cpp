// Whole-file writes: new and replaced files, both kinds of temporary file,
// failures injected at every step and met for real on a full file system,
// kills at known points of a write, destinations behind symbolic links and
// destinations that are not regular files. After a failure the old file is
// as it was and no temporary file is left (a killed writer's is removed by
// the next write into its folder).
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "TestFiles.h"
#include "WholeFile.h"
#include "WriteTemporary.h"

namespace {

QByteArray Pattern(qsizetype Size) {
    QByteArray Data(Size, '\0');
    for (qsizetype I = 0; I < Size; ++I) Data[I] = static_cast<char>(I * 7 + 3);
    return Data;
}

// Every name in Folder, hidden ones included, in byte order (temporary
// names mix cases).
QStringList Entries(const QString& Folder) {
    QStringList Names = QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    Names.sort(Qt::CaseSensitive);
    return Names;
}

mode_t ModeOf(const QString& Path) {
    struct stat Info {};
    return ::stat(QFile::encodeName(Path).constData(), &Info) == 0 ? Info.st_mode & 07777 : 0;
}

// The message WriteWholeFile raises for Path, or empty when it succeeds.
QString WriteError(const QString& Path, const QByteArray& Data, mode_t Mode) {
    try {
        WriteWholeFile(Path, Data, Mode);
        return {};
    } catch (const EFCreateError& Error) {
        return QString::fromUtf8(Error.what());
    }
}

QString CreateError(const QString& Path, const QString& Reason) {
    return QStringLiteral("Cannot create file \"%1\". %2").arg(Path, Reason);
}

QString CreateError(const QString& Path, int Error) {
    return CreateError(Path, QString::fromLocal8Bit(std::strerror(Error)));
}

// Links Name (relative to Folder) to Target, as given.
void Link(const QString& Folder, const char* Name, const char* Target) {
    QVERIFY2(::symlink(Target, QFile::encodeName(QDir(Folder).filePath(Name)).constData()) == 0,
             Name);
}

void MakeFolder(const QString& Folder, const char* Name) {
    QVERIFY2(QDir(Folder).mkpath(QLatin1String(Name)), Name);
}

// The names the writer's own temporary files have, in Folder.
QStringList Temporaries(const QString& Folder) {
    return Entries(Folder).filter(QRegularExpression(
        QStringLiteral("^%1[A-Za-z0-9]{8}$").arg(QRegularExpression::escape(TemporaryFilePrefix))));
}

// Runs the working folder's changes of a test and puts it back after.
class TWorkingFolder {
public:
    explicit TWorkingFolder(const QString& Folder) : FOld(QDir::currentPath()) {
        QDir::setCurrent(Folder);
    }
    ~TWorkingFolder() { QDir::setCurrent(FOld); }

private:
    QString FOld;
};

// The step at which a forked writer kills itself.
TWholeFileStep KillAt = TWholeFileStep::None;

void KillAtStep(TWholeFileStep Step) {
    if (Step == KillAt) ::raise(SIGKILL);
}

// What a folder tree holds, by path relative to its root: "folder",
// "file <content>", "link <target>", "fifo", "socket" or "other". Links are
// not followed.
using TSnapshot = QMap<QString, QString>;

// The target of the link at Path, as written in it.
QByteArray LinkTarget(const QString& Path) {
    char Target[4096];
    const ssize_t Length = ::readlink(QFile::encodeName(Path).constData(), Target, sizeof(Target));
    return Length < 0 ? QByteArray("<unreadable>") : QByteArray(Target, Length);
}

TSnapshot Snapshot(const QString& Root) {
    TSnapshot Result;
    QDirIterator It(Root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (It.hasNext()) {
        const QString Path = It.next();
        struct stat Info {};
        QString What = QStringLiteral("other");
        if (::lstat(QFile::encodeName(Path).constData(), &Info) != 0)
            What = QStringLiteral("gone");
        else if (S_ISDIR(Info.st_mode))
            What = QStringLiteral("folder");
        else if (S_ISREG(Info.st_mode))
            What = "file " + QString::fromLatin1(ReadAll(Path));
        else if (S_ISLNK(Info.st_mode))
            What = "link " + QFile::decodeName(LinkTarget(Path));
        else if (S_ISFIFO(Info.st_mode))
            What = QStringLiteral("fifo");
        else if (S_ISSOCK(Info.st_mode))
            What = QStringLiteral("socket");
        Result[QDir(Root).relativeFilePath(Path)] = What;
    }
    return Result;
}

// A socket bound to Path, left behind as a file of that kind.
void MakeSocket(const QString& Path) {
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(Fd >= 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    const QByteArray Name = QFile::encodeName(Path);
    QVERIFY(static_cast<size_t>(Name.size()) < sizeof(Address.sun_path));
    std::memcpy(Address.sun_path, Name.constData(), static_cast<size_t>(Name.size()));
    const bool Bound = ::bind(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0;
    ::close(Fd);
    QVERIFY(Bound);
}

// Destinations that are not regular files, some behind relative links; an
// unrelated file a/b lies where a wrong reading of "a/dirlink -> ../b"
// would land.
void MakeHostileFolder(const QString& Root) {
    MakeFolder(Root, "a");
    MakeFolder(Root, "b");
    WriteAll(Root + "/b/keep", "keep");
    WriteAll(Root + "/a/b", "unrelated");
    Link(Root, "a/dirlink", "../b");
    Link(Root, "a/chain", "dirlink");
    Link(Root, "a/loop1", "loop2");
    Link(Root, "a/loop2", "loop1");
    QVERIFY(::mkfifo(QFile::encodeName(Root + "/fifo").constData(), 0600) == 0);
    Link(Root, "a/fifolink", "../fifo");
    MakeSocket(Root + "/socket");
    Link(Root, "a/null", "/dev/null");
}

// Links to regular files: relative, dangling, chained, absolute, and one in
// a folder reached through a link (top/s is r/s, so ".." from its link f
// is r, not top).
void MakeLinkFolder(const QString& Root) {
    for (const char* Folder : {"a", "b", "r/s", "top"}) MakeFolder(Root, Folder);
    WriteAll(Root + "/b/target", "old");
    WriteAll(Root + "/a/b", "unrelated");
    WriteAll(Root + "/r/target", "old r");
    Link(Root, "a/filelink", "../b/target");
    Link(Root, "a/newlink", "../b/new");
    Link(Root, "a/l1", "l2");
    Link(Root, "a/l2", "../b/target");
    Link(Root, "top/s", "../r/s");
    Link(Root, "r/s/f", "../target");
    Link(Root, "a/abs", QFile::encodeName(Root + "/b/target").constData());
}

// The writer run alone under strace: with this variable set to a path, the
// test program writes OneWriteContent there and exits, with OneWriteFailed
// and the error on its output when the write fails.
constexpr char OneWriteVariable[] = "WHOLE_FILE_TEST_WRITE_ONE";
constexpr char OneWriteContent[] = "written under strace";
constexpr int OneWriteFailed = 3;

// A tmpfs of the given size, mounted for the test when running as root.
class TSmallFileSystem {
public:
    explicit TSmallFileSystem(const QString& Size) {
        if (::geteuid() != 0 || !FDir.isValid()) return;
        const QByteArray Options = "size=" + Size.toLatin1();
        FMounted = ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", 0,
                           Options.constData()) == 0;
    }
    ~TSmallFileSystem() {
        if (FMounted) ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
    }
    bool Mounted() const { return FMounted; }
    QString Path(const char* Name) const { return FDir.filePath(QLatin1String(Name)); }
    QString Folder() const { return FDir.path(); }

private:
    QTemporaryDir FDir;
    bool FMounted = false;
};

}  // namespace

class TWholeFileTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        FailWholeFileStepForTesting(TWholeFileStep::None, 0);
        UseNamedTemporaryForTesting(false);
    }

    void writesNewAndReplacedFiles_data() {
        QTest::addColumn<bool>("Named");
        QTest::addColumn<bool>("Existing");
        QTest::newRow("unnamed, new file") << false << false;
        QTest::newRow("unnamed, replacing") << false << true;
        QTest::newRow("named, new file") << true << false;
        QTest::newRow("named, replacing") << true << true;
    }
    void writesNewAndReplacedFiles() {
        QFETCH(bool, Named);
        QFETCH(bool, Existing);
        UseNamedTemporaryForTesting(Named);
        QTemporaryDir Dir;
        const QString Path = Dir.filePath("out.bin");
        if (Existing) WriteAll(Path, "old content");
        const QByteArray Data = Pattern(100000);
        QCOMPARE(WriteError(Path, Data, 0600), QString());
        QCOMPARE(ReadAll(Path), Data);
        QCOMPARE(ModeOf(Path), mode_t{0600});
        QCOMPARE(Entries(Dir.path()), QStringList{"out.bin"});
        // Empty content is a file too.
        QCOMPARE(WriteError(Path, QByteArray(), 0640), QString());
        QCOMPARE(ReadAll(Path), QByteArray());
        QCOMPARE(ModeOf(Path), mode_t{0640});
    }

    void replacedFileKeepsItsMode() {
        QTemporaryDir Dir;
        const QString Path = Dir.filePath("secret.bin");
        QCOMPARE(ModeForReplacing(Path), NewFileMode());
        WriteAll(Path, "x");
        QVERIFY(::chmod(QFile::encodeName(Path).constData(), 0600) == 0);
        QCOMPARE(ModeForReplacing(Path), mode_t{0600});
    }

    void injectedFailuresKeepOldFile_data() {
        QTest::addColumn<bool>("Named");
        QTest::addColumn<int>("Step");
        QTest::addColumn<int>("Error");
        QTest::addColumn<int>("Size");
        const struct {
            const char* Name;
            TWholeFileStep Step;
        } Steps[] = {{"write", TWholeFileStep::Write},
                     {"sync", TWholeFileStep::Sync},
                     {"link", TWholeFileStep::Link}};
        for (const bool Named : {false, true})
            for (const auto& Step : Steps)
                for (const int Error : {ENOSPC, EIO})
                    for (const int Size : {100, 16 * 1024, 200 * 1024}) {
                        // The named temporary file is renamed, never linked.
                        if (Named && Step.Step == TWholeFileStep::Link) continue;
                        QTest::addRow("%s, %s, errno %d, %d bytes", Named ? "named" : "unnamed",
                                      Step.Name, Error, Size)
                            << Named << static_cast<int>(Step.Step) << Error << Size;
                    }
    }
    void injectedFailuresKeepOldFile() {
        QFETCH(bool, Named);
        QFETCH(int, Step);
        QFETCH(int, Error);
        QFETCH(int, Size);
        UseNamedTemporaryForTesting(Named);
        QTemporaryDir Dir;
        const QString Path = Dir.filePath("out.bin");
        WriteAll(Path, "old content");
        FailWholeFileStepForTesting(static_cast<TWholeFileStep>(Step), Error);
        QCOMPARE(WriteError(Path, Pattern(Size), 0600),
                 QStringLiteral("Cannot create file \"%1\". %2")
                     .arg(Path, QString::fromLocal8Bit(std::strerror(Error))));
        QCOMPARE(ReadAll(Path), QByteArray("old content"));
        QCOMPARE(Entries(Dir.path()), QStringList{"out.bin"});
    }

    // A real full disk, below and above the sizes a writer might buffer.
    void fullFileSystemKeepsOldFile_data() {
        QTest::addColumn<bool>("Named");
        QTest::addColumn<int>("Size");
        for (const bool Named : {false, true})
            for (const int Size : {10 * 1024, 200 * 1024})
                QTest::addRow("%s, %d bytes", Named ? "named" : "unnamed", Size) << Named << Size;
    }
    void fullFileSystemKeepsOldFile() {
        QFETCH(bool, Named);
        QFETCH(int, Size);
        UseNamedTemporaryForTesting(Named);
        TSmallFileSystem Disk(QStringLiteral("512k"));
        if (!Disk.Mounted()) QSKIP("mounting a tmpfs needs root");
        const QString Path = Disk.Path("out.bin");
        WriteAll(Path, "old content");
        // Fill the disk up to its last page or so.
        QFile Filler(Disk.Path("filler"));
        QVERIFY(Filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (Filler.write(QByteArray(4096, 'f')) == 4096) {
        }
        Filler.close();
        QVERIFY(WriteError(Path, Pattern(Size), 0644).endsWith("No space left on device"));
        QCOMPARE(ReadAll(Path), QByteArray("old content"));
        QCOMPARE(Entries(Disk.Folder()), QStringList({"filler", "out.bin"}));
        // Room again: the write goes through.
        QVERIFY(QFile::remove(Disk.Path("filler")));
        QCOMPARE(WriteError(Path, Pattern(Size), 0644), QString());
        QCOMPARE(ReadAll(Path), Pattern(Size));
    }

    // What the destination finally names must be a regular file: a folder
    // (also behind relative links, a chain of links, a final slash), a pipe,
    // a device and a socket are refused with the reason, whether the path is
    // given from the working folder or in full; a loop of links gives the
    // system's ELOOP. Nothing anywhere changes.
    void refusesWhatIsNotARegularFile_data() {
        QTest::addColumn<QString>("Destination");
        QTest::addColumn<QString>("Reason");
        const QString Folder = QString::fromLocal8Bit(std::strerror(EISDIR));
        const QString Pipe = QStringLiteral("Is a named pipe (FIFO), not a regular file");
        const QString Device = QStringLiteral("Is a device, not a regular file");
        QTest::newRow("folder") << "b" << Folder;
        QTest::newRow("folder, final slash") << "b/" << Folder;
        QTest::newRow("relative link to a folder") << "a/dirlink" << Folder;
        QTest::newRow("chain of links to a folder") << "a/chain" << Folder;
        QTest::newRow("relative link, final slash") << "a/dirlink/" << Folder;
        QTest::newRow("loop of links") << "a/loop1" << QString::fromLocal8Bit(std::strerror(ELOOP));
        QTest::newRow("named pipe") << "fifo" << Pipe;
        QTest::newRow("relative link to a named pipe") << "a/fifolink" << Pipe;
        QTest::newRow("socket") << "socket" << QStringLiteral("Is a socket, not a regular file");
        QTest::newRow("device") << "/dev/null" << Device;
        QTest::newRow("link to a device") << "a/null" << Device;
    }
    void refusesWhatIsNotARegularFile() {
        QFETCH(QString, Destination);
        QFETCH(QString, Reason);
        for (const bool Named : {false, true})
            for (const bool Relative : {false, true}) {
                UseNamedTemporaryForTesting(Named);
                QTemporaryDir Dir;
                MakeHostileFolder(Dir.path());
                const TSnapshot Before = Snapshot(Dir.path());
                const QString Path = Relative || Destination.startsWith('/')
                                         ? Destination
                                         : Dir.filePath(Destination);
                const TWorkingFolder Working(Dir.path());
                QCOMPARE(WriteError(Path, "new content", 0600), CreateError(Path, Reason));
                QCOMPARE(Snapshot(Dir.path()), Before);
            }
        struct stat Null {};
        QVERIFY(::stat("/dev/null", &Null) == 0 && S_ISCHR(Null.st_mode));
    }

    // A link is followed as the system follows it: a relative target from
    // the folder that holds the link, where ".." climbs from where that
    // folder really is (not from the path's text); chains; a dangling
    // link's target is created. Only the target changes; links stay links.
    void followsLinksAsTheSystemDoes_data() {
        QTest::addColumn<QString>("Destination");
        QTest::addColumn<QString>("Written");
        QTest::newRow("relative link") << "a/filelink"
                                       << "b/target";
        QTest::newRow("dangling relative link") << "a/newlink"
                                                << "b/new";
        QTest::newRow("chain of links") << "a/l1"
                                        << "b/target";
        QTest::newRow("link in a linked folder") << "top/s/f"
                                                 << "r/target";
        QTest::newRow("absolute link") << "a/abs"
                                       << "b/target";
    }
    void followsLinksAsTheSystemDoes() {
        QFETCH(QString, Destination);
        QFETCH(QString, Written);
        for (const bool Named : {false, true})
            for (const bool Relative : {false, true}) {
                UseNamedTemporaryForTesting(Named);
                QTemporaryDir Dir;
                MakeLinkFolder(Dir.path());
                TSnapshot Expected = Snapshot(Dir.path());
                Expected[Written] = QStringLiteral("file new content");
                const TWorkingFolder Working(Dir.path());
                QCOMPARE(WriteError(Relative ? Destination : Dir.filePath(Destination),
                                    "new content", 0600),
                         QString());
                QCOMPARE(Snapshot(Dir.path()), Expected);
            }
    }

    // The temporary name does not grow with the destination's: names up to
    // the system's 255 bytes are replaced; one longer gets the system's
    // reason.
    void longNamesAreReplaced_data() {
        QTest::addColumn<bool>("Named");
        QTest::addColumn<int>("Length");
        for (const bool Named : {false, true})
            for (const int Length : {200, 247, 248, 250, 255, 256})
                QTest::addRow("%s, %d bytes", Named ? "named" : "unnamed", Length)
                    << Named << Length;
    }
    void longNamesAreReplaced() {
        QFETCH(bool, Named);
        QFETCH(int, Length);
        UseNamedTemporaryForTesting(Named);
        QTemporaryDir Dir;
        const QString Name(Length, QLatin1Char('n'));
        const QString Path = Dir.filePath(Name);
        if (Length > 255) {
            QCOMPARE(WriteError(Path, "new", 0600), CreateError(Path, ENAMETOOLONG));
            QCOMPARE(Entries(Dir.path()), QStringList());
            return;
        }
        WriteAll(Path, "old content");
        QCOMPARE(WriteError(Path, "new", 0600), QString());
        QCOMPARE(ReadAll(Path), QByteArray("new"));
        QCOMPARE(Entries(Dir.path()), QStringList{Name});
    }

    // A writer killed at a known point of its write (it kills itself from
    // the step hook, so no timing decides where) leaves the old file. What
    // it leaves besides is a temporary file of the program's own name, made
    // 0600; the next write into the folder removes it.
    void killedWriterLeftoverIsRemovedByNextWrite_data() {
        QTest::addColumn<bool>("Named");
        QTest::addColumn<int>("Step");
        QTest::addColumn<bool>("Leftover");
        QTest::newRow("unnamed, after a write") << false << int(TWholeFileStep::Write) << false;
        QTest::newRow("unnamed, after the sync") << false << int(TWholeFileStep::Sync) << false;
        QTest::newRow("unnamed, linked to a temporary name")
            << false << int(TWholeFileStep::Link) << true;
        QTest::newRow("named, after a write") << true << int(TWholeFileStep::Write) << true;
        QTest::newRow("named, after the sync") << true << int(TWholeFileStep::Sync) << true;
    }
    void killedWriterLeftoverIsRemovedByNextWrite() {
        QFETCH(bool, Named);
        QFETCH(int, Step);
        QFETCH(bool, Leftover);
        UseNamedTemporaryForTesting(Named);
        QTemporaryDir Dir;
        const QString Path = Dir.filePath("out.bin");
        WriteAll(Path, "old content");
        KillAt = static_cast<TWholeFileStep>(Step);
        const pid_t Child = ::fork();
        QVERIFY(Child >= 0);
        if (Child == 0) {
            AfterWholeFileStepForTesting(KillAtStep);
            try {
                TAtomicFileWriter Writer(Path, 0644);
                Writer.Append(Pattern(100000));
                Writer.Append(Pattern(1000));
                Writer.Commit();
            } catch (...) {
            }
            ::_exit(1);
        }
        int Status = 0;
        QCOMPARE(::waitpid(Child, &Status, 0), Child);
        QVERIFY(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL);
        QCOMPARE(ReadAll(Path), QByteArray("old content"));
        const QStringList Left = Temporaries(Dir.path());
        QCOMPARE(Left.size(), Leftover ? 1 : 0);
        QCOMPARE(Entries(Dir.path()).size(), 1 + Left.size());
        // Made 0600; the mode asked for comes only once the content is whole.
        if (Named && KillAt == TWholeFileStep::Write)
            QCOMPARE(ModeOf(Dir.filePath(Left.value(0))), mode_t{0600});

        QCOMPARE(WriteError(Dir.filePath("other.bin"), "x", 0644), QString());
        QCOMPARE(Entries(Dir.path()), QStringList({"other.bin", "out.bin"}));
        QCOMPARE(ReadAll(Path), QByteArray("old content"));
    }

    // The next write removes only its own stale files: not a live writer's
    // (locked), not one another process holds locked, nothing that is not a
    // regular file of this user, no other name, and never the destination
    // itself, whose old content a failed write must keep.
    void nextWriteRemovesOnlyStaleTemporaries() {
        UseNamedTemporaryForTesting(true);
        QTemporaryDir Dir;
        const QString Prefix = QString::fromLatin1(TemporaryFilePrefix);
        const auto At = [&](const QString& Suffix) { return Dir.filePath(Prefix + Suffix); };
        WriteAll(At("Stale001"), "stale");
        WriteAll(At("Locked01"), "held by another writer");
        QFile Holder(At("Locked01"));
        QVERIFY(Holder.open(QIODevice::ReadOnly));
        QVERIFY(::flock(Holder.handle(), LOCK_EX | LOCK_NB) == 0);
        MakeFolder(Dir.path(), qPrintable(Prefix + "Folder01"));
        WriteAll(Dir.filePath("victim"), "not a temporary file");
        Link(Dir.path(), qPrintable(Prefix + "Link0001"), "victim");
        QVERIFY(::mkfifo(QFile::encodeName(At("Fifo0001")).constData(), 0600) == 0);
        for (const QString& Name : {Prefix + "Stale0001", Prefix + "Short",
                                    Prefix.mid(1) + "Stale002", Prefix + "Stale002.bak"})
            WriteAll(Dir.filePath(Name), "a name of another form");
        if (::geteuid() == 0) {
            WriteAll(At("Other001"), "another user's");
            QVERIFY(::chown(QFile::encodeName(At("Other001")).constData(), 65534, 65534) == 0);
        }
        TAtomicFileWriter Live(Dir.filePath("live.bin"), 0600);
        Live.Append("live content");
        QStringList Expected = Entries(Dir.path());
        Expected.removeOne(Prefix + "Stale001");
        Expected.append("out.bin");
        Expected.sort();

        QCOMPARE(WriteError(Dir.filePath("out.bin"), "out", 0600), QString());
        QCOMPARE(Entries(Dir.path()), Expected);
        Live.Commit();
        QCOMPARE(ReadAll(Dir.filePath("live.bin")), QByteArray("live content"));
        QCOMPARE(ReadAll(At("Locked01")), QByteArray("held by another writer"));
        QCOMPARE(ReadAll(Dir.filePath("victim")), QByteArray("not a temporary file"));
        Holder.close();

        // A destination named like a temporary file is not taken for one.
        WriteAll(At("Dest0001"), "old content");
        FailWholeFileStepForTesting(TWholeFileStep::Write, EIO);
        QCOMPARE(WriteError(At("Dest0001"), "new", 0600), CreateError(At("Dest0001"), EIO));
        QCOMPARE(ReadAll(At("Dest0001")), QByteArray("old content"));
    }

    // The folder is synced after the rename or link; a failure there is
    // reported (the new file is already in place, but may not survive a
    // power cut) and leaves no temporary file.
    void failingFolderSyncIsReported_data() {
        QTest::addColumn<bool>("Named");
        QTest::addColumn<bool>("Existing");
        for (const bool Named : {false, true})
            for (const bool Existing : {false, true})
                QTest::addRow("%s, %s", Named ? "named" : "unnamed", Existing ? "replacing" : "new")
                    << Named << Existing;
    }
    void failingFolderSyncIsReported() {
        QFETCH(bool, Named);
        QFETCH(bool, Existing);
        UseNamedTemporaryForTesting(Named);
        QTemporaryDir Dir;
        const QString Path = Dir.filePath("out.bin");
        if (Existing) WriteAll(Path, "old content");
        FailWholeFileStepForTesting(TWholeFileStep::FolderSync, EIO);
        QCOMPARE(WriteError(Path, "new content", 0600), CreateError(Path, EIO));
        QCOMPARE(ReadAll(Path), QByteArray("new content"));
        QCOMPARE(Entries(Dir.path()), QStringList{"out.bin"});
    }

    // The same with the system's own fsync failing (strace injects EIO into
    // the first or the second fsync of a child that writes one file): the
    // file's sync failing keeps the old file, the folder's is reported.
    void realSyncFailuresAreReported_data() {
        QTest::addColumn<int>("Call");
        QTest::addColumn<QByteArray>("After");
        QTest::newRow("the file's sync") << 1 << QByteArray("old content");
        QTest::newRow("the folder's sync") << 2 << QByteArray(OneWriteContent);
    }
    void realSyncFailuresAreReported() {
        QFETCH(int, Call);
        QFETCH(QByteArray, After);
        const QString Strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (Strace.isEmpty()) QSKIP("strace is not installed");
        QTemporaryDir Dir;
        const QString Path = Dir.filePath("out.bin");
        const auto Run = [&](QProcess& Child, int When) {
            QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
            Environment.insert(QString::fromLatin1(OneWriteVariable), Path);
            // LeakSanitizer cannot work under a tracer; the rest of the
            // sanitizers can.
            Environment.insert(QStringLiteral("ASAN_OPTIONS"),
                               Environment.value(QStringLiteral("ASAN_OPTIONS")) +
                                   QStringLiteral(":detect_leaks=0"));
            Child.setProcessEnvironment(Environment);
            Child.start(Strace, {"-f", "-qq", "-o", "/dev/null", "-e", "trace=fsync", "-e",
                                 QStringLiteral("inject=fsync:error=EIO:when=%1").arg(When),
                                 QCoreApplication::applicationFilePath()});
            return Child.waitForFinished(-1) && Child.exitStatus() == QProcess::NormalExit;
        };
        // Traced once with an injection that never comes, so that a machine
        // where strace cannot trace skips rather than fails.
        QProcess Probe;
        if (!Run(Probe, 100) || Probe.exitCode() != 0)
            QSKIP(qPrintable("strace cannot run the writer here: " + Probe.readAllStandardError()));
        QCOMPARE(ReadAll(Path), QByteArray(OneWriteContent));
        WriteAll(Path, "old content");
        QProcess Child;
        QVERIFY(Run(Child, Call));
        QCOMPARE(Child.exitCode(), OneWriteFailed);
        QCOMPARE(QString::fromUtf8(Child.readAllStandardOutput()), CreateError(Path, EIO));
        QCOMPARE(ReadAll(Path), After);
        QCOMPARE(Entries(Dir.path()), QStringList{"out.bin"});
    }
};

int main(int Argc, char** Argv) {
    if (const char* Path = std::getenv(OneWriteVariable)) {
        try {
            WriteWholeFile(QFile::decodeName(Path), OneWriteContent, 0600);
            return 0;
        } catch (const EFCreateError& Error) {
            std::fputs(Error.what(), stdout);
            return OneWriteFailed;
        }
    }
    QCoreApplication Application(Argc, Argv);
    TWholeFileTest Test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&Test, Argc, Argv);
}
#include "WholeFileTest.moc"
