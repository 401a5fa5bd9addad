// The file tasks, driven without a window, against an independent model of
// the encrypted file format written with GMP's modular power.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <random>
#include <vector>

#include "BlockPower.h"
#include "FileTask.h"
#include "GmpOracle.h"
#include "Long.h"
#include "TaskControl.h"
#include "TestKeys.h"
#include "WholeFile.h"

namespace {

using TBytes = std::vector<uint8_t>;

const QString FileError = QStringLiteral("file error");
// The piece size of the streaming tests, so that a few kilobytes cross it.
constexpr size_t TestPieceBytes = 4096;

mpz_class NumberOf(const uint8_t* Data, size_t Count) {
    mpz_class V = 0;
    if (Count > 0) mpz_import(V.get_mpz_t(), Count, -1, 1, 0, 0, Data);
    return V;
}

// Little-endian bytes of V, the fewest that hold it, at least one.
TBytes BytesOf(const mpz_class& V) {
    TBytes Bytes((mpz_sizeinbase(V.get_mpz_t(), 2) + 7) / 8 + 1, 0);
    size_t Count = 0;
    mpz_export(Bytes.data(), &Count, -1, 1, 0, 0, V.get_mpz_t());
    Bytes.resize(Count == 0 ? 1 : Count);
    return Bytes;
}

mpz_class PowMod(const mpz_class& Base, const mpz_class& Exponent, const mpz_class& Modulus) {
    mpz_class Result;
    mpz_powm(Result.get_mpz_t(), Base.get_mpz_t(), Exponent.get_mpz_t(), Modulus.get_mpz_t());
    return Result;
}

// The encrypted file format from its description: the source and a marker
// FF; S div P full blocks of P bytes, each written as its cipher padded to C
// bytes; then the (S mod P) + 1 bytes left, written unpadded.
TBytes ModelEncrypt(const TBytes& Source, const TTestKey& Key) {
    const size_t B = mpz_sizeinbase(Key.N.get_mpz_t(), 2);
    const size_t P = (B - 1) / 8;
    const size_t C = (B + 7) / 8;
    TBytes Stream = Source;
    Stream.push_back(0xFF);
    TBytes File;
    const size_t FullBlocks = Source.size() / P;
    for (size_t Block = 0; Block < FullBlocks; ++Block) {
        TBytes Cipher = BytesOf(PowMod(NumberOf(&Stream[Block * P], P), Key.E, Key.N));
        Cipher.resize(C, 0);
        File.insert(File.end(), Cipher.begin(), Cipher.end());
    }
    const size_t Rest = Source.size() % P + 1;
    const TBytes Last = BytesOf(PowMod(NumberOf(&Stream[FullBlocks * P], Rest), Key.E, Key.N));
    File.insert(File.end(), Last.begin(), Last.end());
    return File;
}

TBytes RandomBytes(std::mt19937_64& Rng, size_t Count) {
    TBytes Bytes(Count);
    for (uint8_t& Byte : Bytes) Byte = static_cast<uint8_t>(Rng());
    return Bytes;
}

void WriteFile(const QString& Path, const TBytes& Data) {
    QFile File(Path);
    QVERIFY(File.open(QIODevice::WriteOnly));
    File.write(reinterpret_cast<const char*>(Data.data()), static_cast<qint64>(Data.size()));
}

TBytes ReadFile(const QString& Path) {
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly)) return {};
    const QByteArray Data = File.readAll();
    return TBytes(Data.begin(), Data.end());
}

QStringList FolderEntries(const QString& Folder) {
    return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

}  // namespace

