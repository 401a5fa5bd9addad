// The attack command of the real executable, run without a display: a key
// set made and a file encrypted by the program's own commands, broken and
// the file decrypted back; shared primes and a small D in key files made
// with GMP; the refusals with their exit statuses; a cancel by SIGINT at a
// known stage through the hidden seam option.
#include <gmpxx.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <random>

#include "GmpOracle.h"
#include "KeyFiles.h"
#include "TestFiles.h"
#include "TestKeys.h"
#include "ToolRun.h"

namespace {

mpz_class Mpz(const QJsonValue& V) { return mpz_class(V.toString().toStdString(), 10); }

mpz_class NextPrime(const mpz_class& From) {
    mpz_class P;
    mpz_nextprime(P.get_mpz_t(), From.get_mpz_t());
    return P;
}

}  // namespace

class TAttackCommandsTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir;
    QString PathOf(const QString& Name) const { return Dir.filePath(Name); }
    TRun Tool(const QStringList& Arguments) { return RunTool(Dir.path(), Arguments); }
    void WritePublic(const QString& Name, const mpz_class& N, const mpz_class& E) {
        WriteAll(PathOf(Name), KeyFileBytes(TKeyFileKind::Public,
                                            {FromMpz(N).ToString16(), FromMpz(E).ToString16()}));
    }
    // A public key of P and Q with E = 65537 (or the next odd value that
    // has an inverse).
    void WritePublicOf(const QString& Name, const mpz_class& P, const mpz_class& Q) {
        mpz_class L;
        mpz_lcm(L.get_mpz_t(), mpz_class(P - 1).get_mpz_t(), mpz_class(Q - 1).get_mpz_t());
        mpz_class E = 65537;
        while (gcd(E, L) != 1) E += 2;
        WritePublic(Name, P * Q, E);
    }

