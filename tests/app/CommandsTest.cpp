// The commands of the real executable, run without a display: each main
// path against an independent oracle (GMP for the numbers, openssl for the
// standard formats, the work layer's file task for the file format), the
// refusals with their exit statuses, and a file job cancelled by SIGINT at a
// known block through the hidden seam option.
#include <gmpxx.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <random>

#include "EncodingTasks.h"
#include "FileTask.h"
#include "GmpOracle.h"
#include "KeyFiles.h"
#include "KeyImport.h"
#include "OpenSslPeer.h"
#include "TaskControl.h"
#include "TestFiles.h"
#include "TestKeys.h"
#include "ToolRun.h"

namespace {

QString Dec(const mpz_class& V) { return QString::fromStdString(V.get_str(10)); }
mpz_class Mpz(const QJsonValue& V) { return mpz_class(V.toString().toStdString(), 10); }

}  // namespace

class TCommandsTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir;
    TTestKey Key;
    QString PathOf(const QString& Name) const { return Dir.filePath(Name); }
    TRun Tool(const QStringList& Arguments, const QString& Locale = QStringLiteral("C")) {
        return RunTool(Dir.path(), Arguments, Locale);
    }
    // The key files of the fixture key in the program's three text formats.
    void WriteKeyFiles() {
        const std::string N = Key.LongN().ToString16(), E = Key.LongE().ToString16(),
                          D = Key.LongD().ToString16();
        WriteAll(PathOf("both.txt"), KeyFileBytes(TKeyFileKind::Both, {N, E, D}));
        WriteAll(PathOf("pub.txt"), KeyFileBytes(TKeyFileKind::Public, {N, E}));
        WriteAll(PathOf("priv.txt"), KeyFileBytes(TKeyFileKind::Private, {N, D}));
    }