class TFileTaskTest : public QObject {
    Q_OBJECT

private slots:
    void RoundTripMatchesFormat_data();
    void RoundTripMatchesFormat();
    void BlockOverflowEndsWithoutWriting();
    void WrongKeyLeavesDestinationUntouched();
    void MissingSourceOrEmptyDestinationDoesNothing();
    void DestinationMayBeSource();
    void SmallModulusEnds();
    void ArithmeticAndFileErrorsPropagate();
    void StreamsAcrossPieceBoundaries_data();
    void StreamsAcrossPieceBoundaries();
    void SourceThatIsNoRegularFileRefused();
    void CancelLeavesNothingWritten_data();
    void CancelLeavesNothingWritten();
    void WriteFailuresLeaveOldDestination_data();
    void WriteFailuresLeaveOldDestination();
    void FullFileSystemLeavesOldDestination();
    void SymbolicLinkDestinationIsFollowed();
    void DecryptionByThePrimesGivesTheSameBytes();
};

void TFileTaskTest::RoundTripMatchesFormat_data() {
    QTest::addColumn<int>("NBits");
    QTest::addColumn<int>("Size");
    QTest::addColumn<bool>("ZeroEnds");
    // 128 bits: P = 15, C = 16; 129 bits: P = 16, C = 17 (one more plain
    // byte per block); 2048 bits: P = 255, C = 256.
    for (const int NBits : {128, 129}) {
        const int P = (NBits - 1) / 8;
        for (const int Size : {0, 1, P - 1, P, P + 1, 1000, 100000})
            QTest::addRow("N %d bits, %d bytes", NBits, Size) << NBits << Size << false;
        QTest::addRow("N %d bits, zero block ends", NBits) << NBits << 10 * P << true;
        QTest::addRow("N %d bits, zero last bytes", NBits) << NBits << 10 * P + 3 << true;
    }
    QTest::addRow("N 2048 bits, 1000 bytes") << 2048 << 1000 << false;
    QTest::addRow("N 2048 bits, 255 bytes, zero ends") << 2048 << 255 << true;
}

// Encryption gives the model's bytes exactly; decryption restores the source.
void TFileTaskTest::RoundTripMatchesFormat() {
    QFETCH(int, NBits);
    QFETCH(int, Size);
    QFETCH(bool, ZeroEnds);
    std::mt19937_64 Rng(static_cast<uint64_t>(NBits * 1000003 + Size));
    const TTestKey Key = MakeTestKey(Rng, NBits);
    const size_t P = static_cast<size_t>((NBits - 1) / 8);
    TBytes Source = RandomBytes(Rng, static_cast<size_t>(Size));
    if (ZeroEnds) {
        // Every plain block and the source itself end in 00 bytes, which
        // the numbers do not keep.
        for (size_t End = P; End <= Source.size(); End += P) Source[End - 1] = Source[End - 2] = 0;
        Source[Source.size() - 1] = 0;
    }
    QTemporaryDir Folder;
    const QString Plain = Folder.filePath("plain.bin");
    const QString Cipher = Folder.filePath("cipher.bin");
    const QString Restored = Folder.filePath("restored.bin");
    WriteFile(Plain, Source);

    const TLongInteger N = Key.LongN();
    TLongInteger M;
    QString Message;
    EncryptFileTask({Plain, Cipher, FileError}, M, Key.LongE(), N, Message);
    QVERIFY(Message.isEmpty());
    const TBytes Encrypted = ReadFile(Cipher);
    const TBytes Expected = ModelEncrypt(Source, Key);
    QCOMPARE(Encrypted.size(), Expected.size());
    QVERIFY(Encrypted == Expected);
    // The working value keeps the last block's result.
    const size_t C = P + 1;
    const size_t LastStart = Source.size() / P * C;
    QCOMPARE(ToMpz(M), NumberOf(Encrypted.data() + LastStart, Encrypted.size() - LastStart));

    DecryptFileTask({Cipher, Restored, FileError}, M, Key.LongD(), N, Message);
    QVERIFY(Message.isEmpty());
    QVERIFY(ReadFile(Restored) == Source);
    QCOMPARE(FolderEntries(Folder.path()),
             QStringList({"cipher.bin", "plain.bin", "restored.bin"}));
}

