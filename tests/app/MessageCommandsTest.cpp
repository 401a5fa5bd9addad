// The attack command's messages of the real executable: a file encrypted by
// the program's own command with E = 3 under a 512-bit key, recovered as a
// small message; the same file under (N, 3) and (N, 5) recovered by the
// common-modulus attack; the refusals with their exit statuses.
#include <gmpxx.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "GmpOracle.h"
#include "KeyFiles.h"
#include "TestFiles.h"
#include "ToolRun.h"

namespace {

mpz_class NextPrime(const mpz_class& From) {
    mpz_class P;
    mpz_nextprime(P.get_mpz_t(), From.get_mpz_t());
    return P;
}

// Blocks of 63 bytes (a 512-bit N) of Used text bytes each, the rest zero.
QByteArray ShortBlocks(int Count, int Used) {
    QByteArray Plain;
    for (int i = 0; i < Count; ++i)
        Plain += QByteArray(Used, char('a' + i)) + QByteArray(63 - Used, '\0');
    return Plain + "end";
}

}  // namespace

class TMessageCommandsTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir;
    QString PathOf(const QString& Name) const { return Dir.filePath(Name); }
    TRun Tool(const QStringList& Arguments) { return RunTool(Dir.path(), Arguments); }
    void WritePublic(const QString& Name, const mpz_class& N, int E) {
        WriteAll(PathOf(Name),
                 KeyFileBytes(TKeyFileKind::Public,
                              {FromMpz(N).ToString16(), FromMpz(mpz_class(E)).ToString16()}));
    }
    void Encrypt(const QString& Key, const QByteArray& Plain, const QString& Out) {
        WriteAll(PathOf("plain.tmp"), Plain);
        QCOMPARE(Tool({"encrypt", "--key", Key, "--in", "plain.tmp", "--out", Out}).ExitCode, 0);
    }

private slots:
    void initTestCase() {
        QVERIFY(Dir.isValid());
        const mpz_class N =
            NextPrime(mpz_class(1) << 255 | 12345) * NextPrime(mpz_class(3) << 255 | 777);
        WritePublic("k3.txt", N, 3);
        WritePublic("k5.txt", N, 5);
        WritePublic("k9.txt", N, 9);
    }

    // Short blocks under E = 3: the key stays whole, the message comes out
    // (status 0), named in the JSON and in the text.
    void smallMessage() {
        const QByteArray Plain = ShortBlocks(5, 18);
        Encrypt("k3.txt", Plain, "c3.bin");
        const TRun Json = Tool({"attack", "k3.txt", "--time-limit", "0", "--cipher", "c3.bin",
                                "--out", "m.bin", "--json"});
        QCOMPARE(Json.ExitCode, 0);
        QCOMPARE(ReadAll(PathOf("m.bin")), Plain);
        const QJsonObject J = Json.Json();
        QCOMPARE(J["unbroken"].toArray(), QJsonArray{"k3.txt"});
        QCOMPARE(J["message"].toObject()["method"].toString(), QStringLiteral("small-message"));
        QCOMPARE(J["message"].toObject()["out"].toString(), QStringLiteral("m.bin"));
        QCOMPARE(J["message"].toObject()["blocks"].toInt(), 6);
        const TRun Text =
            Tool({"attack", "k3.txt", "--time-limit", "0", "--cipher", "c3.bin", "--out", "t.bin"});
        QCOMPARE(Text.ExitCode, 0);
        QVERIFY(Text.Out.contains("small-message"));
        QCOMPARE(ReadAll(PathOf("t.bin")), Plain);
    }

    // The same file under (N, 3) and (N, 5), one --cipher per key.
    void commonModulus() {
        QByteArray Plain;
        for (int i = 0; i < 700; ++i) Plain += char(i * 37 % 256);
        Encrypt("k3.txt", Plain, "f3.bin");
        Encrypt("k5.txt", Plain, "f5.bin");
        const TRun Run = Tool({"attack", "k3.txt", "k5.txt", "--time-limit", "0", "--cipher",
                               "f3.bin", "--cipher", "f5.bin", "--out", "cm.bin", "--json"});
        QCOMPARE(Run.ExitCode, 0);
        QCOMPARE(ReadAll(PathOf("cm.bin")), Plain);
        QCOMPARE(Run.Json()["message"].toObject()["method"].toString(),
                 QStringLiteral("common-modulus"));
    }

    // What cannot be recovered fails (status 1, the reason, no file); a
    // wrong count of --cipher is a usage error.
    void refusals_data() {
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<int>("Exit");
        QTest::addColumn<QString>("Reason");
        const QStringList Head{"attack", "--time-limit", "0", "--out", "no.bin"};
        QTest::newRow("long block") << Head + QStringList{"k3.txt", "--cipher", "long.bin"} << 1
                                    << "block 3 has no exact integer E-th root";
        QTest::newRow("exponents not coprime")
            << Head + QStringList{"k3.txt", "k9.txt", "--cipher", "l3.bin", "--cipher", "l9.bin"}
            << 1 << "not coprime";
        QTest::newRow("second cipher without second key")
            << Head + QStringList{"k3.txt", "--cipher", "l3.bin", "--cipher", "l9.bin"} << 2
            << "second KEYFILE";
        QTest::newRow("three ciphers")
            << Head + QStringList{"k3.txt",   "k5.txt", "k9.txt",   "--cipher", "l3.bin",
                                  "--cipher", "l9.bin", "--cipher", "long.bin"}
            << 2 << "--cipher once";
    }
    void refusals() {
        QFETCH(QStringList, Arguments);
        QFETCH(int, Exit);
        QFETCH(QString, Reason);
        QByteArray Long = ShortBlocks(3, 18);
        Long[63 + 63 + 50] = 'x';
        Encrypt("k3.txt", Long, "long.bin");
        Encrypt("k3.txt", "abc", "l3.bin");
        Encrypt("k9.txt", "abc", "l9.bin");
        const TRun Run = Tool(Arguments);
        QCOMPARE(Run.ExitCode, Exit);
        QVERIFY2(Run.Err.contains(Reason.toUtf8()), Run.Err.constData());
        QVERIFY(!QFile::exists(PathOf("no.bin")));
    }
};

QTEST_GUILESS_MAIN(TMessageCommandsTest)
#include "MessageCommandsTest.moc"
