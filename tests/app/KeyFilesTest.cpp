// Key files: the byte layout written by the save buttons, the reading rules
// of the load buttons, and what a bad file does (nothing changes, and the
// error box says why).
#include <sys/stat.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>

#include "DesignArea.h"
#include "FakeDialogs.h"
#include "FileVersion.h"
#include "KeyFiles.h"
#include "OpenSslPeer.h"
#include "RSAForm.h"
#include "SystemLanguage.h"
#include "TestFiles.h"
#include "WindowFixture.h"
#include "Worker.h"

namespace {

// The file format as its description gives it, independent of KeyFiles.cpp.
QByteArray ModelFile(const char* Header, std::initializer_list<const char*> Values) {
    QByteArray Bytes;
    Bytes.append(char(0xEF)).append(char(0xBB)).append(char(0xBF));
    Bytes.append(Header).append("\r\n");
    for (const char* V : Values) Bytes.append(V).append("\r\n");
    return Bytes;
}

std::string Hex(const std::unique_ptr<TLongInteger>& V) { return V->ToString16(); }

// An OpenSSH private key file (PROTOCOL.key) encrypted under Cipher: only
// its clear part matters (an RSA public key, N = 3233, E = 17).
QByteArray OpenSshKeyUnder(const QByteArray& Cipher) {
    auto U32 = [](quint32 V) {
        return QByteArray{} + char(V >> 24) + char(V >> 16) + char(V >> 8) + char(V);
    };
    auto Str = [&](const QByteArray& Bytes) { return U32(quint32(Bytes.size())) + Bytes; };
    const QByteArray Public = Str("ssh-rsa") + Str("\x11") + Str(QByteArray::fromHex("0CA1"));
    const QByteArray Blob = QByteArray("openssh-key-v1", 15) + Str(Cipher) + Str("bcrypt") +
                            Str(Str(QByteArray(16, 's')) + U32(16)) + U32(1) + Str(Public) +
                            Str(QByteArray(32, 'x'));
    return "-----BEGIN OPENSSH PRIVATE KEY-----\n" + Blob.toBase64() +
           "\n-----END OPENSSH PRIVATE KEY-----\n";
}

// What the window shows of the key: three edits and three bit-length labels.
QStringList Shown(TRSATest& W) {
    return {W.EditN->text(),  W.EditE->text(),  W.EditD->text(),
            W.Label4->text(), W.Label8->text(), W.Label9->text()};
}

}  // namespace

class TKeyFilesTest : public QObject, private TWindowFixture {
    Q_OBJECT

    QTemporaryDir PeerDir;
    QString Peer1024;  // an openssl genrsa key, PKCS#8 PEM

    QString PathOf(const char* Name) const { return Dir->filePath(QLatin1String(Name)); }

    void SetKeys(const char* N, const char* E, const char* D) {
        ValueN->FromString16(N);
        ValueE->FromString16(E);
        ValueD->FromString16(D);
    }
    void Save(QPushButton* Button, const QString& Path) {
        Fake->SaveAnswers.push_back(Path);
        Button->click();
    }
    void Load(QPushButton* Button, const QString& Path) {
        Fake->OpenAnswers.push_back(Path);
        Button->click();
    }

private slots:
    void initTestCase() {
        Peer1024 = PeerDir.filePath(QStringLiteral("rsa1024.pem"));
        QVERIFY(!OpenSsl({"genrsa", "-out", Peer1024, "1024"}).isNull());
    }

    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void layoutOfSavedFiles() {
        // Right after start every value is zero.
        Save(W->Button2, PathOf("zero.txt"));
        QCOMPARE(ReadAll(PathOf("zero.txt")), ModelFile("Vantorel RSA Public Key", {"0", "0"}));

        SetKeys("C5", "11", "1F");
        Save(W->Button2, PathOf("public.txt"));
        const QByteArray Public = ReadAll(PathOf("public.txt"));
        QCOMPARE(Public, QByteArray::fromHex("EFBBBF") + "Vantorel RSA Public Key" +
                             QByteArray::fromHex("0D0A43350D0A31310D0A"));
        Save(W->Button7, PathOf("private.txt"));
        QCOMPARE(ReadAll(PathOf("private.txt")),
                 ModelFile("Vantorel RSA Private Key", {"C5", "1F"}));
        Save(W->Button9, PathOf("keys.txt"));
        QCOMPARE(ReadAll(PathOf("keys.txt")), ModelFile("Vantorel RSA Keys", {"C5", "11", "1F"}));
        QVERIFY(Fake->Errors.isEmpty());
        // Saving changes nothing on the window.
        QCOMPARE(W->EditN->text(), QString());
    }