// A block whose result does not fit, early or late in the file (the blocks
// are shared out between two threads), ends the task with the message.
void TFileTaskTest::BlockOverflowEndsWithoutWriting() {
    std::mt19937_64 Rng(3);
    const TTestKey Key = MakeTestKey(Rng, 128);
    const size_t C = 16;
    const TBytes Source = RandomBytes(Rng, 15 * 40);
    TBytes Good;
    TLongInteger M;
    QVERIFY(EncryptBuffer(Source, M, Key.LongE(), Key.LongN(), Good));
    // N - 1 decrypts to N - 1 (D is odd), which needs C bytes, not P.
    TBytes Bad = BytesOf(Key.N - 1);
    Bad.resize(C, 0);
    const size_t FullBlocks = Good.size() / C;
    for (const size_t Block : {size_t{0}, FullBlocks / 2 - 1, FullBlocks / 2, FullBlocks - 1}) {
        TBytes Cipher = Good;
        std::copy(Bad.begin(), Bad.end(), Cipher.begin() + static_cast<ptrdiff_t>(Block * C));
        TBytes Output{1, 2, 3};
        QVERIFY2(!DecryptBuffer(Cipher, M, Key.LongD(), Key.LongN(), Output),
                 qPrintable(QString::number(Block)));
        QVERIFY(Output == TBytes({1, 2, 3}));
        QCOMPARE(ToMpz(M), Key.N - 1);
    }
    TBytes Output;
    QVERIFY(DecryptBuffer(Good, M, Key.LongD(), Key.LongN(), Output));
    QVERIFY(Output == Source);
}

void TFileTaskTest::WrongKeyLeavesDestinationUntouched() {
    std::mt19937_64 Rng(4);
    const TTestKey Key = MakeTestKey(Rng, 256);
    const TTestKey Other = MakeTestKey(Rng, 256);
    QTemporaryDir Folder;
    const QString Plain = Folder.filePath("plain.bin");
    const QString Cipher = Folder.filePath("cipher.bin");
    const QString Destination = Folder.filePath("keep.txt");
    WriteFile(Plain, RandomBytes(Rng, 3000));
    WriteFile(Destination, {'o', 'l', 'd'});
    TLongInteger M;
    QString Message;
    EncryptFileTask({Plain, Cipher, FileError}, M, Key.LongE(), Key.LongN(), Message);
    QVERIFY(Message.isEmpty());
    DecryptFileTask({Cipher, Destination, FileError}, M, Key.LongD() /* wrong modulus */,
                    Other.LongN(), Message);
    QCOMPARE(Message, FileError);
    QVERIFY(ReadFile(Destination) == TBytes({'o', 'l', 'd'}));
    Message.clear();
    DecryptFileTask({Cipher, Destination, FileError}, M, Other.LongD(), Key.LongN(), Message);
    QCOMPARE(Message, FileError);
    QVERIFY(ReadFile(Destination) == TBytes({'o', 'l', 'd'}));
    QCOMPARE(FolderEntries(Folder.path()), QStringList({"cipher.bin", "keep.txt", "plain.bin"}));
}

