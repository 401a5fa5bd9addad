// The workbench's commands in the real executable: derive against the
// textbook answers and GMP, each kind of refusal with its exit status, the
// saved key read back by the program and by openssl; steps against the rows
// worked by hand and against GMP for a random key.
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
#include "KeyImport.h"
#include "OpenSslPeer.h"
#include "TestFiles.h"
#include "TestKeys.h"
#include "ToolRun.h"

namespace {

QString Dec(const mpz_class& V) { return QString::fromStdString(V.get_str(10)); }
mpz_class Mpz(const QJsonValue& V) { return mpz_class(V.toString().toStdString(), 10); }

}  // namespace

class TWorkbenchCommandsTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir;
    QString PathOf(const QString& Name) const { return Dir.filePath(Name); }
    TRun Tool(const QStringList& Arguments, const QString& Locale = QStringLiteral("C")) {
        return RunTool(Dir.path(), Arguments, Locale);
    }

private slots:
    void initTestCase() { QVERIFY(Dir.isValid()); }

    // The textbook key from each of the three entries, D by lambda and by phi.
    void deriveTextbook_data() {
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<QString>("D");
        QTest::newRow("p q e") << QStringList{"--p", "61", "--q", "53", "--e", "17"} << "413";
        QTest::newRow("hex, phi") << QStringList{"--p", "0x3D", "--q",      "0x35",
                                                 "--e", "0x11", "--modulo", "phi"}
                                  << "2753";
        QTest::newRow("n e d") << QStringList{"--n", "3233", "--e", "17", "--d", "2753"} << "413";
        QTest::newRow("n e p") << QStringList{"--n", "3233", "--e",      "17",
                                              "--p", "61",   "--modulo", "lambda"}
                               << "413";
    }
    void deriveTextbook() {
        QFETCH(QStringList, Arguments);
        QFETCH(QString, D);
        const TRun Run = Tool(QStringList{"derive", "--json"} + Arguments);
        QCOMPARE(Run.ExitCode, 0);
        const QJsonObject J = Run.Json();
        QCOMPARE(J["n"].toString(), QStringLiteral("3233"));
        QCOMPARE(QSet<QString>({J["p"].toString(), J["q"].toString()}),
                 QSet<QString>({"61", "53"}));
        QCOMPARE(J["phi"].toString(), QStringLiteral("3120"));
        QCOMPARE(J["lambda"].toString(), QStringLiteral("780"));
        QCOMPARE(J["e"].toString(), QStringLiteral("17"));
        QCOMPARE(J["d"].toString(), D);
        QCOMPARE(J["dp"].toString(), QStringLiteral("53"));
        QCOMPARE(J["dq"].toString(), QStringLiteral("49"));
        QCOMPARE(J["qinv"].toString(), QStringLiteral("38"));
        // The plain form prints the same numbers with their names.
        const TRun Plain = Tool(QStringList{"derive"} + Arguments);
        QCOMPARE(Plain.ExitCode, 0);
        QVERIFY2(Plain.Out.contains("phi(N) (12 bits): 3120\n") &&
                     Plain.Out.contains(QStringLiteral("(%1 bits): %2\n")
                                            .arg(QString::number(D.toInt(), 2).size())
                                            .arg(D)
                                            .toLatin1()),
                 Plain.Out.constData());
    }

    // A random key of GMP's making, entered as N, E and D.
    void deriveAgainstGmp() {
        std::mt19937_64 Rng(31);
        const TTestKey Key = MakeTestKey(Rng, 384);
        const TRun Run = Tool({"derive", "--json", "--n", Dec(Key.N), "--e", Dec(Key.E), "--d",
                               Dec(Key.D), "--modulo", "phi"});
        QCOMPARE(Run.ExitCode, 0);
        const QJsonObject J = Run.Json();
        QCOMPARE(Mpz(J["p"]) * Mpz(J["q"]), Key.N);
        const mpz_class Phi = (Key.P1 - 1) * (Key.P2 - 1);
        QCOMPARE(Mpz(J["phi"]), Phi);
        QCOMPARE(mpz_class(Mpz(J["d"]) * Key.E % Phi), mpz_class(1));
        QVERIFY(Mpz(J["d"]) < Phi);
    }

    // Numbers that make no key set: exit 1 with every reason on one line;
    // options used wrongly: exit 2.
    void deriveRefusals_data() {
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<int>("Exit");
        QTest::addColumn<QString>("Reason");
        QTest::newRow("not prime")
            << QStringList{"--p", "91", "--q", "53", "--e", "17"} << 1 << "91 is not prime: 7 × 13";
        QTest::newRow("E even") << QStringList{"--p", "61", "--q", "53", "--e", "16"} << 1
                                << "The next E that works is 17.";
        QTest::newRow("two reasons") << QStringList{"--p", "91", "--q", "91", "--e", "3"} << 1
                                     << "91 is not prime: 7 × 13; 91 is not prime: 7 × 13; P = Q "
                                        "= 91: the two primes must be different";
        QTest::newRow("wrong D") << QStringList{"--n", "3233", "--e", "17", "--d", "2752"} << 1
                                 << "D = 2752 does not invert E modulo λ(N) = 780";
        QTest::newRow("not dividing") << QStringList{"--n", "3233", "--e", "17", "--p", "7"} << 1
                                      << "P = 7 does not divide N = 3233: N mod P = 6";
        QTest::newRow("no e") << QStringList{"--p", "61", "--q", "53"} << 2 << "--e is missing.";
        QTest::newRow("mixed") << QStringList{"--p", "61", "--q", "53", "--d", "5", "--e", "17"}
                               << 2 << "Give --p and --q";
        QTest::newRow("modulo") << QStringList{"--p", "61", "--q",      "53",
                                               "--e", "17", "--modulo", "mu"}
                                << 2 << "--modulo takes phi or lambda";
        QTest::newRow("no number")
            << QStringList{"--p", "61", "--q", "5x3", "--e", "17"} << 2 << "--q '5x3' is no number";
    }
    void deriveRefusals() {
        QFETCH(QStringList, Arguments);
        QFETCH(int, Exit);
        QFETCH(QString, Reason);
        const TRun Run = Tool(QStringList{"derive", "--out", "refused.txt"} + Arguments);
        QCOMPARE(Run.ExitCode, Exit);
        QVERIFY2(QString::fromUtf8(Run.Err).contains(Reason), Run.Err.constData());
        QVERIFY(Run.Out.isEmpty());
        QVERIFY(!QFile::exists(PathOf("refused.txt")));
    }

    void deriveRefusalInTheSystemLanguage() {
        const TRun Run =
            Tool({"derive", "--p", "91", "--q", "53", "--e", "17"}, QStringLiteral("zh_TW.UTF-8"));
        QCOMPARE(Run.ExitCode, 1);
        QVERIFY2(QString::fromUtf8(Run.Err).contains(QStringLiteral("91 不是質數：7 × 13")),
                 Run.Err.constData());
    }

    // --out writes the key set in the format its name asks for: the program
    // reads the text form back, openssl the PEM form.
    void deriveSaves() {
        const TRun Text =
            Tool({"derive", "--p", "61", "--q", "53", "--e", "17", "--out", "textbook.txt"});
        QCOMPARE(Text.ExitCode, 0);
        const auto Loaded = LoadKey(PathOf("textbook.txt"), TKeyFileKind::Both, {});
        QVERIFY(Loaded.has_value());
        QCOMPARE(ToMpz(Loaded->N), mpz_class(3233));
        QCOMPARE(ToMpz(*Loaded->E), mpz_class(17));
        QCOMPARE(ToMpz(*Loaded->D), mpz_class(413));
        if (!HavePeer("openssl")) QSKIP("openssl is not installed");
        const TRun Pem = Tool({"derive", "--n", "3233", "--e", "17", "--d", "2753", "--modulo",
                               "phi", "--out", "textbook.pem"});
        QCOMPARE(Pem.ExitCode, 0);
        const QByteArray Peer = OpenSsl({"rsa", "-in", PathOf("textbook.pem"), "-text", "-noout"});
        QVERIFY2(Peer.contains("modulus: 3233 (0xca1)") &&
                     Peer.contains("privateExponent: 2753 (0xac1)") &&
                     Peer.contains("prime1: 61 (0x3d)"),
                 Peer.constData());
    }

    // The rows of 65^17 mod 3233 and of 2790^413 mod 3233, worked by hand,
    // with the decryption by the primes.
    void stepsTextbook() {
        QVERIFY(
            Tool({"derive", "--p", "61", "--q", "53", "--e", "17", "--out", "tb.txt"}).ExitCode ==
            0);
        const TRun Encrypt = Tool({"steps", "--key", "tb.txt", "--number", "65", "--json"});
        QCOMPARE(Encrypt.ExitCode, 0);
        const QJsonObject J = Encrypt.Json();
        QCOMPARE(J["result"].toString(), QStringLiteral("2790"));
        const QJsonArray Rows = J["rows"].toArray();
        const char* const Expected[][4] = {{"1", "1", "65", "65"},
                                           {"0", "992", "", "992"},
                                           {"0", "1232", "", "1232"},
                                           {"0", "1547", "", "1547"},
                                           {"1", "789", "2790", "2790"}};
        QCOMPARE(Rows.size(), qsizetype(std::size(Expected)));
        for (qsizetype i = 0; i < Rows.size(); ++i) {
            const QJsonObject Row = Rows[i].toObject();
            QCOMPARE(QString::number(Row["bit"].toInt()), QLatin1String(Expected[i][0]));
            QCOMPARE(Row["square"].toString(), QLatin1String(Expected[i][1]));
            QCOMPARE(Row["multiply"].isNull(), *Expected[i][2] == '\0');
            QCOMPARE(Row["multiply"].toString(), QLatin1String(Expected[i][2]));
            QCOMPARE(Row["value"].toString(), QLatin1String(Expected[i][3]));
        }
        const TRun Decrypt =
            Tool({"steps", "--key", "tb.txt", "--number", "2790", "--decrypt", "--json"});
        QCOMPARE(Decrypt.ExitCode, 0);
        const QJsonObject Back = Decrypt.Json();
        QCOMPARE(Back["result"].toString(), QStringLiteral("65"));
        QCOMPARE(Back["rows"].toArray().size(), qsizetype(9));  // 413 has 9 bits
        QCOMPARE(Back["crt"].toObject()["m"].toString(), QStringLiteral("65"));
        const TRun Plain = Tool({"steps", "--key", "tb.txt", "--number", "65"});
        QCOMPARE(Plain.ExitCode, 0);
        QVERIFY2(Plain.Out.contains("1\t789\t2790\t2790\n= 2790\n"), Plain.Out.constData());
        // A number not below N, and a private key asked for E.
        QCOMPARE(Tool({"steps", "--key", "tb.txt", "--number", "3233"}).ExitCode, 1);
        QCOMPARE(Tool({"steps", "--key", "tb.txt"}).ExitCode, 2);
    }

    // A random key: the result and the kept rows against GMP, a long private
    // exponent shown by its first and last rows.
    void stepsAgainstGmp() {
        std::mt19937_64 Rng(77);
        const TTestKey Key = MakeTestKey(Rng, 256);
        WriteAll(PathOf("r.txt"), KeyFileBytes(TKeyFileKind::Both,
                                               {Key.LongN().ToString16(), Key.LongE().ToString16(),
                                                Key.LongD().ToString16()}));
        const mpz_class M = RandomMpz(Rng, 200);
        mpz_class C;
        mpz_powm(C.get_mpz_t(), M.get_mpz_t(), Key.E.get_mpz_t(), Key.N.get_mpz_t());
        const TRun Encrypt = Tool({"steps", "--key", "r.txt", "--number", Dec(M), "--json"});
        QCOMPARE(Encrypt.ExitCode, 0);
        QCOMPARE(Mpz(Encrypt.Json()["result"]), C);
        const TRun Decrypt =
            Tool({"steps", "--key", "r.txt", "--number", Dec(C), "--decrypt", "--json"});
        QCOMPARE(Decrypt.ExitCode, 0);
        const QJsonObject J = Decrypt.Json();
        QCOMPARE(Mpz(J["result"]), M);
        QCOMPARE(Mpz(J["crt"].toObject()["m"]), M);
        const int Bits = int(mpz_sizeinbase(Key.D.get_mpz_t(), 2));
        const QJsonArray Rows = J["rows"].toArray();
        QCOMPARE(Rows.size(), qsizetype(8));
        QCOMPARE(J["rows_left_out"].toInt(), Bits - 8);
        QCOMPARE(J["squares"].toInt(), Bits);
        QCOMPARE(J["multiplies"].toInt(), int(mpz_popcount(Key.D.get_mpz_t())));
        // The fifth row is the fourth from the end: C to the top of D but
        // its last three bits.
        mpz_class Partial;
        mpz_powm(Partial.get_mpz_t(), C.get_mpz_t(), mpz_class(Key.D >> 3).get_mpz_t(),
                 Key.N.get_mpz_t());
        QCOMPARE(Mpz(Rows[4].toObject()["value"]), Partial);
        QCOMPARE(Mpz(Rows[7].toObject()["value"]), M);
    }
};

QTEST_GUILESS_MAIN(TWorkbenchCommandsTest)
#include "WorkbenchCommandsTest.moc"