    void fileModes() {
        SetKeys("C5", "11", "1F");
        Save(W->Button2, PathOf("public.txt"));
        Save(W->Button7, PathOf("private.txt"));
        Save(W->Button9, PathOf("keys.txt"));
        const mode_t Mask = ::umask(022);
        ::umask(Mask);
        auto Mode = [](const QString& Path) {
            struct stat St {};
            ::stat(QFile::encodeName(Path).constData(), &St);
            return St.st_mode & 0777;
        };
        QCOMPARE(Mode(PathOf("public.txt")), 0666 & ~Mask);
        QCOMPARE(Mode(PathOf("private.txt")), mode_t{0600});
        QCOMPARE(Mode(PathOf("keys.txt")), mode_t{0600});
        // Replacing a readable file keeps the private key private too.
        WriteAll(PathOf("old.txt"), "old");
        QFile::setPermissions(PathOf("old.txt"), QFile::Permissions(0x6666));
        Save(W->Button9, PathOf("old.txt"));
        QCOMPARE(Mode(PathOf("old.txt")), mode_t{0600});
        // No temporary file is left beside the keys.
        QCOMPARE(QDir(Dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
    }

    void roundTrips_data() {
        QTest::addColumn<int>("Kind");
        QTest::newRow("public") << int(TKeyFileKind::Public);
        QTest::newRow("private") << int(TKeyFileKind::Private);
        QTest::newRow("both") << int(TKeyFileKind::Both);
    }

    void roundTrips() {
        QFETCH(int, Kind);
        QPushButton* SaveButton[] = {W->Button2, W->Button7, W->Button9};
        QPushButton* LoadButton[] = {W->Button1, W->Button3, W->Button8};
        const char* N =
            "C7F1D1B4A3E29F8C6B5A49382716F5E4D3C2B1A09F8E7D6C5B4A39281706F5E4D3C2B1A0"
            "9F8E7D6C5B4A392817";
        SetKeys(N, "10001", "0");
        Save(SaveButton[Kind], PathOf("k.txt"));

        SetKeys("7", "8", "9");
        Load(LoadButton[Kind], PathOf("k.txt"));
        QVERIFY(Fake->Errors.isEmpty());
        QCOMPARE(Hex(ValueN), std::string(N));
        QCOMPARE(W->EditN->text(), QString::fromLatin1(N));
        QCOMPARE(W->Label4->text(), QStringLiteral("「%1」").arg(ValueN->Digit()));
        if (Kind != int(TKeyFileKind::Private)) {
            QCOMPARE(Hex(ValueE), std::string("10001"));
            QCOMPARE(W->EditE->text(), QStringLiteral("10001"));
            QCOMPARE(W->Label8->text(), QStringLiteral("「17」"));
        } else {
            QCOMPARE(Hex(ValueE), std::string("8"));  // a private key keeps E
            QCOMPARE(W->EditE->text(), QString());
        }
        if (Kind != int(TKeyFileKind::Public)) {
            QCOMPARE(Hex(ValueD), std::string("0"));
            QCOMPARE(W->EditD->text(), QStringLiteral("0"));
            QCOMPARE(W->Label9->text(), QStringLiteral("「1」"));
        } else {
            QCOMPARE(Hex(ValueD), std::string("9"));  // a public key keeps D
            QCOMPARE(W->Label9->text(), QStringLiteral("「0」"));
        }
        // The primes are not touched.
        QCOMPARE(W->EditP1->text(), QString());
    }

    void lenientReading_data() {
        QTest::addColumn<QByteArray>("Bytes");
        QTest::newRow("LF, no mark") << QByteArray("Vantorel RSA Keys\nC5\n11\n1F\n");
        QTest::newRow("CR") << QByteArray("Vantorel RSA Keys\rC5\r11\r1F");
        QTest::newRow("mixed, no last break")
            << QByteArray("\xEF\xBB\xBFVantorel RSA Keys\r\nC5\n11\r1F");
        QTest::newRow("lower case, spaces, zeros")
            << QByteArray("Vantorel RSA Keys\r\n00c 5\r\n 1 1\r\n1f \r\nextra line\r\n");
    }

    void lenientReading() {
        QFETCH(QByteArray, Bytes);
        WriteAll(PathOf("k.txt"), Bytes);
        Load(W->Button8, PathOf("k.txt"));
        QVERIFY(Fake->Errors.isEmpty());
        QCOMPARE(Hex(ValueN), std::string("C5"));
        QCOMPARE(Hex(ValueE), std::string("11"));
        QCOMPARE(Hex(ValueD), std::string("1F"));
        QCOMPARE(Shown(*W), (QStringList{"C5", "11", "1F", "「8」", "「5」", "「5」"}));
    }

    // Whatever is no key of the kind, no number or no usable modulus is
    // refused with the file and the reason; nothing changes.
    void refusals_data() {
        QTest::addColumn<int>("Button");
        QTest::addColumn<QByteArray>("Bytes");
        QTest::addColumn<QString>("Special");  // a file other than Bytes
        QTest::addColumn<QString>("Reason");
        const QString NoKey = QStringLiteral(
            "it holds no key this tool reads (the first line should be \"%1\", or a PEM, DER, "
            "OpenSSH or JWK key)");
        const QString Public = NoKey.arg("Vantorel RSA Public Key");
        const QString Other = QStringLiteral("it is a \"%1\" file, not a \"%2\" file");
        QTest::newRow("header case")
            << 1 << QByteArray("Vantorel RSA public key\r\nC5\r\n11\r\n") << "" << Public;
        QTest::newRow("header with trailing space")
            << 1 << QByteArray("Vantorel RSA Public Key \r\nC5\r\n11\r\n") << "" << Public;
        QTest::newRow("empty first line") << 1 << QByteArray("\r\nC5\r\n11\r\n") << "" << Public;
        QTest::newRow("only a break") << 1 << QByteArray("\r\n") << "" << Public;
        QTest::newRow("short, wrong header")
            << 8 << QByteArray("Vantorel RSA Key\r\n") << "" << NoKey.arg("Vantorel RSA Keys");
        QTest::newRow("UTF-16") << 1 << QByteArray("\xFF\xFEV\0a\0n\0t\0o\0r\0e\0l\0", 18) << ""
                                << Public;
        QTest::newRow("garbage text") << 1 << QByteArray("hello world\n") << "" << Public;
        QTest::newRow("binary") << 1 << QByteArray("\x30\x82\x01\x00\x00\xFF", 6) << "" << Public;
        QTest::newRow("JSON, no key") << 1 << QByteArray("{\"a\": 1}") << "" << Public;
        QTest::newRow("keys as public")
            << 1 << QByteArray("Vantorel RSA Keys\r\nC5\r\n11\r\n1F\r\n") << ""
            << Other.arg("Vantorel RSA Keys", "Vantorel RSA Public Key");
        QTest::newRow("public as keys")
            << 8 << QByteArray("Vantorel RSA Public Key\r\nC5\r\n11\r\n") << ""
            << Other.arg("Vantorel RSA Public Key", "Vantorel RSA Keys");
        QTest::newRow("public as private")
            << 3 << QByteArray("Vantorel RSA Public Key\r\nC5\r\n11\r\n") << ""
            << Other.arg("Vantorel RSA Public Key", "Vantorel RSA Private Key");
        QTest::newRow("ZZZZ modulus")
            << 1 << QByteArray("Vantorel RSA Public Key\r\nZZZZ\r\n11\r\n") << ""
            << "line 2 is not a hexadecimal number: character 1 is \"Z\"";
        QTest::newRow("negative modulus")
            << 3 << QByteArray("Vantorel RSA Private Key\r\n-C5\r\n11\r\n") << ""
            << "line 2 is not a hexadecimal number: character 1 is \"-\"";
        QTest::newRow("bad D") << 8 << QByteArray("Vantorel RSA Keys\r\nC5\r\n11\r\n1 Fx\r\n") << ""
                               << "line 4 is not a hexadecimal number: character 4 is \"x\"";
        QTest::newRow("prefix") << 8 << QByteArray("Vantorel RSA Keys\r\n0xC5\r\n11\r\n1F\r\n")
                                << ""
                                << "line 2 is not a hexadecimal number: character 2 is \"x\"";
        QTest::newRow("blank E") << 1 << QByteArray("Vantorel RSA Public Key\r\nC5\r\n  \r\n") << ""
                                 << "line 3 holds no digit";
        QTest::newRow("N = 1") << 1 << QByteArray("Vantorel RSA Public Key\r\n1\r\n11\r\n") << ""
                               << "the modulus N is below 2";
        QTest::newRow("N = 0") << 8 << QByteArray("Vantorel RSA Keys\r\n0\r\n11\r\n1F\r\n") << ""
                               << "the modulus N is below 2";
        QTest::newRow("damaged PEM")
            << 8
            << QByteArray("-----BEGIN RSA PRIVATE KEY-----\nAAAA\n-----END RSA PRIVATE KEY-----\n")
            << ""
            << "the key is damaged and cannot be decoded";
        QTest::newRow("JWK of another type") << 1 << QByteArray("{\"kty\": \"EC\"}") << ""
                                             << "its key is not an RSA key";
        QTest::newRow("ed25519 OpenSSH key")
            << 1 << QByteArray("ssh-ed25519 AAAAC3Nza me@host\n") << ""
            << "it holds an OpenSSH \"ssh-ed25519\" key, not an RSA key";
        QTest::newRow("OpenSSH key under another cipher")
            << 1 << OpenSshKeyUnder("chacha20-poly1305@openssh.com") << ""
            << "the key is encrypted with \"chacha20-poly1305@openssh.com\", which this tool "
               "does not read";
        QTest::newRow("standard key above 16,384 bits")
            << 1
            << (QByteArray("{\"kty\": \"RSA\", \"e\": \"AQAB\", \"n\": \"w") +
                QByteArray(2731, 'A') + "\"}")
            << ""
            << "the modulus N has more than 16384 bits, more than any standard key allows";
        QTest::newRow("FIFO") << 1 << QByteArray() << "fifo"
                              << "it is not a regular file";
        QTest::newRow("device") << 8 << QByteArray() << "/dev/zero"
                                << "it is not a regular file";
        QTest::newRow("over 1 MiB") << 1 << QByteArray() << "big"
                                    << "it is larger than 1 MiB, too large for a key file";
        QTest::newRow("public PEM as private") << 3 << QByteArray() << "x509"
                                               << "it holds no private exponent D";
        QTest::newRow("EC key") << 8 << QByteArray() << "ec"
                                << "its key is not an RSA key";
        QTest::newRow("wrong passphrase") << 8 << QByteArray() << "enc"
                                          << "the passphrase is wrong or the key is damaged";
    }

    void refusals() {
        QFETCH(int, Button);
        QFETCH(QByteArray, Bytes);
        QFETCH(QString, Special);
        QFETCH(QString, Reason);
        // A loaded key first, so that a partial load would show.
        WriteAll(PathOf("good.txt"), ModelFile("Vantorel RSA Keys", {"7", "8", "9"}));
        Load(W->Button8, PathOf("good.txt"));
        const QStringList Before = Shown(*W);

        QString Path = PathOf("k.txt");
        if (Special.isEmpty()) {
            WriteAll(Path, Bytes);
        } else if (Special == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(Path).constData(), 0600), 0);
        } else if (Special == "big") {
            WriteAll(Path, QByteArray("Vantorel RSA Public Key\r\nC5\r\n11\r\n") +
                               QByteArray(1 << 20, ' '));
        } else if (Special == "x509") {
            QVERIFY(!OpenSsl({"rsa", "-pubout", "-in", Peer1024, "-out", Path}).isNull());
        } else if (Special == "ec") {
            QVERIFY(!OpenSsl({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256",
                              "-out", Path})
                         .isNull());
        } else if (Special == "enc") {
            QVERIFY(!OpenSsl({"pkcs8", "-topk8", "-v2", "aes-256-cbc", "-passout", "pass:sesame",
                              "-in", Peer1024, "-out", Path})
                         .isNull());
            Fake->PassphraseAnswers.push_back(QStringLiteral("open sesame"));
        } else {
            Path = Special;
        }
        Load(W->findChild<QPushButton*>(QStringLiteral("Button%1").arg(Button)), Path);
        QCOMPARE(Fake->Errors,
                 QStringList{QStringLiteral("Cannot load \"%1\": %2").arg(Path, Reason)});
        QCOMPARE(Hex(ValueN) + Hex(ValueE) + Hex(ValueD), std::string("789"));
        QCOMPARE(Shown(*W), Before);
        QCOMPARE(W->EditP1->text(), QString());
    }