private slots:
    void initTestCase() { QVERIFY(Dir.isValid()); }

    // The program's own 128-bit key set and file encryption, then the attack
    // on the public key alone: the file comes back byte for byte, and the printed
    // numbers are the key set's.
    void breaksOwnKeyAndDecryptsTheFile() {
        QCOMPARE(Tool({"keygen", "--bits", "64", "--out", "both.txt", "--public-out", "pub.txt"})
                     .ExitCode,
                 0);
        WriteAll(PathOf("plain.bin"), QByteArray("attack at dawn\x00\xff", 16).repeated(500));
        QCOMPARE(
            Tool({"encrypt", "--key", "pub.txt", "--in", "plain.bin", "--out", "c.bin"}).ExitCode,
            0);
        const TRun Run =
            Tool({"attack", "pub.txt", "--cipher", "c.bin", "--out", "back.bin", "--json"});
        QCOMPARE(Run.ExitCode, 0);
        QCOMPARE(ReadAll(PathOf("back.bin")), ReadAll(PathOf("plain.bin")));
        const QJsonObject J = Run.Json();
        QCOMPARE(J["unbroken"].toArray().size(), 0);
        QCOMPARE(J["broken"].toArray().size(), 1);
        const QJsonObject Broken = J["broken"].toArray()[0].toObject();
        QCOMPARE(Broken["key"].toString(), QStringLiteral("pub.txt"));
        QVERIFY(!Broken["method"].toString().isEmpty());
        const TRun Inspect = Tool({"inspect", "both.txt", "--json"});
        const QJsonObject Own = Inspect.Json();
        QCOMPARE(Mpz(Broken["p"]) * Mpz(Broken["q"]), Mpz(Own["n"]));
        QCOMPARE(Mpz(Broken["d"]), Mpz(Own["d"]));
    }

    // Each row: the key files made for one attack, the time limit, and the
    // expected methods (an empty one for a key that stays whole) and exit
    // status.
    void attacksOnKeyFiles_data() {
        QTest::addColumn<QStringList>("Files");
        QTest::addColumn<QString>("Limit");
        QTest::addColumn<QStringList>("Methods");
        QTest::addColumn<int>("Exit");
        QTest::newRow("shared prime, and one unrelated")
            << QStringList{"s1.txt", "s2.txt", "u.txt"} << "0"
            << QStringList{"shared-prime", "shared-prime", ""} << 1;
        QTest::newRow("small D") << QStringList{"w.txt"} << "0" << QStringList{"wiener"} << 0;
        QTest::newRow("close primes") << QStringList{"f.txt"} << "60" << QStringList{"fermat"} << 0;
    }
    void attacksOnKeyFiles() {
        QFETCH(QStringList, Files);
        QFETCH(QString, Limit);
        QFETCH(QStringList, Methods);
        QFETCH(int, Exit);
        std::mt19937_64 Rng(1901);
        const auto Prime = [&] { return NextPrime(RandomMpz(Rng, 128)); };
        const mpz_class Shared = Prime(), A = Prime();
        WritePublicOf("s1.txt", Shared, Prime());
        WritePublicOf("s2.txt", Prime(), Shared);
        WritePublicOf("u.txt", Prime(), Prime());
        WritePublicOf("f.txt", A, NextPrime(A + (mpz_class(1) << 32)));
        // D of 100 bits for a 512-bit N.
        const TTestKey Big = MakeTestKey(Rng, 512);
        mpz_class L, E, D = RandomMpz(Rng, 100) | 1;
        mpz_lcm(L.get_mpz_t(), mpz_class(Big.P1 - 1).get_mpz_t(),
                mpz_class(Big.P2 - 1).get_mpz_t());
        while (gcd(D, L) != 1) D += 2;
        mpz_invert(E.get_mpz_t(), D.get_mpz_t(), L.get_mpz_t());
        WritePublic("w.txt", Big.N, E);

        const TRun Run =
            Tool(QStringList{"attack"} + Files + QStringList{"--time-limit", Limit, "--json"});
        QCOMPARE(Run.ExitCode, Exit);
        const QJsonObject J = Run.Json();
        QStringList Found, Whole;
        for (const QJsonValue& B : J["broken"].toArray()) {
            const QJsonObject Key = B.toObject();
            QCOMPARE(Key["factors"].toArray().size(), 2);
            Found << Key["key"].toString() + ":" + Key["method"].toString();
        }
        for (const QJsonValue& U : J["unbroken"].toArray()) Whole << U.toString();
        QStringList ExpectedFound, ExpectedWhole;
        for (int i = 0; i < Files.size(); ++i) {
            if (Methods[i].isEmpty())
                ExpectedWhole << Files[i];
            else
                ExpectedFound << Files[i] + ":" + Methods[i];
        }
        QCOMPARE(Found, ExpectedFound);
        QCOMPARE(Whole, ExpectedWhole);
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<int>("Exit");
        QTest::newRow("no key file") << QStringList{"attack"} << 2;
        QTest::newRow("cipher without out") << QStringList{"attack", "k.txt", "--cipher", "c"} << 2;
        QTest::newRow("time limit no number")
            << QStringList{"attack", "k.txt", "--time-limit", "x"} << 2;
        QTest::newRow("negative time limit")
            << QStringList{"attack", "k.txt", "--time-limit", "-1"} << 2;
        QTest::newRow("missing key file") << QStringList{"attack", "missing.txt"} << 1;
        QTest::newRow("private key only") << QStringList{"attack", "private.txt"} << 1;
    }
    void refusals() {
        QFETCH(QStringList, Arguments);
        QFETCH(int, Exit);
        WriteAll(PathOf("private.txt"), KeyFileBytes(TKeyFileKind::Private, {"8F", "0B"}));
        const TRun Run = Tool(Arguments);
        QCOMPARE(Run.ExitCode, Exit);
        QVERIFY(!Run.Err.isEmpty());
        QVERIFY(Run.Out.isEmpty());
    }

    // SIGINT at the start of Wiener's attack: status 130, nothing written.
    void interruptedAttackWritesNothing() {
        std::mt19937_64 Rng(1902);
        const TTestKey Key = MakeTestKey(Rng, 256);
        WritePublic("i.txt", Key.N, Key.E);
        WriteAll(PathOf("ci.bin"), QByteArray(100, 'x'));
        const TRun Run = Tool({"attack", "i.txt", "--cipher", "ci.bin", "--out", "oi.bin",
                               "--interrupt-at-stage", "wiener"});
        QCOMPARE(Run.ExitCode, 130);
        QVERIFY(Run.Err.contains("cancelled"));
        QVERIFY(!QFile::exists(PathOf("oi.bin")));
    }
};

QTEST_GUILESS_MAIN(TAttackCommandsTest)
#include "AttackCommandsTest.moc"