void TFileTaskTest::MissingSourceOrEmptyDestinationDoesNothing() {
    std::mt19937_64 Rng(5);
    const TTestKey Key = MakeTestKey(Rng, 64);
    QTemporaryDir Folder;
    const QString Plain = Folder.filePath("plain.bin");
    const QString Destination = Folder.filePath("out.bin");
    WriteFile(Plain, {1, 2, 3});
    QDir(Folder.path()).mkdir("folder");
    const TLongInteger N = Key.LongN();
    TLongInteger M(int32_t{77});
    QString Message;
    const TFileRequest Requests[] = {{Folder.filePath("missing.bin"), Destination, FileError},
                                     {Folder.filePath("folder"), Destination, FileError},
                                     {QString(), Destination, FileError},
                                     {Plain, QString(), FileError}};
    for (const TFileRequest& Request : Requests) {
        EncryptFileTask(Request, M, Key.LongE(), N, Message);
        DecryptFileTask(Request, M, Key.LongD(), N, Message);
    }
    QVERIFY(Message.isEmpty());
    QCOMPARE(ToMpz(M), mpz_class(77));
    QCOMPARE(FolderEntries(Folder.path()), QStringList({"folder", "plain.bin"}));

    // An empty source is a file: it encrypts to the marker's block alone,
    // and an empty cipher file decrypts to an empty file.
    const QString Empty = Folder.filePath("empty.bin");
    WriteFile(Empty, {});
    DecryptFileTask({Empty, Destination, FileError}, M, Key.LongD(), N, Message);
    QVERIFY(Message.isEmpty());
    QVERIFY(QFile::exists(Destination));
    QCOMPARE(QFileInfo(Destination).size(), qint64(0));
}

void TFileTaskTest::DestinationMayBeSource() {
    std::mt19937_64 Rng(6);
    const TTestKey Key = MakeTestKey(Rng, 200);
    const TBytes Source = RandomBytes(Rng, 777);
    QTemporaryDir Folder;
    const QString Path = Folder.filePath("same.bin");
    WriteFile(Path, Source);
    TLongInteger M;
    QString Message;
    EncryptFileTask({Path, Path, FileError}, M, Key.LongE(), Key.LongN(), Message);
    QVERIFY(ReadFile(Path) == ModelEncrypt(Source, Key));
    DecryptFileTask({Path, Path, FileError}, M, Key.LongD(), Key.LongN(), Message);
    QVERIFY(Message.isEmpty());
    QVERIFY(ReadFile(Path) == Source);
    QCOMPARE(FolderEntries(Folder.path()), QStringList({"same.bin"}));
}

// A modulus below 256 leaves no byte for a plain block: encryption ends
// with the message at once, decryption at its first block.
void TFileTaskTest::SmallModulusEnds() {
    TBytes Output{9};
    QString Message;
    for (const int32_t Modulus : {1, 2, 253, 255}) {
        TLongInteger M;
        QVERIFY(
            !EncryptBuffer({1, 2, 3}, M, TLongInteger(int32_t{3}), TLongInteger(Modulus), Output));
        QVERIFY(!EncryptBuffer({}, M, TLongInteger(int32_t{3}), TLongInteger(Modulus), Output));
        QVERIFY(!DecryptBuffer({1}, M, TLongInteger(int32_t{3}), TLongInteger(Modulus), Output));
        QVERIFY(Output == TBytes{9});
    }
    TLongInteger Unused;
    QVERIFY(
        DecryptBuffer({}, Unused, TLongInteger(int32_t{3}), TLongInteger(int32_t{253}), Output));
    QVERIFY(Output.empty());

    QTemporaryDir Folder;
    const QString Plain = Folder.filePath("plain.bin");
    WriteFile(Plain, {1, 2, 3});
    TLongInteger M;
    EncryptFileTask({Plain, Folder.filePath("out.bin"), FileError}, M, TLongInteger(int32_t{3}),
                    TLongInteger(int32_t{253}), Message);
    QCOMPARE(Message, FileError);
    QCOMPARE(FolderEntries(Folder.path()), QStringList({"plain.bin"}));
}