    // A key made by openssl loads with its primes and decrypts what openssl
    // encrypted; an encrypted key asks for its passphrase, and a cancelled
    // prompt changes nothing.
    void opensslKeyLoadsAndDecrypts() {
        const auto K = PeerNumbers(OpenSsl({"rsa", "-in", Peer1024, "-text", "-noout"}));
        const QString Encrypted = PathOf("enc.pem");
        QVERIFY(!OpenSsl({"pkcs8", "-topk8", "-v2", "aes-256-cbc", "-passout", "pass:sesame", "-in",
                          Peer1024, "-out", Encrypted})
                     .isNull());
        // The decoding runs on a worker under the busy state; the prompt
        // comes on the UI thread.
        bool PromptBusy = false, PromptOnUiThread = false;
        Fake->OnPassphrase = [&] {
            PromptBusy = !W->Back->isEnabled();
            PromptOnUiThread = QThread::currentThread() == W->thread();
        };
        Load(W->Button8, Encrypted);  // the prompt cancelled
        QVERIFY(PromptBusy && PromptOnUiThread);
        QVERIFY(W->Back->isEnabled());
        QCOMPARE(Fake->PassphrasePrompts,
                 QStringList{QStringLiteral("Passphrase for \"%1\":").arg(Encrypted)});
        QVERIFY(Fake->Errors.isEmpty());
        QCOMPARE(W->EditN->text(), QString());

        Fake->PassphraseAnswers.push_back(QStringLiteral("sesame"));
        Load(W->Button8, Encrypted);
        QVERIFY(Fake->Errors.isEmpty());
        QCOMPARE(Hex(ValueN), K.at("modulus").ToString16());
        QCOMPARE(Hex(ValueE), K.at("publicExponent").ToString16());
        QCOMPARE(Hex(ValueD), K.at("privateExponent").ToString16());
        QCOMPARE(W->EditP1->text().toStdString(), K.at("prime1").ToString16());
        QCOMPARE(W->EditP2->text().toStdString(), K.at("prime2").ToString16());
        QCOMPARE(W->NumberBox1->value(), 512);
        QCOMPARE(W->Label4->text(), QStringLiteral("「1024」"));

        // openssl encrypts a block without padding (big-endian, modulus-long).
        QByteArray Block(128, '\0');
        Block[127] = 'A';
        Block[126] = 0x01;
        WriteAll(PathOf("m.bin"), Block);
        const QByteArray Cipher = OpenSsl({"pkeyutl", "-encrypt", "-inkey", Peer1024, "-pkeyopt",
                                           "rsa_padding_mode:none", "-in", PathOf("m.bin")});
        QCOMPARE(Cipher.size(), 128);
        W->TabControl1->setCurrentIndex(0);
        W->Memo1->setPlainText(QString::fromLatin1(Cipher.toHex()));
        W->ComboBox3->setCurrentIndex(0);
        W->ComboBox4->setCurrentIndex(0);
        W->Button6->click();
        TWorker::WaitForAll();
        QVERIFY(W->Back->isEnabled());
        QCOMPARE(W->Memo1->toPlainText(), QStringLiteral("141"));
        QVERIFY(Fake->Informations.isEmpty() && Fake->Questions.isEmpty());
    }

