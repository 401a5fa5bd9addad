// Standard key formats against their peers: keys made by openssl (and
// ssh-keygen) load with the numbers openssl prints; keys the program writes
// pass "openssl rsa -check", encrypt under "openssl pkeyutl" as the program
// does, and hold in JWK the numbers a model of RFC 7518 reads back.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "KeyExport.h"
#include "KeyImport.h"
#include "OpenSslPeer.h"
#include "PbeCost.h"
#include "Prime.h"
#include "TestKeys.h"

namespace {

// RFC 7518, 6.3: base64url of the big-endian bytes, no padding; the model
// writes and reads it with its own byte handling.
QString ModelBase64Url(const TLongInteger& V) {
    std::string Hex = V.ToString16();
    if (Hex.size() % 2) Hex.insert(Hex.begin(), '0');
    return QString::fromLatin1(
        QByteArray::fromHex(QByteArray::fromStdString(Hex))
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}
TLongInteger ModelFromBase64Url(const QString& Text) {
    const QByteArray Bytes = QByteArray::fromBase64(Text.toLatin1(), QByteArray::Base64UrlEncoding);
    TLongInteger V;
    V.FromString16(Bytes.toHex().toStdString());
    return V;
}

QByteArray ModelJwk(const std::map<std::string, TLongInteger>& K, bool Private) {
    QJsonObject Key{{"kty", "RSA"},
                    {"n", ModelBase64Url(K.at("modulus"))},
                    {"e", ModelBase64Url(K.at("publicExponent"))}};
    if (Private) {
        Key.insert("d", ModelBase64Url(K.at("privateExponent")));
        Key.insert("p", ModelBase64Url(K.at("prime1")));
        Key.insert("q", ModelBase64Url(K.at("prime2")));
    }
    return QJsonDocument(Key).toJson();
}

std::string Hex(const std::optional<TLongInteger>& V) { return V ? V->ToString16() : "none"; }

// DER (X.690) written by hand: a tag, a definite length, the content.
QByteArray Tlv(char Tag, const QByteArray& Content) {
    QByteArray Length;
    for (qsizetype Size = Content.size(); Size > 0; Size >>= 8) Length.prepend(char(Size));
    if (Content.size() < 0x80)
        Length = QByteArray(1, char(Content.size()));
    else
        Length.prepend(char(0x80 | Length.size()));
    return Tag + Length + Content;
}
QByteArray Seq(const QByteArray& Content) { return Tlv(0x30, Content); }
QByteArray DerInt(const TLongInteger& V) {
    std::string Text = V.ToString16();
    if (Text.size() % 2) Text.insert(Text.begin(), '0');
    QByteArray Bytes = QByteArray::fromHex(QByteArray::fromStdString(Text));
    if (static_cast<unsigned char>(Bytes[0]) & 0x80) Bytes.prepend('\0');
    return Tlv(0x02, Bytes);
}
QByteArray Oid(const char* Hex) { return Tlv(0x06, QByteArray::fromHex(Hex)); }
QByteArray Pem(const char* Label, const QByteArray& Der) {
    return QByteArray("-----BEGIN ") + Label + "-----\n" + Der.toBase64() + "\n-----END " + Label +
           "-----\n";
}

// EncryptedPrivateKeyInfo (RFC 5208) with an iteration count and nonsense
// in place of the key: PBES2 with PBKDF2 and AES-256-CBC (RFC 8018, A.2
// and B.2.5), or PBES1-style pbeWithSHAAnd3-KeyTripleDES-CBC (RFC 7292).
QByteArray ModelEncryptedKey(const TLongInteger& Iterations, bool Pbes2) {
    const QByteArray Salt = Tlv(0x04, QByteArray(8, 'S'));
    QByteArray Algorithm;
    if (Pbes2) {
        const QByteArray Kdf =
            Seq(Oid("2A864886F70D01050C") +
                Seq(Salt + DerInt(Iterations) + Seq(Oid("2A864886F70D0209") + Tlv(0x05, ""))));
        const QByteArray Cipher = Seq(Oid("60864801650304012A") + Tlv(0x04, QByteArray(16, 'I')));
        Algorithm = Seq(Oid("2A864886F70D01050D") + Seq(Kdf + Cipher));
    } else {
        Algorithm = Seq(Oid("2A864886F70D010C0103") + Seq(Salt + DerInt(Iterations)));
    }
    return Seq(Algorithm + Tlv(0x04, QByteArray(64, 'K')));
}

// An RSA key without meaning in the numbers: PKCS#1 RSAPrivateKey (RFC
// 8017, A.1.2) or X.509 SubjectPublicKeyInfo of rsaEncryption.
QByteArray ModelPrivateKey(const TLongInteger& N, const TLongInteger& E, const TLongInteger& D,
                           const TLongInteger& P, const TLongInteger& Q) {
    const TLongInteger One(1);
    return Seq(DerInt(TLongInteger(0)) + DerInt(N) + DerInt(E) + DerInt(D) + DerInt(P) + DerInt(Q) +
               DerInt(One) + DerInt(One) + DerInt(One));
}
QByteArray ModelPublicKey(const TLongInteger& N, const TLongInteger& E) {
    return Seq(Seq(Oid("2A864886F70D010101") + Tlv(0x05, "")) +
               Tlv(0x03, '\0' + Seq(DerInt(N) + DerInt(E))));
}

// The reason LoadKey gives, -1 when the key loads.
int RefusalOf(const QString& Path, TKeyFileKind Kind, int* Asked = nullptr,
              QString* Detail = nullptr) {
    try {
        LoadKey(Path, Kind, [&]() -> std::optional<QByteArray> {
            if (Asked) ++*Asked;
            return QByteArray("sesame");
        });
        return -1;
    } catch (const EKeyFileRefused& Refused) {
        if (Detail) *Detail = Refused.Detail;
        return int(Refused.Reason);
    }
}

}  // namespace

class TKeyFormatsTest : public QObject {
    Q_OBJECT