// Errors inside a task propagate (the worker keeps them); nothing is
// written and no message is set.
void TFileTaskTest::ArithmeticAndFileErrorsPropagate() {
    std::mt19937_64 Rng(7);
    const TTestKey Key = MakeTestKey(Rng, 64);
    QTemporaryDir Folder;
    const QString Plain = Folder.filePath("plain.bin");
    const QString Destination = Folder.filePath("out.bin");
    WriteFile(Plain, RandomBytes(Rng, 100));
    TLongInteger M;
    QString Message;
    const TLongInteger Zero;
    QVERIFY_THROWS_EXCEPTION(EPowerError, EncryptFileTask({Plain, Destination, FileError}, M, Zero,
                                                          Key.LongN(), Message));
    QVERIFY_THROWS_EXCEPTION(EZeroError, EncryptFileTask({Plain, Destination, FileError}, M,
                                                         Key.LongE(), Zero, Message));
    QVERIFY_THROWS_EXCEPTION(EPowerError, DecryptFileTask({Plain, Destination, FileError}, M, Zero,
                                                          Key.LongN(), Message));
    QVERIFY_THROWS_EXCEPTION(
        std::runtime_error,
        EncryptFileTask({Plain, Folder.filePath("no/such/folder/out.bin"), FileError}, M,
                        Key.LongE(), Key.LongN(), Message));
    QVERIFY(Message.isEmpty());
    QCOMPARE(FolderEntries(Folder.path()), QStringList({"plain.bin"}));
}

// Pieces of about 4 KiB here: sources just below, at and above one and two
// pieces (of source bytes for encryption, of cipher bytes for decryption),
// each on 1, 2 and 3 threads, give the model's bytes and round-trip.
void TFileTaskTest::StreamsAcrossPieceBoundaries_data() {
    QTest::addColumn<int>("Size");
    QTest::addColumn<int>("Threads");
    const int P = 15, C = 16;
    SetPieceBytesForTesting(TestPieceBytes);
    const int EncryptPiece = static_cast<int>(PieceBlockCount(P)) * P;
    const int DecryptPiece = static_cast<int>(PieceBlockCount(C)) * C;
    SetPieceBytesForTesting(0);
    // A cipher file of F full blocks has F * C + L bytes for a source of
    // F * P + L - 1 or so; sources of k pieces of cipher bytes, in source
    // terms, are k * DecryptPiece / C * P.
    for (const int Base :
         {EncryptPiece, 2 * EncryptPiece, DecryptPiece / C * P, 2 * DecryptPiece / C * P})
        for (const int Delta : {-P - 1, -P, -2, -1, 0, 1, 2, P - 1, P, P + 1})
            for (const unsigned Threads : {1u, 2u, 3u})
                QTest::addRow("%d bytes, %u threads", Base + Delta, Threads)
                    << Base + Delta << static_cast<int>(Threads);
}

void TFileTaskTest::StreamsAcrossPieceBoundaries() {
    QFETCH(int, Size);
    QFETCH(int, Threads);
    SetPieceBytesForTesting(TestPieceBytes);
    std::mt19937_64 Rng(static_cast<uint64_t>(Size));
    const TTestKey Key = MakeTestKey(Rng, 128);
    const TBytes Source = RandomBytes(Rng, static_cast<size_t>(Size));
    QTemporaryDir Folder;
    const QString Plain = Folder.filePath("plain.bin");
    const QString Cipher = Folder.filePath("cipher.bin");
    const QString Restored = Folder.filePath("restored.bin");
    WriteFile(Plain, Source);
    TLongInteger M;
    QString Message;
    TFileRequest Request{Plain, Cipher, FileError};
    Request.Threads = static_cast<unsigned>(Threads);
    EncryptFileTask(Request, M, TBlockPower(Key.LongE(), Key.LongN()), Message);
    const TBytes Encrypted = ReadFile(Cipher);
    QVERIFY(Encrypted == ModelEncrypt(Source, Key));
    Request.SourcePath = Cipher;
    Request.DestinationPath = Restored;
    DecryptFileTask(Request, M, TBlockPower(Key.LongD(), Key.LongN()), Message);
    SetPieceBytesForTesting(0);
    QVERIFY(Message.isEmpty());
    QVERIFY(ReadFile(Restored) == Source);
}

