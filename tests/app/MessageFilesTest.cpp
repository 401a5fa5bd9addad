// Files recovered without the private key: the program's own file
// encryption under a 512-bit modulus with E = 3 (short blocks: exact cube
// roots) and under one modulus with E = 3 and E = 5 (common modulus), each
// recovered byte for byte; the refusals write nothing; cancel at a known
// block.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "FileTask.h"
#include "GmpOracle.h"
#include "MessageFiles.h"
#include "TaskControl.h"
#include "TestFiles.h"
#include "WholeFile.h"

namespace {

mpz_class NextPrime(const mpz_class& From) {
    mpz_class P;
    mpz_nextprime(P.get_mpz_t(), From.get_mpz_t());
    return P;
}

// A fixed 512-bit modulus, and a second one for the mismatch.
TLongInteger Modulus(unsigned Seed) {
    const mpz_class P = NextPrime(mpz_class(1) << 255 | mpz_class(Seed) << 100);
    const mpz_class Q = NextPrime(mpz_class(3) << 255 | mpz_class(Seed) << 90);
    return FromMpz(P * Q);
}

// Plain blocks of 63 bytes (a 512-bit N) whose first Used bytes are text
// and the rest zero, Count of them, then a tail of Tail bytes.
QByteArray ShortBlocks(int Count, int Used, int Tail) {
    QByteArray Plain;
    for (int i = 0; i < Count; ++i) {
        QByteArray Block =
            QByteArray("block %1 of short text").replace("%1", QByteArray::number(i));
        Block = Block.left(Used).leftJustified(Used, '.');
        Plain += Block + QByteArray(63 - Used, '\0');
    }
    return Plain + QByteArray("tail-bytes").left(Tail);
}

}  // namespace

Q_DECLARE_METATYPE(TMessageRefusal)

class TMessageFilesTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir;
    const TLongInteger N = Modulus(1);
    QString PathOf(const QString& Name) const { return Dir.filePath(Name); }

    // Encrypts Plain with the program's file task into Name.
    void Encrypt(const QByteArray& Plain, const TLongInteger& E, const TLongInteger& Modulus,
                 const QString& Name) {
        WriteAll(PathOf(QStringLiteral("plain.tmp")), Plain);
        TFileRequest Request;
        Request.SourcePath = PathOf(QStringLiteral("plain.tmp"));
        Request.DestinationPath = PathOf(Name);
        TLongInteger ValueM;
        QString Message;
        EncryptFileTask(Request, ValueM, E, Modulus, Message);
        QVERIFY(Message.isEmpty());
    }

    TMessageFileRequest Small(const QString& Cipher, const QString& Out) const {
        TMessageFileRequest Request;
        Request.CipherPath = PathOf(Cipher);
        Request.DestinationPath = PathOf(Out);
        Request.First = {N, TLongInteger(int32_t{3})};
        return Request;
    }

    TMessageFileRequest Common(const TMessageKey& Second, const QString& Out) const {
        TMessageFileRequest Request = Small(QStringLiteral("c3.bin"), Out);
        Request.Attack = TMessageAttack::CommonModulus;
        Request.SecondCipherPath = PathOf(QStringLiteral("c5.bin"));
        Request.Second = Second;
        return Request;
    }