    QTemporaryDir Dir;
    QString PathOf(const QString& Name) const { return Dir.filePath(Name); }
    void Write(const QString& Name, const QByteArray& Bytes) {
        QFile F(PathOf(Name));
        QVERIFY(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(F.write(Bytes), Bytes.size());
    }
    std::map<QString, std::map<std::string, TLongInteger>> Peer;  // key name -> numbers

private slots:
    void initTestCase() {
        QVERIFY(HavePeer("openssl"));
        for (const char* Bits : {"1024", "2048"}) {
            const QString Base = QStringLiteral("rsa%1").arg(Bits);
            const QString Key = PathOf(Base + ".pem");
            QVERIFY(!OpenSsl({"genrsa", "-out", Key, Bits}).isNull());
            Peer[Base] = PeerNumbers(OpenSsl({"rsa", "-in", Key, "-text", "-noout"}));
            QCOMPARE(Peer[Base].size(), size_t(8));
            auto Convert = [&](const char* Name, QStringList Args) {
                QVERIFY(!OpenSsl(Args << "-in" << Key << "-out" << PathOf(Base + Name)).isNull());
            };
            Convert(".pkcs1.pem", {"rsa", "-traditional"});
            Convert(".pkcs1.der", {"rsa", "-traditional", "-outform", "DER"});
            Convert(".pkcs8.der", {"pkcs8", "-topk8", "-nocrypt", "-outform", "DER"});
            Convert(".enc.pem",
                    {"pkcs8", "-topk8", "-v2", "aes-256-cbc", "-passout", "pass:sesame"});
            Convert(".enc.der", {"pkcs8", "-topk8", "-v2", "aes-128-cbc", "-passout", "pass:sesame",
                                 "-outform", "DER"});
            Convert(".x509.pem", {"rsa", "-pubout"});
            Convert(".x509.der", {"rsa", "-pubout", "-outform", "DER"});
            Convert(".pkcs1pub.pem", {"rsa", "-RSAPublicKey_out"});
            Write(Base + ".jwk", ModelJwk(Peer[Base], true));
            Write(Base + ".pub.json", ModelJwk(Peer[Base], false));
            if (HavePeer("ssh-keygen")) {
                QFile::setPermissions(PathOf(Base + ".pkcs1.pem"),
                                      QFile::ReadOwner | QFile::WriteOwner);
                const QByteArray Line =
                    RunPeer("ssh-keygen", {"-y", "-f", PathOf(Base + ".pkcs1.pem")});
                QVERIFY(Line.startsWith("ssh-rsa "));
                Write(Base + ".pub", Line);
            }
        }
    }

    // Every encoding loads for each request with the numbers openssl prints;
    // Load Public takes the public half of a private key.
    void peerKeysLoad_data() {
        QTest::addColumn<QString>("File");
        QTest::addColumn<bool>("Private");
        for (const char* Base : {"rsa1024", "rsa2048"}) {
            for (const char* Suffix :
                 {".pem", ".pkcs1.pem", ".pkcs1.der", ".pkcs8.der", ".enc.pem", ".enc.der", ".jwk"})
                QTest::newRow(qPrintable(QString(Base) + Suffix)) << QString(Base) + Suffix << true;
            for (const char* Suffix :
                 {".x509.pem", ".x509.der", ".pkcs1pub.pem", ".pub.json", ".pub"})
                QTest::newRow(qPrintable(QString(Base) + Suffix))
                    << QString(Base) + Suffix << false;
        }
    }

    void peerKeysLoad() {
        QFETCH(QString, File);
        QFETCH(bool, Private);
        if (File.endsWith(".pub") && !QFile::exists(PathOf(File))) QSKIP("no ssh-keygen");
        const auto& K = Peer[File.section('.', 0, 0)];
        int Asked = 0;
        const TPassphrasePrompt Ask = [&]() -> std::optional<QByteArray> {
            ++Asked;
            return QByteArray("sesame");
        };
        for (TKeyFileKind Kind :
             {TKeyFileKind::Public, TKeyFileKind::Private, TKeyFileKind::Both}) {
            if (!Private && Kind != TKeyFileKind::Public) {
                try {
                    LoadKey(PathOf(File), Kind, Ask);
                    QFAIL("a public key loaded as a private one");
                } catch (const EKeyFileRefused& Refused) {
                    QCOMPARE(int(Refused.Reason), int(TKeyRefusal::NoPrivateExponent));
                }
                continue;
            }
            const auto Key = LoadKey(PathOf(File), Kind, Ask);
            QVERIFY(Key);
            QCOMPARE(Key->N.ToString16(), K.at("modulus").ToString16());
            QCOMPARE(Hex(Key->E), Kind == TKeyFileKind::Private
                                      ? std::string("none")
                                      : K.at("publicExponent").ToString16());
            const bool WithD = Kind != TKeyFileKind::Public;
            QCOMPARE(Hex(Key->D), WithD ? K.at("privateExponent").ToString16() : "none");
            QCOMPARE(Hex(Key->P),
                     WithD && !File.endsWith(".pub") ? K.at("prime1").ToString16() : "none");
            QCOMPARE(Hex(Key->Q), WithD ? K.at("prime2").ToString16() : "none");
        }
        QCOMPARE(Asked, File.contains(".enc.") ? 3 : 0);  // once per load
    }

    void encryptedKeyRefusals() {
        const QString File = PathOf("rsa1024.enc.pem");
        auto Load = [&](std::optional<QByteArray> Answer) {
            return LoadKey(File, TKeyFileKind::Both, [&] { return Answer; });
        };
        QVERIFY(!Load(std::nullopt));  // cancelled: no key, no error
        try {
            Load(QByteArray("wrong"));
            QFAIL("a wrong passphrase opened the key");
        } catch (const EKeyFileRefused& Refused) {
            QCOMPARE(int(Refused.Reason), int(TKeyRefusal::WrongPassphrase));
        }
    }

    // The iteration count is read as the peer wrote it, from PEM and DER,
    // PBES2 and PKCS#12 schemes; a key without one gives 0.
    void pkcs8IterationCountRead_data() {
        QTest::addColumn<QStringList>("Args");
        QTest::addColumn<bool>("Pem");
        QTest::addColumn<quint64>("Count");
        QTest::newRow("PBES2, PEM")
            << QStringList{"-v2", "aes-128-cbc", "-iter", "5001"} << true << quint64(5001);
        QTest::newRow("PBES2, DER")
            << QStringList{"-v2", "aes-256-cbc", "-iter", "70000", "-outform", "DER"} << false
            << quint64(70000);
        QTest::newRow("PKCS#12 3DES")
            << QStringList{"-v1", "PBE-SHA1-3DES", "-iter", "3000"} << true << quint64(3000);
        QTest::newRow("not encrypted") << QStringList{"-nocrypt"} << true << quint64(0);
    }
    void pkcs8IterationCountRead() {
        QFETCH(QStringList, Args);
        QFETCH(bool, Pem);
        QFETCH(quint64, Count);
        const QByteArray Bytes =
            OpenSsl(QStringList{"pkcs8", "-topk8", "-in", PathOf("rsa1024.pem"), "-passout",
                                "pass:sesame"} +
                    Args);
        QVERIFY(!Bytes.isEmpty());
        QCOMPARE(EncryptedKeyIterations(Bytes, Pem), Count);
    }

    // A count beyond the bound is refused with the count, before the
    // passphrase is asked; one that fits is asked for and tried.
    void pkcs8IterationCountBounded() {
        TLongInteger Hostile(int32_t{0x7FFFFFFF}), Huge;
        Huge.FromString16("10000000000000000000");
        for (bool Pbes2 : {true, false}) {
            for (const TLongInteger* Count : {&Hostile, &Huge}) {
                const QByteArray Der = ModelEncryptedKey(*Count, Pbes2);
                QCOMPARE(EncryptedKeyIterations(Der, false) > MaxPbkdf2Iterations, true);
                for (const QByteArray& Bytes : {Der, Pem("ENCRYPTED PRIVATE KEY", Der)}) {
                    Write("hostile.key", Bytes);
                    int Asked = 0;
                    QString Detail;
                    QCOMPARE(RefusalOf(PathOf("hostile.key"), TKeyFileKind::Both, &Asked, &Detail),
                             int(TKeyRefusal::CostTooHigh));
                    QCOMPARE(Asked, 0);
                    QCOMPARE(Detail.toULongLong(), EncryptedKeyIterations(Der, false));
                }
            }
        }
        QCOMPARE(EncryptedKeyIterations(ModelEncryptedKey(TLongInteger(int32_t{10'000'001}), true),
                                        false),
                 MaxPbkdf2Iterations + 1);
        Write("fits.key", ModelEncryptedKey(TLongInteger(int32_t{2048}), true));
        int Asked = 0;
        QCOMPARE(RefusalOf(PathOf("fits.key"), TKeyFileKind::Both, &Asked),
                 int(TKeyRefusal::WrongPassphrase));
        QCOMPARE(Asked, 1);
    }

    // An encrypted EC key opened by its passphrase is no RSA key; with a
    // wrong passphrase it stays a wrong passphrase.
    void encryptedEcKeyIsNotRsa() {
        const QString Ec = PathOf("ec.pem");
        QVERIFY(!OpenSsl({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256",
                          "-out", Ec})
                     .isNull());
        for (const char* Form : {"PEM", "DER"}) {
            const QString Sealed = PathOf(QString("ec.enc.") + Form);
            QVERIFY(!OpenSsl({"pkcs8", "-topk8", "-in", Ec, "-passout", "pass:sesame", "-outform",
                              Form, "-out", Sealed})
                         .isNull());
            int Asked = 0;
            QCOMPARE(RefusalOf(Sealed, TKeyFileKind::Both, &Asked), int(TKeyRefusal::NotRsa));
            QCOMPARE(Asked, 1);
            try {
                LoadKey(Sealed, TKeyFileKind::Both, [] { return QByteArray("wrong"); });
                QFAIL("a wrong passphrase opened the key");
            } catch (const EKeyFileRefused& Refused) {
                QCOMPARE(int(Refused.Reason), int(TKeyRefusal::WrongPassphrase));
            }
        }
    }

    // Standard keys stop at OpenSSL's 16,384-bit modulus, in every format;
    // the program's own text format has no such bound here.
    void modulusBounded() {
        TLongInteger AtBound, Above, E(int32_t{65537});
        AtBound.FromString16("8" + std::string(MaxStandardModulusBits / 4 - 2, '0') + "1");
        Above.FromString16("1" + std::string(MaxStandardModulusBits / 4 - 1, '0') + "1");
        QCOMPARE(AtBound.Digit(), MaxStandardModulusBits);
        QCOMPARE(Above.Digit(), MaxStandardModulusBits + 1);
        for (const TLongInteger* N : {&AtBound, &Above}) {
            const int Expected = N == &Above ? int(TKeyRefusal::ModulusTooLarge) : -1;
            const QByteArray Der = ModelPublicKey(*N, E);
            const QByteArray Jwk = QJsonDocument(QJsonObject{{"kty", "RSA"},
                                                             {"n", ModelBase64Url(*N)},
                                                             {"e", ModelBase64Url(E)}})
                                       .toJson();
            for (const QByteArray& Bytes : {Der, Pem("PUBLIC KEY", Der), Jwk}) {
                Write("big.key", Bytes);
                QCOMPARE(RefusalOf(PathOf("big.key"), TKeyFileKind::Public), Expected);
            }
        }
        Write("big.txt", "Vantorel RSA Public Key\n" +
                             QByteArray::fromStdString(Above.ToString16()) + "\n10001\n");
        QCOMPARE(RefusalOf(PathOf("big.txt"), TKeyFileKind::Public), -1);
    }

    // E or D not below N is refused; primes that do not multiply to N are
    // dropped with a note while N, E and D load.
    void numbersMustBelongToN() {
        std::mt19937_64 Rng(11);
        const TTestKey K = MakeTestKey(Rng, 256);
        const TLongInteger N = K.LongN(), E = K.LongE(), D = K.LongD(), P = FromMpz(K.P1),
                           Q = FromMpz(K.P2);
        TLongInteger NPlus(N), QPlus(Q);
        NPlus.Add(TLongInteger(1));
        QPlus.Add(TLongInteger(2));
        struct TCase {
            const char* Name;
            TLongInteger E, D, P, Q;
            int Reason;
            bool Primes;
        };
        const TCase Cases[] = {
            {"as made", E, D, P, Q, -1, true},
            {"E = N", N, D, P, Q, int(TKeyRefusal::ExponentTooLarge), false},
            {"D above N", E, NPlus, P, Q, int(TKeyRefusal::ExponentTooLarge), false},
            {"Q not of N", E, D, P, QPlus, -1, false},
            {"P = 1, Q = N", E, D, TLongInteger(1), N, -1, false},
            {"P = N", E, D, N, TLongInteger(1), -1, false},
        };
        for (const TCase& C : Cases) {
            const QByteArray Der = ModelPrivateKey(N, C.E, C.D, C.P, C.Q);
            const QByteArray Jwk = QJsonDocument(QJsonObject{{"kty", "RSA"},
                                                             {"n", ModelBase64Url(N)},
                                                             {"e", ModelBase64Url(C.E)},
                                                             {"d", ModelBase64Url(C.D)},
                                                             {"p", ModelBase64Url(C.P)},
                                                             {"q", ModelBase64Url(C.Q)}})
                                       .toJson();
            for (const QByteArray& Bytes : {Der, Pem("RSA PRIVATE KEY", Der), Jwk}) {
                Write("numbers.key", Bytes);
                QVERIFY2(RefusalOf(PathOf("numbers.key"), TKeyFileKind::Both) == C.Reason, C.Name);
                if (C.Reason != -1) continue;
                const auto Key = LoadKey(PathOf("numbers.key"), TKeyFileKind::Both, {});
                QCOMPARE(Hex(Key->D), D.ToString16());
                QVERIFY2(bool(Key->P) == C.Primes && bool(Key->Q) == C.Primes, C.Name);
                QCOMPARE(Key->PrimesDropped, !C.Primes);
            }
        }
    }

    // Keys of the program's own arithmetic, written as PEM and DER, pass
    // openssl's check with every number as the program computed it.
    void savedPrivateKeysPassOpenSslCheck_data() {
        QTest::addColumn<int>("PrimeBits");
        QTest::addColumn<bool>("ShowPrimes");
        QTest::addColumn<bool>("KnowE");
        QTest::newRow("1024, shown primes") << 512 << true << true;
        QTest::newRow("2048, shown primes") << 1024 << true << true;
        QTest::newRow("1024, primes recovered") << 512 << false << true;
        QTest::newRow("1024, E found from the primes") << 512 << true << false;
    }

    void savedPrivateKeysPassOpenSslCheck() {
        QFETCH(int, PrimeBits);
        QFETCH(bool, ShowPrimes);
        QFETCH(bool, KnowE);
        const TOwnKey K = MakeOwnKey(PrimeBits);
        TKeySetValues Values{K.N, KnowE ? K.E : TLongInteger(), K.D, std::nullopt, std::nullopt};
        if (ShowPrimes) Values.P1 = K.P1, Values.P2 = K.P2;
        for (auto [Format, Form] :
             {std::pair{TStandardFormat::Pem, "PEM"}, std::pair{TStandardFormat::Der, "DER"}}) {
            const QByteArray Bytes = StandardKeyFileBytes(Format, TKeyFileKind::Both, Values);
            if (Format == TStandardFormat::Pem)
                QVERIFY(Bytes.startsWith("-----BEGIN RSA PRIVATE KEY-----\n"));
            Write("own.key", Bytes);
            const QByteArray Check =
                OpenSsl({"rsa", "-check", "-noout", "-inform", Form, "-in", PathOf("own.key")});
            QVERIFY2(Check.contains("RSA key ok"), Check.constData());
            const auto Numbers = PeerNumbers(
                OpenSsl({"rsa", "-text", "-noout", "-inform", Form, "-in", PathOf("own.key")}));
            QCOMPARE(Numbers.at("modulus").ToString16(), K.N.ToString16());
            QCOMPARE(Numbers.at("publicExponent").ToString16(), K.E.ToString16());
            QCOMPARE(Numbers.at("privateExponent").ToString16(), K.D.ToString16());
            TLongInteger Product(Numbers.at("prime1"));
            QCOMPARE(Product.Multiply(Numbers.at("prime2")).ToString16(), K.N.ToString16());
        }
    }

    // openssl's raw encryption with the saved public key gives what the
    // program's own power gives for the same block (openssl's block is
    // big-endian and as long as the modulus).
    void savedPublicKeyEncryptsAsOpenSsl() {
        const TOwnKey K = MakeOwnKey(512);
        const TKeySetValues Values{K.N, K.E, K.D, std::nullopt, std::nullopt};
        TLongInteger M;
        M.FromRandom(K.N.Digit() - 8);
        TLongInteger C(M);
        C.PowAndMod(K.E, K.N);
        const int Size = (K.N.Digit() + 7) / 8;
        auto Padded = [Size](const TLongInteger& V) {
            QByteArray B = BigEndianBytes(V);
            return QByteArray(Size - B.size(), '\0') + B;
        };
        Write("m.bin", Padded(M));
        for (auto [Format, Form] :
             {std::pair{TStandardFormat::Pem, "PEM"}, std::pair{TStandardFormat::Der, "DER"}}) {
            const QByteArray Bytes = StandardKeyFileBytes(Format, TKeyFileKind::Public, Values);
            if (Format == TStandardFormat::Pem)
                QVERIFY(Bytes.startsWith("-----BEGIN PUBLIC KEY-----\n"));
            Write("pub.key", Bytes);
            const QByteArray Out = OpenSsl({"pkeyutl", "-encrypt", "-pubin", "-keyform", Form,
                                            "-inkey", PathOf("pub.key"), "-pkeyopt",
                                            "rsa_padding_mode:none", "-in", PathOf("m.bin")});
            QCOMPARE(Out.toHex(), Padded(C).toHex());
        }
    }

    void savedJwkHoldsTheNumbers() {
        const TOwnKey K = MakeOwnKey(512);
        const TKeySetValues Values{K.N, K.E, K.D, K.P1, K.P2};
        const QJsonObject Private =
            QJsonDocument::fromJson(
                StandardKeyFileBytes(TStandardFormat::Jwk, TKeyFileKind::Both, Values))
                .object();
        TLongInteger P1m(K.P1), P2m(K.P2);
        P1m.Subtract(TLongInteger(1));
        P2m.Subtract(TLongInteger(1));
        const std::pair<const char*, TLongInteger> Expected[] = {
            {"n", K.N},
            {"e", K.E},
            {"d", K.D},
            {"p", K.P1},
            {"q", K.P2},
            {"dp", TLongInteger(K.D).Modulus(P1m)},
            {"dq", TLongInteger(K.D).Modulus(P2m)},
            {"qi", *ModularInverse(K.P2, K.P1)}};
        QCOMPARE(Private.value("kty").toString(), QStringLiteral("RSA"));
        for (const auto& [Name, Value] : Expected) {
            const QString Text = Private.value(Name).toString();
            QVERIFY2(!Text.contains('=') && !Text.contains('+') && !Text.contains('/'), Name);
            QCOMPARE(ModelFromBase64Url(Text).ToString16(), Value.ToString16());
        }
        const QJsonObject Public =
            QJsonDocument::fromJson(
                StandardKeyFileBytes(TStandardFormat::Jwk, TKeyFileKind::Public, Values))
                .object();
        QCOMPARE(Public.keys(), (QStringList{"e", "kty", "n"}));
    }

    void privateKeyWithoutPrimesIsRefused() {
        const TOwnKey K = MakeOwnKey(256);
        TLongInteger WrongP(K.P1);
        WrongP.Add(TLongInteger(2));
        const TKeySetValues Cases[] = {
            {K.N, TLongInteger(), K.D, std::nullopt, std::nullopt},   // no E, no primes
            {K.N, TLongInteger(), K.D, WrongP, K.P2},                 // primes not of N
            {K.N, TLongInteger(3), K.D, std::nullopt, std::nullopt},  // E not matching D
        };
        for (const TKeySetValues& Values : Cases) {
            try {
                StandardKeyFileBytes(TStandardFormat::Pem, TKeyFileKind::Private, Values);
                QFAIL("saved a private key without its primes");
            } catch (const EKeySaveRefused& Refused) {
                QCOMPARE(int(Refused.Reason), int(TKeySaveRefusal::PrimesUnknown));
            }
        }
    }

    void formatByName_data() {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<int>("Format");
        QTest::newRow("txt") << "k.txt" << int(TKeyFileFormat::Text);
        QTest::newRow("no extension") << "k" << int(TKeyFileFormat::Text);
        QTest::newRow("pem") << "/a.b/K.PEM" << int(TKeyFileFormat::Pem);
        QTest::newRow("der") << "k.der" << int(TKeyFileFormat::Der);
        QTest::newRow("jwk") << "k.jwk" << int(TKeyFileFormat::Jwk);
        QTest::newRow("json") << "k.Json" << int(TKeyFileFormat::Jwk);
        QTest::newRow("pem inside") << "k.pem.txt" << int(TKeyFileFormat::Text);
    }
    void formatByName() {
        QFETCH(QString, Name);
        QFETCH(int, Format);
        QCOMPARE(int(KeyFileFormatOf(Name)), Format);
    }
};

QTEST_GUILESS_MAIN(TKeyFormatsTest)
#include "KeyFormatsTest.moc"
