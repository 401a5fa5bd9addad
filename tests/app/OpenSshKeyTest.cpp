// OpenSSH private keys ("openssh-key-v1") against ssh-keygen: its keys load,
// plain and under a passphrase, with the numbers openssl prints once
// ssh-keygen has rewritten them as PEM; a model of the format written from
// its description makes the damaged and hostile files. Blowfish meets its
// published vectors.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "Blowfish.h"
#include "KeyImport.h"
#include "OpenSshKey.h"
#include "OpenSslPeer.h"
#include "TestKeys.h"

namespace {

// The SSH wire encoding (RFC 4251, 5), written by the model on its own.
QByteArray U32(quint32 V) {
    QByteArray Bytes;
    for (int Shift : {24, 16, 8, 0}) Bytes.append(char(V >> Shift));
    return Bytes;
}
QByteArray Str(const QByteArray& Bytes) { return U32(quint32(Bytes.size())) + Bytes; }
QByteArray Mpint(const mpz_class& V) {
    std::string Hex = V.get_str(16);
    if (Hex.size() % 2) Hex.insert(Hex.begin(), '0');
    QByteArray Bytes = QByteArray::fromHex(QByteArray::fromStdString(Hex));
    if (static_cast<unsigned char>(Bytes[0]) & 0x80) Bytes.prepend('\0');
    return Str(Bytes);
}
QByteArray Armour(const QByteArray& Blob) {
    QByteArray Out = "-----BEGIN OPENSSH PRIVATE KEY-----\n";
    const QByteArray Text = Blob.toBase64();
    for (qsizetype i = 0; i < Text.size(); i += 70) Out += Text.mid(i, 70) + '\n';
    return Out + "-----END OPENSSH PRIVATE KEY-----\n";
}

// An unencrypted openssh-key-v1 file (OpenSSH's PROTOCOL.key) with every
// field open to change.
struct TSshModel {
    mpz_class N, E, D, QInv, P, Q;
    QByteArray Type = "ssh-rsa";
    quint32 Check1 = 0x5EEDF00D, Check2 = 0x5EEDF00D;
    quint32 Keys = 1;
    QByteArray Cipher = "none", Kdf = "none", KdfOptions;
    mpz_class PrivateN = 0;  // 0: the same N as the public part
    int BreakPadding = -1;   // the padding byte to change, -1 for none

    QByteArray Bytes() const {
        const QByteArray Public = Str(Type) + Mpint(E) + Mpint(N);
        QByteArray Private = U32(Check1) + U32(Check2) + Str(Type) +
                             Mpint(PrivateN == 0 ? N : PrivateN) + Mpint(E) + Mpint(D) +
                             Mpint(QInv) + Mpint(P) + Mpint(Q) + Str("model");
        for (char Pad = 1; Private.size() % 8; ++Pad) Private.append(Pad);
        if (BreakPadding >= 0) Private[Private.size() - 1 - BreakPadding] = 'x';
        return Armour(QByteArray("openssh-key-v1", 15) + Str(Cipher) + Str(Kdf) + Str(KdfOptions) +
                      U32(Keys) + Str(Public) + Str(Private));
    }
};

TSshModel ModelOf(const TTestKey& K) {
    TSshModel M;
    M.N = K.N, M.E = K.E, M.D = K.D, M.P = K.P1, M.Q = K.P2;
    mpz_invert(M.QInv.get_mpz_t(), K.P2.get_mpz_t(), K.P1.get_mpz_t());
    return M;
}

// A prompt that gives Answers in turn (nothing once they run out) and
// counts how often it was asked.
struct TScriptedPrompt {
    QList<std::optional<QByteArray>> Answers;
    int Asked = 0;
    TPassphrasePrompt Prompt() {
        return [this]() -> std::optional<QByteArray> {
            return Asked < Answers.size() ? Answers[Asked++] : (++Asked, std::nullopt);
        };
    }
};

std::string Hex(const std::optional<TLongInteger>& V) { return V ? V->ToString16() : "none"; }
std::string Hex(const mpz_class& V) { return FromMpz(V).ToString16(); }

}  // namespace

class TOpenSshKeyTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir;
    TTestKey Model;
    QString PathOf(const QString& Name) const { return Dir.filePath(Name); }
    void Write(const QString& Name, const QByteArray& Bytes) {
        QFile F(PathOf(Name));
        QVERIFY(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(F.write(Bytes), Bytes.size());
    }
    QByteArray Read(const QString& Name) {
        QFile F(PathOf(Name));
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    }
    // ssh-keygen makes Name with Args (type, size, passphrase ...).
    bool Keygen(const QString& Name, const QStringList& Args) {
        return !RunPeer("ssh-keygen", QStringList{"-q", "-C", "test", "-f", PathOf(Name)} + Args)
                    .isNull();
    }
    // The refusal LoadKey gives for Name, -1 when it loads, -2 when cancelled.
    int RefusalOf(const QString& Name, TScriptedPrompt& Ask, QString* Detail = nullptr) {
        try {
            return LoadKey(PathOf(Name), TKeyFileKind::Both, Ask.Prompt()) ? -1 : -2;
        } catch (const EKeyFileRefused& Refused) {
            if (Detail) *Detail = Refused.Detail;
            return int(Refused.Reason);
        }
    }

private slots:
    void initTestCase() {
        if (!HavePeer("ssh-keygen")) QSKIP("no ssh-keygen");
        QVERIFY(HavePeer("openssl"));
        std::mt19937_64 Rng(16);
        Model = MakeTestKey(Rng, 512);
        QVERIFY(Keygen("plain", {"-t", "rsa", "-b", "1024", "-N", ""}));
        QVERIFY(Keygen("sealed", {"-t", "rsa", "-b", "2048", "-N", "sesame"}));
        QVERIFY(Keygen("sealed-cbc",
                       {"-t", "rsa", "-b", "1024", "-N", "sesame", "-a", "3", "-Z", "aes128-cbc"}));
        QVERIFY(Keygen(
            "gcm", {"-t", "rsa", "-b", "1024", "-N", "sesame", "-Z", "aes256-gcm@openssh.com"}));
        QVERIFY(Keygen("ed25519", {"-t", "ed25519", "-N", ""}));
        QVERIFY(Keygen("ed25519-sealed", {"-t", "ed25519", "-N", "sesame"}));
        QVERIFY(Keygen("ecdsa", {"-t", "ecdsa", "-b", "256", "-N", ""}));
        QVERIFY(Read("plain").startsWith("-----BEGIN OPENSSH PRIVATE KEY-----"));
    }

    // Blowfish's published vectors (key, plain block, cipher block), with
    // the plain key schedule.
    void blowfishVectors() {
        const char* Vectors[][3] = {{"0000000000000000", "0000000000000000", "4EF997456198DD78"},
                                    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
                                    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
                                    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
                                    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"}};
        for (const auto& [KeyHex, PlainHex, CipherHex] : Vectors) {
            const QByteArray Key = QByteArray::fromHex(KeyHex);
            TBlowfish Cipher;
            Cipher.Expand(reinterpret_cast<const uint8_t*>(Key.constData()), Key.size());
            const quint64 Plain = QByteArray(PlainHex).toULongLong(nullptr, 16);
            uint32_t L = uint32_t(Plain >> 32), R = uint32_t(Plain);
            Cipher.Encrypt(L, R);
            QCOMPARE(QString::asprintf("%08X%08X", L, R), QString(CipherHex));
        }
    }

    // ssh-keygen's keys load with the numbers openssl prints for the same
    // key rewritten by "ssh-keygen -p -m PEM"; the passphrase is asked once.
    void sshKeygenKeysLoad_data() {
        QTest::addColumn<QString>("File");
        QTest::addColumn<QByteArray>("Passphrase");
        QTest::newRow("plain") << "plain" << QByteArray();
        QTest::newRow("aes256-ctr, 16 rounds") << "sealed" << QByteArray("sesame");
        QTest::newRow("aes128-cbc, 3 rounds") << "sealed-cbc" << QByteArray("sesame");
    }
    void sshKeygenKeysLoad() {
        QFETCH(QString, File);
        QFETCH(QByteArray, Passphrase);
        const QString Pem = File + ".pem";
        Write(Pem, Read(File));
        QFile::setPermissions(PathOf(Pem), QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(!RunPeer("ssh-keygen", {"-p", "-m", "PEM", "-P", QString(Passphrase), "-N", "",
                                        "-f", PathOf(Pem)})
                     .isNull());
        const auto Peer = PeerNumbers(OpenSsl({"rsa", "-in", PathOf(Pem), "-text", "-noout"}));
        QCOMPARE(Peer.size(), size_t(8));
        TScriptedPrompt Ask{{Passphrase}};
        const auto Key = LoadKey(PathOf(File), TKeyFileKind::Both, Ask.Prompt());
        QVERIFY(Key);
        QCOMPARE(Ask.Asked, Passphrase.isEmpty() ? 0 : 1);
        QCOMPARE(Key->N.ToString16(), Peer.at("modulus").ToString16());
        QCOMPARE(Hex(Key->E), Peer.at("publicExponent").ToString16());
        QCOMPARE(Hex(Key->D), Peer.at("privateExponent").ToString16());
        QCOMPARE(Hex(Key->P), Peer.at("prime1").ToString16());
        QCOMPARE(Hex(Key->Q), Peer.at("prime2").ToString16());
        QVERIFY(!Key->PrimesDropped);
        // Load Public takes N and E, without a passphrase for a plain key.
        TScriptedPrompt Again{{Passphrase}};
        const auto Public = LoadKey(PathOf(File), TKeyFileKind::Public, Again.Prompt());
        QVERIFY(Public);
        QCOMPARE(Public->N.ToString16(), Key->N.ToString16());
        QCOMPARE(Hex(Public->D), std::string("none"));
    }

    // A wrong passphrase asks again, up to three times in all; cancelling
    // at any prompt loads nothing and refuses nothing.
    void passphraseAskedAgain_data() {
        QTest::addColumn<QList<std::optional<QByteArray>>>("Answers");
        QTest::addColumn<int>("Outcome");
        QTest::addColumn<int>("Asked");
        using A = QList<std::optional<QByteArray>>;
        QTest::newRow("right") << A{"sesame"} << -1 << 1;
        QTest::newRow("wrong, then right") << A{"open", "sesame"} << -1 << 2;
        QTest::newRow("empty, then right") << A{"", "sesame"} << -1 << 2;
        QTest::newRow("wrong twice, then right") << A{"a", "b", "sesame"} << -1 << 3;
        QTest::newRow("wrong three times")
            << A{"a", "b", "c", "sesame"} << int(TKeyRefusal::WrongPassphrase) << 3;
        QTest::newRow("cancel") << A{std::nullopt} << -2 << 1;
        QTest::newRow("wrong, then cancel") << A{"a", std::nullopt} << -2 << 2;
    }
    void passphraseAskedAgain() {
        QFETCH(QList<std::optional<QByteArray>>, Answers);
        QFETCH(int, Outcome);
        QFETCH(int, Asked);
        TScriptedPrompt Ask{Answers};
        QCOMPARE(RefusalOf("sealed-cbc", Ask), Outcome);
        QCOMPARE(Ask.Asked, Asked);
    }

    // Keys of other types and ciphers are refused by name, before any
    // passphrase is asked, in private files and in public lines.
    void otherTypesRefusedByName_data() {
        QTest::addColumn<QString>("File");
        QTest::addColumn<int>("Reason");
        QTest::addColumn<QString>("Detail");
        const int Type = int(TKeyRefusal::OtherSshType);
        QTest::newRow("ed25519") << "ed25519" << Type << "ssh-ed25519";
        QTest::newRow("ed25519, encrypted") << "ed25519-sealed" << Type << "ssh-ed25519";
        QTest::newRow("ecdsa") << "ecdsa" << Type << "ecdsa-sha2-nistp256";
        QTest::newRow("ed25519 public line") << "ed25519.pub" << Type << "ssh-ed25519";
        QTest::newRow("ecdsa public line") << "ecdsa.pub" << Type << "ecdsa-sha2-nistp256";
        QTest::newRow("aes256-gcm")
            << "gcm" << int(TKeyRefusal::OtherCipher) << "aes256-gcm@openssh.com";
    }
    void otherTypesRefusedByName() {
        QFETCH(QString, File);
        QFETCH(int, Reason);
        QFETCH(QString, Detail);
        TScriptedPrompt Ask{{"sesame"}};
        QString Given;
        QCOMPARE(RefusalOf(File, Ask, &Given), Reason);
        QCOMPARE(Given, Detail);
        QCOMPARE(Ask.Asked, 0);
    }

    // The public line ssh-keygen writes next to a key still loads for Load
    // Public, with the numbers of the private file.
    void publicLineLoads() {
        TScriptedPrompt Ask;
        const auto Line = LoadKey(PathOf("plain.pub"), TKeyFileKind::Public, Ask.Prompt());
        const auto Full = LoadKey(PathOf("plain"), TKeyFileKind::Both, Ask.Prompt());
        QVERIFY(Line && Full);
        QCOMPARE(Line->N.ToString16(), Full->N.ToString16());
        QCOMPARE(Hex(Line->E), Hex(Full->E));
    }

    // The model's file loads with its numbers; each break of the format is
    // refused as damaged, and primes that are not N's are dropped.
    void modelFiles() {
        const int Damaged = int(TKeyRefusal::Damaged);
        const std::pair<const char*, std::function<int(TSshModel&)>> Cases[] = {
            {"as written", [](TSshModel&) { return -1; }},
            {"check words differ", [=](TSshModel& M) { return M.Check2 ^= 1, Damaged; }},
            {"two keys", [=](TSshModel& M) { return M.Keys = 2, Damaged; }},
            {"padding broken", [=](TSshModel& M) { return M.BreakPadding = 0, Damaged; }},
            {"private N differs", [=](TSshModel& M) { return M.PrivateN = M.N + 2, Damaged; }},
            {"cipher none with a kdf", [=](TSshModel& M) { return M.Kdf = "bcrypt", Damaged; }},
            {"unknown cipher",
             [](TSshModel& M) {
                 M.Cipher = "twofish-ctr";
                 return int(TKeyRefusal::OtherCipher);
             }},
            {"N above 16,384 bits",
             [](TSshModel& M) {
                 M.N = (mpz_class(1) << MaxStandardModulusBits) + 1;
                 return int(TKeyRefusal::ModulusTooLarge);
             }},
            {"E not below N",
             [](TSshModel& M) {
                 M.E = M.N + 1;
                 return int(TKeyRefusal::ExponentTooLarge);
             }},
        };
        for (const auto& [Name, Change] : Cases) {
            TSshModel M = ModelOf(Model);
            const int Expected = Change(M);
            Write("model", M.Bytes());
            TScriptedPrompt Ask;
            QVERIFY2(RefusalOf("model", Ask) == Expected, Name);
        }
        TSshModel Swapped = ModelOf(Model);
        Swapped.Q += 2;
        Write("model", Swapped.Bytes());
        TScriptedPrompt Ask;
        const auto Key = LoadKey(PathOf("model"), TKeyFileKind::Both, Ask.Prompt());
        QVERIFY(Key);
        QCOMPARE(Key->N.ToString16(), Hex(Model.N));
        QCOMPARE(Hex(Key->D), Hex(Model.D));
        QVERIFY(!Key->P && !Key->Q && Key->PrimesDropped);
    }

    // Cut anywhere, a key is refused as damaged and nothing is asked.
    void truncatedFilesRefused() {
        const QByteArray Whole = Read("sealed");
        const QByteArray Blob =
            QByteArray::fromBase64(Whole.mid(36, Whole.indexOf("-----END") - 36).replace('\n', ""));
        for (qsizetype Cut : {qsizetype(10), qsizetype(40), Blob.size() / 2, Blob.size() - 1}) {
            Write("cut", Armour(Blob.left(Cut)));
            TScriptedPrompt Ask{{"sesame"}};
            QCOMPARE(RefusalOf("cut", Ask), int(TKeyRefusal::Damaged));
            QCOMPARE(Ask.Asked, 0);
        }
        Write("cut", Whole.left(Whole.size() / 2));  // no end line
        TScriptedPrompt Ask{{"sesame"}};
        QCOMPARE(RefusalOf("cut", Ask), int(TKeyRefusal::Damaged));
    }

    // The rounds of bcrypt_pbkdf are read before the passphrase: beyond the
    // bound the key is refused with the count, without asking.
    void bcryptRoundsBounded() {
        const QByteArray Whole = Read("sealed");
        QByteArray Blob =
            QByteArray::fromBase64(Whole.mid(36, Whole.indexOf("-----END") - 36).replace('\n', ""));
        // magic, "aes256-ctr", "bcrypt", options length, salt string, rounds.
        const qsizetype SaltAt = 15 + 4 + 10 + 4 + 6 + 4;
        QCOMPARE(Blob.mid(15, 14), Str("aes256-ctr"));
        const quint32 SaltSize = quint32(Blob[SaltAt + 3]);
        const qsizetype RoundsAt = SaltAt + 4 + SaltSize;
        QCOMPARE(Blob.mid(RoundsAt, 4), U32(16));
        for (quint32 Rounds : {MaxBcryptRounds + 1, quint32(0xFFFFFFFF)}) {
            Blob.replace(RoundsAt, 4, U32(Rounds));
            Write("costly", Armour(Blob));
            TScriptedPrompt Ask{{"sesame"}};
            QString Detail;
            QCOMPARE(RefusalOf("costly", Ask, &Detail), int(TKeyRefusal::CostTooHigh));
            QCOMPARE(Detail, QString::number(Rounds));
            QCOMPARE(Ask.Asked, 0);
        }
        // One round fewer than written: the right passphrase no longer opens
        // it, so the count read is the count used.
        Blob.replace(RoundsAt, 4, U32(15));
        Write("costly", Armour(Blob));
        TScriptedPrompt Ask{{"sesame", std::nullopt}};
        QCOMPARE(RefusalOf("costly", Ask), -2);
        QCOMPARE(Ask.Asked, 2);
    }
};

QTEST_GUILESS_MAIN(TOpenSshKeyTest)
#include "OpenSshKeyTest.moc"