private slots:
    void initTestCase() {
        QVERIFY(Dir.isValid());
        std::mt19937_64 Rng(1717);
        Key = MakeTestKey(Rng, 512);
        WriteKeyFiles();
        WriteAll(PathOf("source.bin"), QByteArray("The quick brown fox\x00\xff", 21).repeated(999));
        QVERIFY(QDir(Dir.path()).mkdir("folder"));
    }

    // keygen: the numbers it prints belong together (GMP), the both-keys
    // file holds them, the public file's format follows its name.
    void keygenMakesWhatItPrints() {
        const TRun Run = Tool({"keygen", "--bits", "96,112", "--out", "gen.txt", "--public-out",
                               "gen.pem", "--json"});
        QCOMPARE(Run.ExitCode, 0);
        const QJsonObject J = Run.Json();
        const mpz_class N = Mpz(J["n"]), E = Mpz(J["e"]), D = Mpz(J["d"]), P = Mpz(J["p"]),
                        Q = Mpz(J["q"]);
        QCOMPARE(N, P * Q);
        // The prime search gives Bits - 1 or Bits bits.
        const size_t BitsP = mpz_sizeinbase(P.get_mpz_t(), 2),
                     BitsQ = mpz_sizeinbase(Q.get_mpz_t(), 2);
        QVERIFY(BitsP == 95 || BitsP == 96);
        QVERIFY(BitsQ == 111 || BitsQ == 112);
        QVERIFY(mpz_probab_prime_p(P.get_mpz_t(), 30) && mpz_probab_prime_p(Q.get_mpz_t(), 30));
        QCOMPARE(J["bits"].toInt(), int(mpz_sizeinbase(N.get_mpz_t(), 2)));
        mpz_class L;
        mpz_lcm(L.get_mpz_t(), mpz_class(P - 1).get_mpz_t(), mpz_class(Q - 1).get_mpz_t());
        QCOMPARE(mpz_class((E * D) % L), mpz_class(1));
        const auto Both = LoadKey(PathOf("gen.txt"), TKeyFileKind::Both, {});
        QVERIFY(Both.has_value());
        QCOMPARE(ToMpz(Both->N), N);
        QCOMPARE(ToMpz(*Both->E), E);
        QCOMPARE(ToMpz(*Both->D), D);
        const auto Numbers =
            PeerNumbers(OpenSsl({"rsa", "-pubin", "-in", PathOf("gen.pem"), "-text", "-noout"}));
        QCOMPARE(ToMpz(Numbers.at("Modulus")), N);
    }

    // keygen --e: E as given, D its inverse modulo lambda(N); the key
    // converted to PEM passes openssl's check.
    void keygenWithExponentPassesOpenSslCheck() {
        TRun Run = Tool({"keygen", "--bits", "256", "--e", "65537", "--out", "e.txt", "--json"});
        QCOMPARE(Run.ExitCode, 0);
        const QJsonObject J = Run.Json();
        QCOMPARE(J["e"].toString(), QStringLiteral("65537"));
        const mpz_class P = Mpz(J["p"]), Q = Mpz(J["q"]);
        mpz_class L, Inverse;
        mpz_lcm(L.get_mpz_t(), mpz_class(P - 1).get_mpz_t(), mpz_class(Q - 1).get_mpz_t());
        QVERIFY(mpz_invert(Inverse.get_mpz_t(), mpz_class(65537).get_mpz_t(), L.get_mpz_t()));
        QCOMPARE(Mpz(J["d"]), Inverse);
        QCOMPARE(Tool({"convert", "e.txt", "e.pem"}).ExitCode, 0);
        QVERIFY(
            OpenSsl({"rsa", "-check", "-noout", "-in", PathOf("e.pem")}).contains("RSA key ok"));
    }

    // inspect: every number GMP derives from the fixture key; primes
    // recovered from N, E and D; a public key shows what it has only.
    void inspectPrintsEveryNumber() {
        const TRun Run = Tool({"inspect", "both.txt", "--json"});
        QCOMPARE(Run.ExitCode, 0);
        const QJsonObject J = Run.Json();
        mpz_class P = Key.P1, Q = Key.P2;
        if (Mpz(J["p"]) != P) std::swap(P, Q);
        const mpz_class Phi = (P - 1) * (Q - 1);
        mpz_class L, QInv;
        mpz_lcm(L.get_mpz_t(), mpz_class(P - 1).get_mpz_t(), mpz_class(Q - 1).get_mpz_t());
        mpz_invert(QInv.get_mpz_t(), Q.get_mpz_t(), P.get_mpz_t());
        const std::pair<const char*, mpz_class> Expected[] = {{"n", Key.N},
                                                              {"e", Key.E},
                                                              {"d", Key.D},
                                                              {"p", P},
                                                              {"q", Q},
                                                              {"phi", Phi},
                                                              {"lambda", L},
                                                              {"dp", Key.D % (P - 1)},
                                                              {"dq", Key.D % (Q - 1)},
                                                              {"qinv", QInv}};
        for (const auto& [Name, Value] : Expected) QCOMPARE(J[Name].toString(), Dec(Value));
        QCOMPARE(J["bits"].toInt(), 512);
        QCOMPARE(J["check"].toString(), QStringLiteral("ok"));

        const QJsonObject Public = Tool({"inspect", "pub.txt", "--json"}).Json();
        QCOMPARE(Public.keys(), (QStringList{"bits", "e", "n"}));
        const TRun Text = Tool({"inspect", "pub.txt"});
        QCOMPARE(Text.ExitCode, 0);
        QVERIFY(Text.Out.contains("N (512 bits): " + Dec(Key.N).toLatin1()));
    }

    // convert: each format OUT's name asks for, read back by openssl.
    void convertWritesTheFormatOfTheName_data() {
        QTest::addColumn<QString>("In");
        QTest::addColumn<QString>("Out");
        QTest::addColumn<QStringList>("Peer");  // openssl arguments before -in
        QTest::newRow("both to PEM") << "both.txt"
                                     << "c.pem" << QStringList{"rsa"};
        QTest::newRow("both to DER") << "both.txt"
                                     << "c.der" << QStringList{"rsa", "-inform", "DER"};
        QTest::newRow("public to PEM") << "pub.txt"
                                       << "p.pem" << QStringList{"rsa", "-pubin"};
        QTest::newRow("public to DER") << "pub.txt"
                                       << "p.der" << QStringList{"rsa", "-pubin", "-inform", "DER"};
    }
    void convertWritesTheFormatOfTheName() {
        QFETCH(QString, In);
        QFETCH(QString, Out);
        QFETCH(QStringList, Peer);
        QCOMPARE(Tool({"convert", In, Out}).ExitCode, 0);
        const auto Numbers =
            PeerNumbers(OpenSsl(Peer + QStringList{"-in", PathOf(Out), "-text", "-noout"}));
        QCOMPARE(ToMpz(Numbers.at(Numbers.count("modulus") ? "modulus" : "Modulus")), Key.N);
    }

    // convert to JWK and back to the text format gives the same numbers.
    void convertRoundTripsThroughJwk() {
        QCOMPARE(Tool({"convert", "both.txt", "c.jwk"}).ExitCode, 0);
        QCOMPARE(Tool({"convert", "c.jwk", "back.txt"}).ExitCode, 0);
        const auto Back = LoadKey(PathOf("back.txt"), TKeyFileKind::Both, {});
        QVERIFY(Back.has_value());
        QCOMPARE(ToMpz(Back->N), Key.N);
        QCOMPARE(ToMpz(*Back->D), Key.D);
    }

    // encrypt and decrypt of one value: GMP's powers, in decimal and
    // hexadecimal input, and a text there and back.
    void valuesAreTheKeysPowers() {
        const mpz_class M("123456789012345678901234567890");
        mpz_class C;
        mpz_powm(C.get_mpz_t(), M.get_mpz_t(), Key.E.get_mpz_t(), Key.N.get_mpz_t());
        TRun Run = Tool({"encrypt", "--key", "pub.txt", "--number", Dec(M), "--json"});
        QCOMPARE(Run.ExitCode, 0);
        QCOMPARE(Run.Json(), (QJsonObject{{"c", Dec(C)}}));
        Run = Tool({"encrypt", "--key", "both.txt", "--number",
                    "0x" + QString::fromStdString(M.get_str(16))});
        QCOMPARE(Run.Out, Dec(C).toLatin1() + "\n");
        Run = Tool({"decrypt", "--key", "priv.txt", "--number", Dec(C), "--json"});
        QCOMPARE(Run.ExitCode, 0);
        QCOMPARE(Run.Json(), (QJsonObject{{"m", Dec(M)}}));

        Run = Tool({"encrypt", "--key", "pub.txt", "--text", QStringLiteral("Grüße, 世界")});
        QCOMPARE(Run.ExitCode, 0);
        Run = Tool({"decrypt", "--key", "both.txt", "--number",
                    QString::fromLatin1(Run.Out.trimmed()), "--as-text", "--json"});
        QCOMPARE(Run.Json()["text"].toString(), QStringLiteral("Grüße, 世界"));
    }

    // encrypt --in/--out writes the bytes of the window's file task, and
    // decrypt gives the source back.
    void fileJobWritesTheFileTasksBytes() {
        TTaskControl Control;
        TLongInteger M;
        const TLongInteger N = Key.LongN(), E = Key.LongE(), D = Key.LongD(), Zero;
        const TEncodingOutcome Oracle =
            RunFileRequest({PathOf("source.bin"), PathOf("oracle.bin"), "error"}, true, M,
                           TEncodingKeys{Zero, Zero, E, D, N}, Control);
        QVERIFY(Oracle.FileDone.has_value());

        TRun Run = Tool(
            {"encrypt", "--key", "pub.txt", "--in", "source.bin", "--out", "cipher.bin", "--json"});
        QCOMPARE(Run.ExitCode, 0);
        QVERIFY(Run.Err.isEmpty());  // no progress line: standard error is no terminal
        QCOMPARE(ReadAll(PathOf("cipher.bin")), ReadAll(PathOf("oracle.bin")));
        QCOMPARE(Run.Json()["bytes_in"].toInteger(), QFileInfo(PathOf("source.bin")).size());
        QCOMPARE(Run.Json()["bytes_out"].toInteger(), QFileInfo(PathOf("cipher.bin")).size());
        QVERIFY(Run.Json()["seconds"].isDouble());
        QCOMPARE(Tool({"decrypt", "--key", "priv.txt", "--in", "cipher.bin", "--out", "plain.bin"})
                     .ExitCode,
                 0);
        QCOMPARE(ReadAll(PathOf("plain.bin")), ReadAll(PathOf("source.bin")));
    }

    // On a terminal (script(1) gives the job one) a file job reports its
    // progress on standard error, ending at 100%; without one, nothing
    // (fileJobWritesTheFileTasksBytes).
    void progressLineOnATerminal() {
        if (!HavePeer("script")) QSKIP("script(1) is not installed");
        QProcess Terminal;
        QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
        for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG"})
            Environment.remove(QLatin1String(Name));
        Environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        Terminal.setProcessEnvironment(Environment);
        Terminal.setWorkingDirectory(Dir.path());
        Terminal.start(QStringLiteral("script"),
                       {"-qec",
                        QStringLiteral("'%1' encrypt --key pub.txt --in source.bin --out tty.bin")
                            .arg(QStringLiteral(APP_EXECUTABLE)),
                        "/dev/null"});
        QVERIFY(Terminal.waitForFinished(120000));
        QCOMPARE(Terminal.exitCode(), 0);
        const QByteArray Shown = Terminal.readAllStandardOutput();
        QVERIFY2(Shown.contains("100% done"), Shown.constData());
        QCOMPARE(ReadAll(PathOf("tty.bin")), ReadAll(PathOf("cipher.bin")));
    }

    // SIGINT or SIGTERM after the first piece was written (the seam raises
    // it at a known block): exit status 130 or 143, the destination as it
    // was, no temporary file beside it.
    void interruptedFileJobLeavesNothing_data() {
        QTest::addColumn<bool>("Existing");
        QTest::addColumn<QString>("Signal");
        QTest::addColumn<int>("ExitCode");
        QTest::newRow("SIGINT, new destination") << false << "INT" << 130;
        QTest::newRow("SIGINT, existing destination") << true << "INT" << 130;
        QTest::newRow("SIGTERM, existing destination") << true << "TERM" << 143;
    }
    void interruptedFileJobLeavesNothing() {
        QFETCH(bool, Existing);
        QFETCH(QString, Signal);
        QFETCH(int, ExitCode);
        QTemporaryDir Job;
        // Three pieces of blocks; the cancel comes after the first piece.
        const size_t InBlock = size_t(PlainBlockSize(512));
        const size_t Blocks = PieceBlockCount(InBlock);
        WriteAll(Job.filePath("big.bin"), QByteArray(qsizetype(3 * Blocks * InBlock), 'x'));
        QFile::copy(PathOf("pub.txt"), Job.filePath("pub.txt"));
        if (Existing) WriteAll(Job.filePath("out.bin"), "old content");
        const TRun Run =
            RunTool(Job.path(), {"encrypt", "--key", "pub.txt", "--in", "big.bin", "--out",
                                 "out.bin", "--interrupt-after-blocks", QString::number(Blocks + 1),
                                 "--interrupt-signal", Signal});
        QCOMPARE(Run.ExitCode, ExitCode);
        QVERIFY2(Run.Err.contains("Cancelled"), Run.Err.constData());
        QStringList Expected{"big.bin", "pub.txt"};
        if (Existing) Expected.insert(1, "out.bin");
        QCOMPARE(QDir(Job.path())
                     .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 Expected);
        if (Existing) QCOMPARE(ReadAll(Job.filePath("out.bin")), QByteArray("old content"));
    }

    // Every refusal: the exit status and the reason on standard error, and
    // nothing on standard output.
    void refusals_data() {
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<int>("ExitCode");
        QTest::addColumn<QString>("Error");  // a part of standard error
        const QString NAndOne = Dec(Key.N);
        // Usage errors.
        QTest::newRow("no key") << QStringList{"encrypt", "--number", "5"} << 2 << "--key";
        QTest::newRow("two inputs")
            << QStringList{"encrypt", "--key", "pub.txt", "--number", "5", "--text", "a"} << 2
            << "one of";
        QTest::newRow("--in without --out")
            << QStringList{"encrypt", "--key", "pub.txt", "--in", "source.bin"} << 2 << "--out";
        QTest::newRow("unknown option")
            << QStringList{"inspect", "--frob", "both.txt"} << 2 << "Unknown option 'frob'";
        QTest::newRow("no key file") << QStringList{"inspect"} << 2 << "Missing argument";
        QTest::newRow("letters") << QStringList{"encrypt", "--key", "pub.txt", "--number", "12a"}
                                 << 2 << "'12a' is no number";
        QTest::newRow("negative") << QStringList{"encrypt", "--key", "pub.txt", "--number", "-5"}
                                  << 2 << "no number";
        QTest::newRow("bare 0x") << QStringList{"decrypt", "--key", "priv.txt", "--number", "0x"}
                                 << 2 << "no number";
        QTest::newRow("bits too small")
            << QStringList{"keygen", "--bits", "8", "--out", "x.txt"} << 2 << "from 16 to 1024";
        QTest::newRow("even e") << QStringList{"keygen", "--bits", "64",   "--e",
                                               "4",      "--out",  "x.txt"}
                                << 2 << "--e must be odd";
        QTest::newRow("keygen without --out")
            << QStringList{"keygen", "--bits", "64"} << 2 << "--out";
        // Failed jobs.
        QTest::newRow("missing key")
            << QStringList{"encrypt", "--key", "nosuch.txt", "--number", "5"} << 1 << "nosuch.txt";
        QTest::newRow("public key to decrypt")
            << QStringList{"decrypt", "--key", "pub.txt", "--number", "5"} << 1
            << "it is a \"Vantorel RSA Public Key\" file";
        QTest::newRow("private key to encrypt")
            << QStringList{"encrypt", "--key", "priv.txt", "--number", "5"} << 1
            << "Vantorel RSA Private Key";
        QTest::newRow("no key at all")
            << QStringList{"inspect", "source.bin"} << 1 << "Cannot load \"source.bin\"";
        QTest::newRow("key is a folder") << QStringList{"inspect", "folder"} << 1 << "folder";
        QTest::newRow("value not below N")
            << QStringList{"encrypt", "--key", "pub.txt", "--number", NAndOne} << 1 << "pub.txt";
        QTest::newRow("source missing")
            << QStringList{"encrypt", "--key", "pub.txt", "--in", "nosuch.bin", "--out", "o.bin"}
            << 1 << "nosuch.bin";
        QTest::newRow("source is a device")
            << QStringList{"encrypt", "--key", "pub.txt", "--in", "/dev/zero", "--out", "o.bin"}
            << 1 << "Not a regular file";
        QTest::newRow("source is a folder")
            << QStringList{"encrypt", "--key", "pub.txt", "--in", "folder", "--out", "o.bin"} << 1
            << "Not a regular file";
        QTest::newRow("destination in a missing folder")
            << QStringList{"encrypt",    "--key", "pub.txt",     "--in",
                           "source.bin", "--out", "nosuch/o.bin"}
            << 1 << "nosuch/o.bin";
        QTest::newRow("PEM from a private key file")
            << QStringList{"convert", "priv.txt", "o.pem"} << 1 << "Cannot save \"o.pem\"";
        QTest::newRow("decrypt a file of another key")
            << QStringList{"decrypt", "--key", "priv.txt", "--in", "source.bin", "--out", "o.bin"}
            << 1 << "source.bin";
    }
    void refusals() {
        QFETCH(QStringList, Arguments);
        QFETCH(int, ExitCode);
        QFETCH(QString, Error);
        const TRun Run = Tool(Arguments);
        QCOMPARE(Run.ExitCode, ExitCode);
        QVERIFY2(QString::fromLocal8Bit(Run.Err).contains(Error), Run.Err.constData());
        QCOMPARE(Run.Out, QByteArray());
        QVERIFY(!QFile::exists(PathOf("o.pem")) && !QFile::exists(PathOf("o.bin")));
    }

    // An encrypted key: its passphrase from a file; a wrong one, or none
    // without a terminal, is refused.
    void passphraseComesFromAFile() {
        if (!HavePeer("openssl")) QSKIP("openssl is not installed");
        QVERIFY(!OpenSsl({"pkcs8", "-topk8", "-v2", "aes-128-cbc", "-passout", "pass:sesame", "-in",
                          PathOf("c.pem"), "-out", PathOf("locked.pem")})
                     .isNull());
        WriteAll(PathOf("right.txt"), "sesame\n");
        WriteAll(PathOf("wrong.txt"), "open\n");
        TRun Run = Tool({"inspect", "locked.pem", "--passphrase-file", "right.txt", "--json"});
        QCOMPARE(Run.ExitCode, 0);
        QCOMPARE(Run.Json()["d"].toString(), Dec(Key.D));
        Run = Tool({"inspect", "locked.pem", "--passphrase-file", "wrong.txt"});
        QCOMPARE(Run.ExitCode, 1);
        QVERIFY2(Run.Err.contains("passphrase"), Run.Err.constData());
        Run = Tool({"inspect", "locked.pem"});
        QCOMPARE(Run.ExitCode, 1);
        QVERIFY2(Run.Err.contains("no passphrase"), Run.Err.constData());
    }

    // Errors speak the system language where the table has the text.
    void errorsInTheSystemLanguage() {
        const TRun Run = Tool({"inspect", "source.bin"}, QStringLiteral("zh_TW.UTF-8"));
        QCOMPARE(Run.ExitCode, 1);
        QVERIFY2(QString::fromUtf8(Run.Err).contains(QStringLiteral("無法載入「source.bin」")),
                 Run.Err.constData());
        // A system's reason stays as the system gives it, led by a sentence
        // of the table, on the same line.
        const TRun Missing = Tool({"inspect", "nosuch.txt"}, QStringLiteral("zh_TW.UTF-8"));
        QCOMPARE(Missing.ExitCode, 1);
        const QString Line = QString::fromUtf8(Missing.Err).trimmed();
        QVERIFY2(Line.contains(QStringLiteral("無法讀取文件。 Cannot open file")) &&
                     !Line.contains(QLatin1Char('\n')),
                 Missing.Err.constData());
    }

    // --help lists the commands; COMMAND --help describes one.
    void help() {
        const TRun Program = Tool({"--help"});
        QCOMPARE(Program.ExitCode, 0);
        for (const char* Command : {"keygen", "inspect", "convert", "encrypt", "decrypt"})
            QVERIFY2(Program.Out.contains(QByteArray("\n  ") + Command), Command);
        const TRun One = Tool({"encrypt", "--help"});
        QCOMPARE(One.ExitCode, 0);
        QVERIFY(One.Out.startsWith("Usage: vantorel-rsa-tool encrypt [options]"));
        QVERIFY(One.Out.contains("--number") && One.Out.contains("--passphrase-file"));
        QVERIFY(!One.Out.contains("interrupt"));
    }
};

QTEST_GUILESS_MAIN(TCommandsTest)
#include "CommandsTest.moc"
