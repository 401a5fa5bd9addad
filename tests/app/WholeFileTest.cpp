// Whole-file writes: new and replaced files, both kinds of temporary file,
// failures injected at every step and met for real on a full file system,
// and a kill in the middle of a write. After a failure the old file is as it
// was and no temporary file is left.
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>

#include "TestFiles.h"
#include "WholeFile.h"

namespace {

QByteArray Pattern(qsizetype Size) {
    QByteArray Data(Size, '\0');
    for (qsizetype I = 0; I < Size; ++I) Data[I] = static_cast<char>(I * 7 + 3);
    return Data;
}

// Every name in Folder, hidden ones included.
QStringList Entries(const QString& Folder) {
    return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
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

    // A process killed while it writes (after some pieces, before the
    // commit) leaves the old file and nothing else: the unnamed temporary
    // file goes with the process; killed after the commit, the new file is
    // in place. The child kills itself at that point, so the outcome is
    // known whatever the machine's load.
    void killDuringWriteLeavesOldFile_data() {
        QTest::addColumn<int>("Pieces");
        QTest::addColumn<bool>("Committed");
        QTest::newRow("before the first piece") << 0 << false;
        QTest::newRow("after one piece") << 1 << false;
        QTest::newRow("after every piece") << 16 << false;
        QTest::newRow("after the commit") << 16 << true;
    }

    void killDuringWriteLeavesOldFile() {
        QFETCH(int, Pieces);
        QFETCH(bool, Committed);
        QTemporaryDir Dir;
        const QString Path = Dir.filePath("out.bin");
        WriteAll(Path, "old content");
        const qsizetype PieceSize = 256 * 1024;
        const QByteArray Data = Pattern(16 * PieceSize);
        const pid_t Child = ::fork();
        QVERIFY(Child >= 0);
        if (Child == 0) {
            try {
                TAtomicFileWriter Writer(Path, 0600);
                for (int I = 0; I < Pieces; ++I)
                    Writer.Append(QByteArrayView(Data).sliced(I * PieceSize, PieceSize));
                if (Committed) Writer.Commit();
                ::raise(SIGKILL);
            } catch (...) {
            }
            ::_exit(1);
        }
        int Status = 0;
        QCOMPARE(::waitpid(Child, &Status, 0), Child);
        QVERIFY(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL);
        QCOMPARE(ReadAll(Path), Committed ? Data : QByteArray("old content"));
        QCOMPARE(Entries(Dir.path()), QStringList{"out.bin"});
    }
};

QTEST_GUILESS_MAIN(TWholeFileTest)
#include "WholeFileTest.moc"