    // Keys from the calculate button, saved as PEM, pass openssl's check,
    // and openssl's raw encryption with the saved public key matches the
    // window's own.
    void generatedKeysSavedAsPem() {
        W->NumberBox1->setValue(512);
        W->NumberBox2->setValue(512);
        W->Button4->click();
        TWorker::WaitForAll();
        QVERIFY(W->Back->isEnabled() && !W->EditN->text().isEmpty());
        Save(W->Button9, PathOf("keys.pem"));
        Save(W->Button2, PathOf("public.pem"));
        QVERIFY(Fake->Errors.isEmpty());
        QVERIFY(
            OpenSsl({"rsa", "-check", "-noout", "-in", PathOf("keys.pem")}).contains("RSA key ok"));
        const auto K = PeerNumbers(OpenSsl({"rsa", "-text", "-noout", "-in", PathOf("keys.pem")}));
        QCOMPARE(K.at("modulus").ToString16(), Hex(ValueN));
        QCOMPARE(K.at("privateExponent").ToString16(), Hex(ValueD));

        W->TabControl1->setCurrentIndex(0);
        W->Memo1->setPlainText(QStringLiteral("1234ABCD"));
        W->Button5->click();
        TWorker::WaitForAll();
        QVERIFY(W->Back->isEnabled());
        const int Size = (ValueN->Digit() + 7) / 8;
        QByteArray Block(Size - 4, '\0');
        Block += QByteArray::fromHex("1234ABCD");
        WriteAll(PathOf("m.bin"), Block);
        const QByteArray Cipher =
            OpenSsl({"pkeyutl", "-encrypt", "-pubin", "-inkey", PathOf("public.pem"), "-pkeyopt",
                     "rsa_padding_mode:none", "-in", PathOf("m.bin")});
        TLongInteger Expected;
        Expected.FromString16(Cipher.toHex().toStdString());
        QCOMPARE(W->Memo1->toPlainText().toStdString(), Expected.ToString16());
    }