// A FIFO or a device would be read for ever (or wait for a writer): the task
// refuses it with the request's reason and writes nothing.
void TFileTaskTest::SourceThatIsNoRegularFileRefused() {
    std::mt19937_64 Rng(8);
    const TTestKey Key = MakeTestKey(Rng, 64);
    QTemporaryDir Folder;
    const QString Fifo = Folder.filePath("fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
    const QString Destination = Folder.filePath("out.bin");
    TLongInteger M;
    QString Message;
    for (const QString& Source : {Fifo, QStringLiteral("/dev/zero"), QStringLiteral("/dev/null")}) {
        TFileRequest Request{Source, Destination, FileError};
        Request.NotRegularText = QStringLiteral("no regular file");
        for (const bool Encrypt : {true, false}) {
            try {
                if (Encrypt)
                    EncryptFileTask(Request, M, TBlockPower(Key.LongE(), Key.LongN()), Message);
                else
                    DecryptFileTask(Request, M, TBlockPower(Key.LongD(), Key.LongN()), Message);
                QFAIL(qPrintable(Source + " was read"));
            } catch (const EFOpenError& Error) {
                QCOMPARE(QString::fromUtf8(Error.what()),
                         QStringLiteral("Cannot open file \"%1\". no regular file").arg(Source));
            }
        }
    }
    QVERIFY(Message.isEmpty());
    QVERIFY(!QFile::exists(Destination));
    QCOMPARE(FolderEntries(Folder.path()), QStringList());  // the FIFO is no entry of these
}

// Cancelled before the first block, in the middle, near the end or once
// the last block is done (the task's hook cancels when the count of blocks
// done passes the mark, on the task's own thread): the task raises
// ETaskCancelled, an old destination keeps its bytes, a new one is not
// made, and no temporary file is left, named or not.
void TFileTaskTest::CancelLeavesNothingWritten_data() {
    QTest::addColumn<double>("Mark");
    QTest::addColumn<bool>("OldDestination");
    QTest::addColumn<bool>("Named");
    for (const double Mark : {-1.0, 0.5, 0.95, 1.0})
        for (const bool Old : {false, true})
            for (const bool Named : {false, true})
                QTest::addRow("at %.2f, %s destination, %s temporary", Mark, Old ? "old" : "new",
                              Named ? "named" : "unnamed")
                    << Mark << Old << Named;
}

void TFileTaskTest::CancelLeavesNothingWritten() {
    QFETCH(double, Mark);
    QFETCH(bool, OldDestination);
    QFETCH(bool, Named);
    std::mt19937_64 Rng(9);
    const TTestKey Key = MakeTestKey(Rng, 512);
    QTemporaryDir Folder;
    const QString Plain = Folder.filePath("plain.bin");
    const QString Destination = Folder.filePath("out.bin");
    const int64_t Size = 63 * 2000;
    WriteFile(Plain, RandomBytes(Rng, Size));
    if (OldDestination) WriteFile(Destination, {'o', 'l', 'd'});
    UseNamedTemporaryForTesting(Named);
    // The source and its marker, in blocks of P bytes, on two threads.
    const int64_t P = PlainBlockSize(Key.LongN().Digit());
    const int64_t Total = (Size + 1 + P - 1) / P;
    TTaskControl Control;
    std::atomic<int> HookCalls{0};
    if (Mark < 0)
        Control.Cancel();
    else
        Control.SetAdvanceHook(std::max<int64_t>(1, static_cast<int64_t>(Mark * double(Total))),
                               [&](TTaskControl& Task) {
                                   HookCalls.fetch_add(1);
                                   Task.Cancel();
                               });
    TLongInteger M;
    QString Message;
    bool Cancelled = false;
    TFileRequest Request{Plain, Destination, FileError};
    Request.Threads = 2;
    try {
        EncryptFileTask(Request, M, TBlockPower(Key.LongE(), Key.LongN()), Message, &Control);
    } catch (const ETaskCancelled&) {
        Cancelled = true;
    }
    UseNamedTemporaryForTesting(false);
    QVERIFY(Cancelled);
    QCOMPARE(HookCalls.load(), Mark < 0 ? 0 : 1);
    QVERIFY(Message.isEmpty());
    if (OldDestination) {
        QVERIFY(ReadFile(Destination) == TBytes({'o', 'l', 'd'}));
        QCOMPARE(FolderEntries(Folder.path()), QStringList({"out.bin", "plain.bin"}));
    } else {
        QCOMPARE(FolderEntries(Folder.path()), QStringList({"plain.bin"}));
    }
}

// A write or a sync that fails (a full disk, a failing device) through the
// file task, for outputs below and above 16 KiB: the error names the path
// and the reason, the old destination keeps its bytes, no temporary file.
void TFileTaskTest::WriteFailuresLeaveOldDestination_data() {
    QTest::addColumn<int>("Step");
    QTest::addColumn<int>("Error");
    QTest::addColumn<int>("Size");
    for (const auto Step : {TWholeFileStep::Write, TWholeFileStep::Sync, TWholeFileStep::Link})
        for (const int Error : {ENOSPC, EIO})
            for (const int Size : {100, 40000})
                QTest::addRow("step %d, %s, %d bytes", static_cast<int>(Step), strerror(Error),
                              Size)
                    << static_cast<int>(Step) << Error << Size;
}

void TFileTaskTest::WriteFailuresLeaveOldDestination() {
    QFETCH(int, Step);
    QFETCH(int, Error);
    QFETCH(int, Size);
    std::mt19937_64 Rng(10);
    const TTestKey Key = MakeTestKey(Rng, 128);
    QTemporaryDir Folder;
    const QString Plain = Folder.filePath("plain.bin");
    const QString Destination = Folder.filePath("out.bin");
    WriteFile(Plain, RandomBytes(Rng, static_cast<size_t>(Size)));
    const TBytes Old = RandomBytes(Rng, 20000);
    WriteFile(Destination, Old);
    FailWholeFileStepForTesting(static_cast<TWholeFileStep>(Step), Error);
    TLongInteger M;
    QString Message;
    try {
        EncryptFileTask({Plain, Destination, FileError}, M, TBlockPower(Key.LongE(), Key.LongN()),
                        Message);
        QFAIL("the failure was not reported");
    } catch (const EFCreateError& Failure) {
        QCOMPARE(QString::fromUtf8(Failure.what()),
                 QStringLiteral("Cannot create file \"%1\". %2")
                     .arg(Destination, QString::fromLocal8Bit(strerror(Error))));
    }
    FailWholeFileStepForTesting(TWholeFileStep::None, 0);
    QVERIFY(ReadFile(Destination) == Old);
    QCOMPARE(FolderEntries(Folder.path()), QStringList({"out.bin", "plain.bin"}));
}

// A real full file system: a 64 KiB tmpfs (root only) holding an old
// destination that a 200 KB output cannot replace.
void TFileTaskTest::FullFileSystemLeavesOldDestination() {
    if (::geteuid() != 0) QSKIP("mounting a tmpfs needs root");
    QTemporaryDir Folder;
    const QString Mount = Folder.filePath("small");
    QDir().mkpath(Mount);
    if (::mount("tmpfs", QFile::encodeName(Mount).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("no tmpfs here");
    std::mt19937_64 Rng(11);
    const TTestKey Key = MakeTestKey(Rng, 128);
    const QString Plain = Folder.filePath("plain.bin");
    const QString Destination = Mount + QStringLiteral("/out.bin");
    WriteFile(Plain, RandomBytes(Rng, 200000));
    const TBytes Old = RandomBytes(Rng, 20000);
    WriteFile(Destination, Old);
    TLongInteger M;
    QString Message;
    QString Reported;
    try {
        EncryptFileTask({Plain, Destination, FileError}, M, TBlockPower(Key.LongE(), Key.LongN()),
                        Message);
    } catch (const EFCreateError& Failure) {
        Reported = QString::fromUtf8(Failure.what());
    }
    const TBytes After = ReadFile(Destination);
    const QStringList Entries = FolderEntries(Mount);
    ::umount(QFile::encodeName(Mount).constData());
    QCOMPARE(Reported, QStringLiteral("Cannot create file \"%1\". %2")
                           .arg(Destination, QString::fromLocal8Bit(strerror(ENOSPC))));
    QVERIFY(After == Old);
    QCOMPARE(Entries, QStringList({"out.bin"}));
}

// A symbolic link at the destination is followed, as the key files follow
// it: its target gets the output (a dangling link's target is created) and
// the link stays.
void TFileTaskTest::SymbolicLinkDestinationIsFollowed() {
    std::mt19937_64 Rng(12);
    const TTestKey Key = MakeTestKey(Rng, 128);
    const TBytes Source = RandomBytes(Rng, 300);
    QTemporaryDir Folder;
    const QString Plain = Folder.filePath("plain.bin");
    WriteFile(Plain, Source);
    WriteFile(Folder.filePath("target.bin"), {'o', 'l', 'd'});
    QVERIFY(QFile::link(Folder.filePath("target.bin"), Folder.filePath("link.bin")));
    QVERIFY(QFile::link(Folder.filePath("new.bin"), Folder.filePath("dangling.bin")));
    TLongInteger M;
    QString Message;
    for (const char* Link : {"link.bin", "dangling.bin"})
        EncryptFileTask({Plain, Folder.filePath(Link), FileError}, M, Key.LongE(), Key.LongN(),
                        Message);
    QVERIFY(QFileInfo(Folder.filePath("link.bin")).isSymLink());
    QVERIFY(QFileInfo(Folder.filePath("dangling.bin")).isSymLink());
    QVERIFY(ReadFile(Folder.filePath("target.bin")) == ModelEncrypt(Source, Key));
    QVERIFY(ReadFile(Folder.filePath("new.bin")) == ModelEncrypt(Source, Key));
}

// Decryption by the primes (given, or recovered from N, E and D) writes the
// same bytes as the plain power; without them it is the plain power.
void TFileTaskTest::DecryptionByThePrimesGivesTheSameBytes() {
    std::mt19937_64 Rng(13);
    const TTestKey Key = MakeTestKey(Rng, 512);
    const TTestKey Other = MakeTestKey(Rng, 512);
    const TBytes Source = RandomBytes(Rng, 5000);
    QTemporaryDir Folder;
    const QString Plain = Folder.filePath("plain.bin");
    const QString Cipher = Folder.filePath("cipher.bin");
    WriteFile(Plain, Source);
    TLongInteger M;
    QString Message;
    EncryptFileTask({Plain, Cipher, FileError}, M, Key.LongE(), Key.LongN(), Message);
    const TLongInteger Zero;
    const struct {
        const char* Case;
        TLongInteger P1, P2, E;
        bool UsesPrimes;
    } Cases[] = {
        {"primes known", FromMpz(Key.P1), FromMpz(Key.P2), Zero, true},
        {"primes recovered", Zero, Zero, Key.LongE(), true},
        {"other primes, no E", FromMpz(Other.P1), FromMpz(Other.P2), Zero, false},
        {"an E of another key set", Zero, Zero, FromMpz(Key.E + 2), false},
    };
    for (const auto& Case : Cases) {
        const TBlockPower Power =
            TBlockPower::Private(Case.P1, Case.P2, Case.E, Key.LongD(), Key.LongN());
        QCOMPARE(Power.UsesPrimes(), Case.UsesPrimes);
        const QString Restored = Folder.filePath("restored.bin");
        TLongInteger CrtM;
        DecryptFileTask({Cipher, Restored, FileError}, CrtM, Power, Message);
        QVERIFY2(ReadFile(Restored) == Source, Case.Case);
        QVERIFY(Message.isEmpty());
    }
}

QTEST_GUILESS_MAIN(TFileTaskTest)
#include "FileWorkflowsTest.moc"
