// sign, verify and the padded encrypt and decrypt of the real executable,
// against the openssl command both ways: signatures each side makes verify
// on the other, ciphers each side makes decrypt on the other, and the
// refusals with their exit statuses, reasons and untouched files.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "OpenSslPeer.h"
#include "TestFiles.h"
#include "ToolRun.h"

namespace {

// The openssl options of a PSS signature with a salt length.
QStringList PssOptions(const char* Flag, const QString& Salt) {
    return {QLatin1String(Flag), QStringLiteral("rsa_padding_mode:pss"), QLatin1String(Flag),
            QStringLiteral("rsa_pss_saltlen:") + Salt};
}

}  // namespace

class TSchemeCommandsTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir;
    QString PathOf(const QString& Name) const { return Dir.filePath(Name); }
    TRun Tool(const QStringList& Arguments, const QString& Locale = QStringLiteral("C")) {
        return RunTool(Dir.path(), Arguments, Locale);
    }
    // openssl run in the test's folder; true when it succeeded.
    bool Peer(QStringList Arguments) {
        for (QString& Argument : Arguments)
            if (Argument.startsWith(QLatin1String("@"))) Argument = PathOf(Argument.mid(1));
        return !OpenSsl(Arguments).isNull();
    }

private slots:
    // A key of 1,536 bits: room for PSS with SHA-512 and a salt of 64 bytes.
    void initTestCase() {
        QVERIFY(Dir.isValid());
        if (!HavePeer("openssl")) QSKIP("openssl is not installed");
        QVERIFY(Peer({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:1536", "-out",
                      "@key.pem"}));
        QVERIFY(Peer({"pkey", "-in", "@key.pem", "-pubout", "-out", "@pub.pem"}));
        WriteAll(PathOf("msg"), QByteArray("A file to sign.\n\x00\x01\xff", 19).repeated(100));
        // A valid signature of msg, and an OAEP cipher of a short message.
        QCOMPARE(Tool({"sign", "--key", "key.pem", "--in", "msg", "--out", "good"}).ExitCode, 0);
        WriteAll(PathOf("short"), QByteArray("short"));
        QCOMPARE(Tool({"encrypt", "--key", "pub.pem", "--in", "short", "--out", "cipher",
                       "--padding", "oaep"})
                     .ExitCode,
                 0);
    }

    void signaturesVerifyInOpenSsl_data() {
        QTest::addColumn<QString>("Scheme");
        QTest::addColumn<QString>("Hash");
        QTest::addColumn<QString>("Salt");  // empty: the default, the hash's length
        QTest::addColumn<int>("SaltUsed");
        for (const auto& [Hash, Length] :
             {std::pair<const char*, int>{"sha256", 32}, {"sha384", 48}, {"sha512", 64}}) {
            QTest::addRow("pkcs1 %s", Hash) << "pkcs1" << Hash << QString() << 0;
            QTest::addRow("pss %s", Hash) << "pss" << Hash << QString() << Length;
        }
        QTest::newRow("pss sha256 no salt") << "pss"
                                            << "sha256"
                                            << "0" << 0;
        QTest::newRow("pss sha256 salt 100") << "pss"
                                             << "sha256"
                                             << "100" << 100;
    }
    void signaturesVerifyInOpenSsl() {
        QFETCH(QString, Scheme);
        QFETCH(QString, Hash);
        QFETCH(QString, Salt);
        QFETCH(int, SaltUsed);
        QStringList Arguments = {"sign", "--key",    "key.pem", "--in",   "msg", "--out",
                                 "sig",  "--scheme", Scheme,    "--hash", Hash,  "--json"};
        if (!Salt.isEmpty()) Arguments << "--salt-length" << Salt;
        const TRun Run = Tool(Arguments);
        QCOMPARE(Run.ExitCode, 0);
        QCOMPARE(Run.Json()["scheme"].toString(), Scheme);
        QCOMPARE(Run.Json()["bytes"].toInt(), 192);
        QCOMPARE(QFileInfo(PathOf("sig")).size(), qint64{192});
        QStringList Check = {"dgst", "-" + Hash, "-verify", "@pub.pem", "-signature", "@sig"};
        if (Scheme == QLatin1String("pss")) {
            QCOMPARE(Run.Json()["salt_length"].toInt(), SaltUsed);
            Check << PssOptions("-sigopt", QString::number(SaltUsed));
        }
        QVERIFY(Peer(Check << "@msg"));
        // And back through verify, with the salt length given and with any.
        QStringList Verify = {"verify", "--key",    "pub.pem", "--in",   "msg", "--signature",
                              "sig",    "--scheme", Scheme,    "--hash", Hash};
        QCOMPARE(Tool(Verify).ExitCode, 0);
        if (Scheme == QLatin1String("pss"))
            QCOMPARE(Tool(Verify << "--salt-length" << QString::number(SaltUsed)).ExitCode, 0);
    }

    void openSslSignaturesVerifyHere_data() {
        QTest::addColumn<QString>("Scheme");
        QTest::addColumn<QString>("Hash");
        QTest::addColumn<QStringList>("SignOptions");
        for (const char* Hash : {"sha1", "sha256", "sha384", "sha512"})
            QTest::addRow("pkcs1 %s", Hash) << "pkcs1" << Hash << QStringList();
        for (const char* Salt : {"digest", "max", "0"})
            QTest::addRow("pss sha384 salt %s", Salt)
                << "pss"
                << "sha384" << PssOptions("-sigopt", QLatin1String(Salt));
    }
    void openSslSignaturesVerifyHere() {
        QFETCH(QString, Scheme);
        QFETCH(QString, Hash);
        QFETCH(QStringList, SignOptions);
        QVERIFY(Peer(QStringList{"dgst", "-" + Hash, "-sign", "@key.pem", "-out", "@theirs"} +
                     SignOptions + QStringList{"@msg"}));
        const QStringList Verify = {"verify",   "--key", "pub.pem", "--signature", "theirs",
                                    "--scheme", Scheme,  "--hash",  Hash,          "--json"};
        TRun Run = Tool(Verify + QStringList{"--in", "msg"});
        QCOMPARE(Run.ExitCode, 0);
        QCOMPARE(Run.Json()["valid"].toBool(), true);
        // Another message: invalid, exit status 1, the reason in JSON.
        WriteAll(PathOf("other"), ReadAll(PathOf("msg")) + "!");
        Run = Tool(Verify + QStringList{"--in", "other"});
        QCOMPARE(Run.ExitCode, 1);
        QCOMPARE(Run.Json()["valid"].toBool(), false);
        QCOMPARE(Run.Json()["reason"].toString(), QStringLiteral("wrong-digest"));
    }

    // Each reason of an invalid signature: exit status 1, its name and its
    // text in JSON.
    void invalidSignaturesSayWhy_data() {
        QTest::addColumn<QByteArray>("Signature");  // "good": the valid one
        QTest::addColumn<QStringList>("Options");
        QTest::addColumn<QString>("Reason");
        QTest::addColumn<QString>("Words");
        QTest::newRow("a trailing byte") << QByteArray("good+") << QStringList() << "wrong-length"
                                         << "not the byte length of N";
        QTest::newRow("empty") << QByteArray() << QStringList() << "wrong-length"
                               << "not the byte length of N";
        QTest::newRow("not below N") << QByteArray(192, '\xff') << QStringList() << "not-below-n"
                                     << "not below N";
        QTest::newRow("zero") << QByteArray(192, '\0') << QStringList() << "bad-padding"
                              << "bad padding";
        QTest::newRow("another hash")
            << QByteArray("good") << QStringList{"--hash", "sha384"} << "wrong-hash"
            << "another hash";
        QTest::newRow("read as PSS")
            << QByteArray("good") << QStringList{"--scheme", "pss"} << "bad-padding"
            << "bad padding";
    }
    void invalidSignaturesSayWhy() {
        QFETCH(QByteArray, Signature);
        QFETCH(QStringList, Options);
        QFETCH(QString, Reason);
        QFETCH(QString, Words);
        if (Signature.startsWith("good"))
            Signature = ReadAll(PathOf("good")) + Signature.mid(4).replace('+', '\x00');
        WriteAll(PathOf("bad"), Signature);
        const TRun Run = Tool(QStringList{"verify", "--key", "pub.pem", "--in", "msg",
                                          "--signature", "bad", "--json"} +
                              Options);
        QCOMPARE(Run.ExitCode, 1);
        QCOMPARE(Run.Json()["valid"].toBool(true), false);
        QCOMPARE(Run.Json()["reason"].toString(), Reason);
        QVERIFY2(Run.Json()["message"].toString().contains(Words), Run.Out.constData());
    }

    // The textbook signature is the bare power of the file's number, which
    // openssl's raw verifyrecover gives back.
    void textbookSignatureIsTheBarePower() {
        WriteAll(PathOf("number"), QByteArray("\x01\x02\x03\x04\x05", 5));
        TRun Run = Tool({"sign", "--key", "key.pem", "--in", "number", "--out", "tsig", "--scheme",
                         "textbook"});
        QCOMPARE(Run.ExitCode, 0);
        QVERIFY(Peer({"pkeyutl", "-verifyrecover", "-pubin", "-inkey", "@pub.pem", "-in", "@tsig",
                      "-out", "@recovered", "-pkeyopt", "rsa_padding_mode:none"}));
        QCOMPARE(ReadAll(PathOf("recovered")),
                 QByteArray(192 - 5, '\0') + QByteArray("\x01\x02\x03\x04\x05", 5));
        QCOMPARE(Tool({"verify", "--key", "pub.pem", "--in", "number", "--signature", "tsig",
                       "--scheme", "textbook"})
                     .ExitCode,
                 0);
        // The file's number must be below N.
        WriteAll(PathOf("big"), QByteArray(192, '\xff'));
        Run = Tool(
            {"sign", "--key", "key.pem", "--in", "big", "--out", "tsig2", "--scheme", "textbook"});
        QCOMPARE(Run.ExitCode, 1);
        QVERIFY2(Run.Err.contains("not below N"), Run.Err.constData());
        QVERIFY(!QFile::exists(PathOf("tsig2")));
    }

    void paddedCiphersBothWays_data() {
        QTest::addColumn<QStringList>("Ours");
        QTest::addColumn<QStringList>("Theirs");
        QTest::newRow("oaep") << QStringList{"--padding", "oaep"}
                              << QStringList{"-pkeyopt", "rsa_padding_mode:oaep"};
        QTest::newRow("oaep sha256 label")
            << QStringList{"--padding", "oaep", "--hash", "sha256", "--label", "00ff6c61"}
            << QStringList{
                   "-pkeyopt", "rsa_padding_mode:oaep", "-pkeyopt", "rsa_oaep_md:sha256",
                   "-pkeyopt", "rsa_mgf1_md:sha256",    "-pkeyopt", "rsa_oaep_label:00ff6c61"};
        QTest::newRow("pkcs1") << QStringList{"--padding", "pkcs1"}
                               << QStringList{"-pkeyopt", "rsa_padding_mode:pkcs1"};
    }
    void paddedCiphersBothWays() {
        QFETCH(QStringList, Ours);
        QFETCH(QStringList, Theirs);
        const QByteArray Message("one block\x00\xff of text", 20);
        WriteAll(PathOf("plain"), Message);
        TRun Run = Tool(
            QStringList{"encrypt", "--key", "pub.pem", "--in", "plain", "--out", "c.ours"} + Ours);
        QCOMPARE(Run.ExitCode, 0);
        QCOMPARE(QFileInfo(PathOf("c.ours")).size(), qint64{192});
        QVERIFY(Peer(QStringList{"pkeyutl", "-decrypt", "-inkey", "@key.pem", "-in", "@c.ours",
                                 "-out", "@p.theirs"} +
                     Theirs));
        QCOMPARE(ReadAll(PathOf("p.theirs")), Message);
        QVERIFY(Peer(QStringList{"pkeyutl", "-encrypt", "-pubin", "-inkey", "@pub.pem", "-in",
                                 "@plain", "-out", "@c.theirs"} +
                     Theirs));
        Run =
            Tool(QStringList{"decrypt", "--key", "key.pem", "--in", "c.theirs", "--out", "p.ours"} +
                 Ours);
        QCOMPARE(Run.ExitCode, 0);
        QCOMPARE(ReadAll(PathOf("p.ours")), Message);
    }

    // A message over the limit, an altered cipher and a cipher read with the
    // wrong options: exit status 1, and the destination that was there stays.
    void paddedRefusalsLeaveTheDestination_data() {
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<QString>("Error");
        // 1,536 bits: k = 192; OAEP SHA-1 holds 150 bytes, PKCS#1 181.
        QTest::newRow("oaep too long")
            << QStringList{"encrypt", "--key", "pub.pem", "--in", "long", "--padding", "oaep"}
            << "at most 150 bytes";
        QTest::newRow("pkcs1 too long")
            << QStringList{"encrypt", "--key", "pub.pem", "--in", "long", "--padding", "pkcs1"}
            << "at most 181 bytes";
        QTest::newRow("altered oaep")
            << QStringList{"decrypt", "--key", "key.pem", "--in", "altered", "--padding", "oaep"}
            << "decryption failed";
        QTest::newRow("oaep read as pkcs1")
            << QStringList{"decrypt", "--key", "key.pem", "--in", "cipher", "--padding", "pkcs1"}
            << "decryption failed";
        QTest::newRow("another label")
            << QStringList{"decrypt",   "--key", "key.pem", "--in", "cipher",
                           "--padding", "oaep",  "--label", "01"}
            << "decryption failed";
        QTest::newRow("no private key")
            << QStringList{"decrypt", "--key", "pub.pem", "--in", "cipher", "--padding", "oaep"}
            << "pub.pem";
    }
    void paddedRefusalsLeaveTheDestination() {
        QFETCH(QStringList, Arguments);
        QFETCH(QString, Error);
        WriteAll(PathOf("long"), QByteArray(182, 'x'));
        QByteArray Altered = ReadAll(PathOf("cipher"));
        Altered[100] = static_cast<char>(Altered[100] ^ 0x01);
        WriteAll(PathOf("altered"), Altered);
        WriteAll(PathOf("kept"), "the old content");
        const QStringList Before = QDir(Dir.path()).entryList(QDir::Hidden | QDir::AllEntries);
        const TRun Run = Tool(Arguments << "--out"
                                        << "kept");
        QCOMPARE(Run.ExitCode, 1);
        QVERIFY2(Run.Err.contains(Error.toUtf8()), Run.Err.constData());
        QCOMPARE(ReadAll(PathOf("kept")), QByteArray("the old content"));
        // No temporary file left beside it.
        QCOMPARE(QDir(Dir.path()).entryList(QDir::Hidden | QDir::AllEntries), Before);
    }

    void usageErrors_data() {
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<QString>("Error");
        const QStringList Sign = {"sign", "--key", "key.pem", "--in", "msg", "--out", "o.sig"};
        const QStringList Verify = {"verify", "--key",       "pub.pem", "--in",
                                    "msg",    "--signature", "msg"};
        const QStringList Encrypt = {"encrypt", "--key", "pub.pem", "--in", "msg", "--out", "o.c"};
        QTest::newRow("sign with sha1") << Sign + QStringList{"--hash", "sha1"} << "'sha1'";
        QTest::newRow("unknown scheme") << Sign + QStringList{"--scheme", "x931"} << "'x931'";
        QTest::newRow("salt with pkcs1") << Sign + QStringList{"--salt-length", "5"} << "pss";
        QTest::newRow("negative salt")
            << Sign + QStringList{"--scheme", "pss", "--salt-length", "-1"} << "'-1'";
        QTest::newRow("auto salt when signing")
            << Sign + QStringList{"--scheme", "pss", "--salt-length", "auto"} << "'auto'";
        QTest::newRow("hash with textbook")
            << Sign + QStringList{"--scheme", "textbook", "--hash", "sha256"} << "textbook";
        QTest::newRow("no signature")
            << QStringList{"verify", "--key", "pub.pem", "--in", "msg"} << "--signature";
        QTest::newRow("verify with md5") << Verify + QStringList{"--hash", "md5"} << "'md5'";
        QTest::newRow("unknown padding")
            << Encrypt + QStringList{"--padding", "oaep2"} << "'oaep2'";
        QTest::newRow("oaep with sha384")
            << Encrypt + QStringList{"--padding", "oaep", "--hash", "sha384"} << "'sha384'";
        QTest::newRow("label with pkcs1")
            << Encrypt + QStringList{"--padding", "pkcs1", "--label", "00"} << "oaep";
        QTest::newRow("hash without padding") << Encrypt + QStringList{"--hash", "sha1"} << "oaep";
        QTest::newRow("odd label")
            << Encrypt + QStringList{"--padding", "oaep", "--label", "abc"} << "'abc'";
        QTest::newRow("label not hex")
            << Encrypt + QStringList{"--padding", "oaep", "--label", "zz"} << "'zz'";
        QTest::newRow("number with padding")
            << QStringList{"encrypt", "--key", "pub.pem", "--number", "5", "--padding", "oaep"}
            << "--in";
    }
    void usageErrors() {
        QFETCH(QStringList, Arguments);
        QFETCH(QString, Error);
        const TRun Run = Tool(Arguments);
        QCOMPARE(Run.ExitCode, 2);
        QVERIFY2(QString::fromLocal8Bit(Run.Err).contains(Error), Run.Err.constData());
        QVERIFY(!QFile::exists(PathOf("o.sig")) && !QFile::exists(PathOf("o.c")));
    }

    // A signature refused (the salt does not fit) writes nothing; a key
    // without D cannot sign.
    void refusedSignaturesWriteNothing() {
        WriteAll(PathOf("old.sig"), "old");
        TRun Run = Tool({"sign", "--key", "key.pem", "--in", "msg", "--out", "old.sig", "--scheme",
                         "pss", "--salt-length", "200"});
        QCOMPARE(Run.ExitCode, 1);
        QVERIFY2(Run.Err.contains("at most 158 bytes"), Run.Err.constData());
        QCOMPARE(ReadAll(PathOf("old.sig")), QByteArray("old"));
        Run = Tool({"sign", "--key", "pub.pem", "--in", "msg", "--out", "old.sig"});
        QCOMPARE(Run.ExitCode, 1);
        QCOMPARE(ReadAll(PathOf("old.sig")), QByteArray("old"));
    }

    // Without --json the reason goes to standard error, in the system
    // language where the table has it; a valid signature says so on
    // standard output.
    void reasonOnStandardError() {
        WriteAll(PathOf("zero"), QByteArray(192, '\0'));
        const QStringList Verify = {"verify", "--key", "pub.pem", "--in", "msg", "--signature"};
        TRun Run = Tool(Verify + QStringList{"zero"}, QStringLiteral("zh_CN.UTF-8"));
        QCOMPARE(Run.ExitCode, 1);
        QCOMPARE(Run.Out, QByteArray());
        QVERIFY2(QString::fromUtf8(Run.Err).contains(QStringLiteral("zero: 签名无效")),
                 Run.Err.constData());
        Run = Tool(Verify + QStringList{"good"});
        QCOMPARE(Run.ExitCode, 0);
        QCOMPARE(Run.Out, QByteArray("The signature is valid\n"));
        QCOMPARE(Run.Err, QByteArray());
    }

    void helpListsTheNewCommands() {
        const TRun Program = Tool({"--help"});
        QCOMPARE(Program.ExitCode, 0);
        QVERIFY(Program.Out.contains("sign") && Program.Out.contains("verify"));
        const TRun Encrypt = Tool({"encrypt", "--help"});
        QVERIFY(Encrypt.Out.contains("--padding") && Encrypt.Out.contains("--label"));
    }
};

QTEST_GUILESS_MAIN(TSchemeCommandsTest)
#include "SchemeCommandsTest.moc"