    // The tool's own keys saved as PEM pass openssl's check; the private
    // file is the owner's alone; without primes a private PEM is refused.
    void savedPemPassesOpenSslCheck() {
        // 61 * 53 = 3233; E = 17, D = 17^-1 mod lcm(60, 52) = 413.
        ValueP1->FromString16("3D");
        ValueP2->FromString16("35");
        W->ShowValue(W->EditP1, *ValueP1);
        W->ShowValue(W->EditP2, *ValueP2);
        SetKeys("CA1", "11", "19D");
        Save(W->Button9, PathOf("keys.pem"));
        Save(W->Button2, PathOf("public.pem"));
        Save(W->Button7, PathOf("private.der"));
        QVERIFY(Fake->Errors.isEmpty());
        QVERIFY(ReadAll(PathOf("keys.pem")).startsWith("-----BEGIN RSA PRIVATE KEY-----"));
        QVERIFY(
            OpenSsl({"rsa", "-check", "-noout", "-in", PathOf("keys.pem")}).contains("RSA key ok"));
        QVERIFY(OpenSsl({"rsa", "-check", "-noout", "-inform", "DER", "-in", PathOf("private.der")})
                    .contains("RSA key ok"));
        const auto Pub =
            PeerNumbers(OpenSsl({"rsa", "-pubin", "-text", "-noout", "-in", PathOf("public.pem")}));
        QCOMPARE(Pub.at("Modulus").ToString16(), std::string("CA1"));
        struct stat St {};
        ::stat(QFile::encodeName(PathOf("keys.pem")).constData(), &St);
        QCOMPARE(St.st_mode & 0777, mode_t{0600});

        // No primes shown and no E: nothing to build P and Q from.
        W->EditP1->clear();
        SetKeys("CA1", "0", "19D");
        Save(W->Button7, PathOf("refused.pem"));
        QCOMPARE(
            Fake->Errors,
            QStringList{QStringLiteral("Cannot save \"%1\": a private key in this format needs the "
                                       "two primes of N: they are not shown, and N, E and D do not "
                                       "give them")
                            .arg(PathOf("refused.pem"))});
        QVERIFY(!QFile::exists(PathOf("refused.pem")));
    }