private slots:
    void initTestCase() {
        QVERIFY(Dir.isValid());
        QCOMPARE(N.Digit(), 512);
    }

    // Blocks of up to 21 bytes cube below a 512-bit N: every block comes
    // back, padding and tail as the decryption writes them.
    void smallMessageRecovered_data() {
        QTest::addColumn<int>("Count");
        QTest::addColumn<int>("Tail");
        QTest::newRow("blocks and a tail") << 4 << 9;
        QTest::newRow("blocks, the marker alone last") << 3 << 0;
        QTest::newRow("empty file") << 0 << 0;
    }
    void smallMessageRecovered() {
        QFETCH(int, Count);
        QFETCH(int, Tail);
        const QByteArray Plain = ShortBlocks(Count, 20, Tail);
        Encrypt(Plain, TLongInteger(int32_t{3}), N, QStringLiteral("small.bin"));
        TTaskControl Control;
        const TMessageFileOutcome Outcome = RecoverMessageFile(
            Small(QStringLiteral("small.bin"), QStringLiteral("out.bin")), &Control);
        QVERIFY(Outcome.Written());
        QCOMPARE(Outcome.Blocks, int64_t{Count + 1});
        QCOMPARE(Control.Done(), int64_t{Count + 1});
        QCOMPARE(ReadAll(PathOf(QStringLiteral("out.bin"))), Plain);
    }

    // A block too long for an exact root (the third, or the tail) refuses
    // the file by its number and leaves the destination as it was.
    void smallMessageRefused_data() {
        QTest::addColumn<QByteArray>("Plain");
        QTest::addColumn<qint64>("Block");
        QByteArray Long = ShortBlocks(4, 20, 5);
        Long[2 * 63 + 40] = 'x';
        QTest::newRow("third block") << Long << qint64{2};
        QTest::newRow("long tail") << ShortBlocks(2, 20, 0) + QByteArray(30, 'y') << qint64{2};
    }
    void smallMessageRefused() {
        QFETCH(QByteArray, Plain);
        QFETCH(qint64, Block);
        Encrypt(Plain, TLongInteger(int32_t{3}), N, QStringLiteral("long.bin"));
        WriteAll(PathOf(QStringLiteral("kept.bin")), "old content");
        const TMessageFileOutcome Outcome =
            RecoverMessageFile(Small(QStringLiteral("long.bin"), QStringLiteral("kept.bin")));
        QCOMPARE(Outcome.Refusal, TMessageRefusal::Block);
        QCOMPARE(qint64{Outcome.FailedBlock}, Block);
        QCOMPARE(ReadAll(PathOf(QStringLiteral("kept.bin"))), QByteArray("old content"));
        QVERIFY(!RecoverMessageFile(Small(QStringLiteral("long.bin"), QStringLiteral("none.bin")))
                     .Written());
        QVERIFY(!QFile::exists(PathOf(QStringLiteral("none.bin"))));
        QCOMPARE(QDir(Dir.path()).entryList(QDir::Hidden | QDir::Files).filter("none").size(), 0);
    }

    // The same file under (N, 3) and (N, 5): full-size blocks, any bytes.
    void commonModulusRecovered() {
        QByteArray Plain;
        for (int i = 0; i < 1500; ++i) Plain += char((i * 131 + 7) % 256);
        Encrypt(Plain, TLongInteger(int32_t{3}), N, QStringLiteral("c3.bin"));
        Encrypt(Plain, TLongInteger(int32_t{5}), N, QStringLiteral("c5.bin"));
        const TMessageFileOutcome Outcome =
            RecoverMessageFile(Common({N, TLongInteger(int32_t{5})}, QStringLiteral("cm.bin")));
        QVERIFY(Outcome.Written());
        QCOMPARE(Outcome.Bytes, int64_t{Plain.size()});
        QCOMPARE(ReadAll(PathOf(QStringLiteral("cm.bin"))), Plain);
    }

    // Keys that do not fit the attack, and files that are not one message.
    void commonModulusRefused_data() {
        QTest::addColumn<QByteArray>("Second");  // the plain file under the second key
        QTest::addColumn<int>("E2");
        QTest::addColumn<unsigned>("Seed");  // of the second key's N
        QTest::addColumn<TMessageRefusal>("Refusal");
        const QByteArray Plain(300, 'a');
        QTest::newRow("E not coprime") << Plain << 9 << 1u << TMessageRefusal::NotCoprime;
        QTest::newRow("another N") << Plain << 5 << 2u << TMessageRefusal::NotSameModulus;
        QTest::newRow("another file") << QByteArray(300, 'b') << 5 << 1u << TMessageRefusal::Block;
        QTest::newRow("block counts")
            << QByteArray(900, 'a') << 5 << 1u << TMessageRefusal::BlockCounts;
    }
    void commonModulusRefused() {
        QFETCH(QByteArray, Second);
        QFETCH(int, E2);
        QFETCH(unsigned, Seed);
        QFETCH(TMessageRefusal, Refusal);
        Encrypt(QByteArray(300, 'a'), TLongInteger(int32_t{3}), N, QStringLiteral("c3.bin"));
        Encrypt(Second, TLongInteger(int32_t{E2}), Modulus(Seed), QStringLiteral("c5.bin"));
        const TMessageFileOutcome Outcome = RecoverMessageFile(
            Common({Modulus(Seed), TLongInteger(int32_t{E2})}, QStringLiteral("no.bin")));
        QCOMPARE(Outcome.Refusal, Refusal);
        QVERIFY(MessageRefusalKey(TMessageAttack::CommonModulus, Refusal) != nullptr);
        QVERIFY(!QFile::exists(PathOf(QStringLiteral("no.bin"))));
    }

    // A cancel at a known block raises ETaskCancelled and writes nothing; a
    // missing cipher file says so.
    void cancelAndMissingFile() {
        Encrypt(ShortBlocks(6, 20, 3), TLongInteger(int32_t{3}), N, QStringLiteral("six.bin"));
        TTaskControl Control;
        Control.SetAdvanceHook(2, [](TTaskControl& Own) { Own.Cancel(); });
        QVERIFY_THROWS_EXCEPTION(ETaskCancelled, RecoverMessageFile(Small(QStringLiteral("six.bin"),
                                                                          QStringLiteral("c.bin")),
                                                                    &Control));
        QCOMPARE(Control.Done(), int64_t{2});
        QVERIFY(!QFile::exists(PathOf(QStringLiteral("c.bin"))));
        QVERIFY_THROWS_EXCEPTION(
            EFOpenError,
            RecoverMessageFile(Small(QStringLiteral("missing.bin"), QStringLiteral("m.bin"))));
    }
};

QTEST_GUILESS_MAIN(TMessageFilesTest)
#include "MessageFilesTest.moc"