    // A file that lacks a line the kind needs changes nothing at all.
    void missingLines_data() {
        QTest::addColumn<int>("Button");
        QTest::addColumn<QByteArray>("Bytes");
        QTest::addColumn<QString>("Message");
        QTest::newRow("empty file") << 1 << QByteArray() << "List index out of bounds (0)";
        QTest::newRow("only the mark")
            << 8 << QByteArray("\xEF\xBB\xBF") << "List index out of bounds (0)";
        QTest::newRow("public, header only")
            << 1 << QByteArray("Vantorel RSA Public Key\r\n") << "List index out of bounds (1)";
        QTest::newRow("public without E") << 1 << QByteArray("Vantorel RSA Public Key\r\nC5\r\n")
                                          << "List index out of bounds (2)";
        QTest::newRow("private without D")
            << 3 << QByteArray("Vantorel RSA Private Key\r\nC5") << "List index out of bounds (2)";
        QTest::newRow("keys without D") << 8 << QByteArray("Vantorel RSA Keys\r\nC5\r\n11\r\n")
                                        << "List index out of bounds (3)";
    }

    void missingLines() {
        QFETCH(int, Button);
        QFETCH(QByteArray, Bytes);
        QFETCH(QString, Message);
        // A loaded key first, so that a partial load would show.
        WriteAll(PathOf("good.txt"), ModelFile("Vantorel RSA Keys", {"7", "8", "9"}));
        Load(W->Button8, PathOf("good.txt"));
        const QStringList Before = Shown(*W);

        WriteAll(PathOf("k.txt"), Bytes);
        Load(W->findChild<QPushButton*>(QStringLiteral("Button%1").arg(Button)), PathOf("k.txt"));
        QCOMPARE(Fake->Errors, QStringList{Message});
        QCOMPARE(Hex(ValueN) + Hex(ValueE) + Hex(ValueD), std::string("789"));
        QCOMPARE(Shown(*W), Before);
        QVERIFY(W->Back->isEnabled());
    }

    void unreadableAndUncreatable() {
        SetKeys("7", "8", "9");
        const QString Missing = PathOf("missing.txt");
        Load(W->Button1, Missing);
        Load(W->Button8, Dir->path());
        const QString NoFolder = PathOf("no/such/folder/k.txt");
        Save(W->Button2, NoFolder);
        Save(W->Button9, Dir->path());
        const QString Pipe = PathOf("pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(Pipe).constData(), 0600), 0);
        Save(W->Button7, Pipe);
        Save(W->Button2, QStringLiteral("/dev/null"));
        QCOMPARE(
            Fake->Errors,
            (QStringList{
                QStringLiteral("Cannot open file \"%1\". No such file or directory.").arg(Missing),
                QStringLiteral("Cannot open file \"%1\". Is a directory.").arg(Dir->path()),
                QStringLiteral("Cannot create file \"%1\". No such file or directory.")
                    .arg(NoFolder),
                QStringLiteral("Cannot create file \"%1\". Is a directory.").arg(Dir->path()),
                QStringLiteral("Cannot create file \"%1\". Is a named pipe (FIFO), not a regular "
                               "file.")
                    .arg(Pipe),
                QStringLiteral(
                    "Cannot create file \"/dev/null\". Is a device, not a regular file."),
            }));
        QCOMPARE(Hex(ValueN) + Hex(ValueE) + Hex(ValueD), std::string("789"));
        QCOMPARE(QDir(Dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void saveReplacesExistingFile() {
        WriteAll(PathOf("k.txt"), QByteArray(5000, 'x'));
        SetKeys("C5", "11", "1F");
        Save(W->Button2, PathOf("k.txt"));
        QCOMPARE(ReadAll(PathOf("k.txt")), ModelFile("Vantorel RSA Public Key", {"C5", "11"}));
    }

    void cancelledDialogsDoNothing() {
        SetKeys("7", "8", "9");
        for (QPushButton* B :
             {W->Button1, W->Button2, W->Button3, W->Button7, W->Button8, W->Button9})
            B->click();
        QVERIFY(Fake->Errors.isEmpty());
        QCOMPARE(Hex(ValueN) + Hex(ValueE) + Hex(ValueD), std::string("789"));
        QCOMPARE(QDir(Dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void lineSplitting_data() {
        QTest::addColumn<QByteArray>("Bytes");
        QTest::addColumn<QStringList>("Lines");
        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("one break") << QByteArray("\n") << QStringList{""};
        QTest::newRow("CR LF pairs") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
        QTest::newRow("LF CR") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("blank lines") << QByteArray("\n\nx") << QStringList{"", "", "x"};
        QTest::newRow("mark inside")
            << QByteArray("a\n\xEF\xBB\xBF") << QStringList{"a", QString(QChar(0xFEFF))};
    }

    void lineSplitting() {
        QFETCH(QByteArray, Bytes);
        QFETCH(QStringList, Lines);
        QCOMPARE(SplitKeyFileLines(Bytes), Lines);
    }
};

QTEST_MAIN(TKeyFilesTest)
#include "KeyFilesTest.moc"
