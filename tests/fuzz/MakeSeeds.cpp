// Writes the seeds that only this program makes, with the fixed key of the
// fuzz targets: its key files of each kind, JSON Web Keys, memo texts in the
// three forms and encrypted files. Usage: fuzz_make_seeds <corpus folder>.
#include <QDir>
#include <QFile>
#include <cstdio>

#include "FileTask.h"
#include "FuzzSupport.h"
#include "KeyFiles.h"
#include "KeyFormats.h"

namespace {

void WriteSeed(const QString& Folder, const QString& Name, const QByteArray& Bytes) {
    QDir().mkpath(Folder);
    QFile File(Folder + QLatin1Char('/') + Name);
    FuzzCheck(File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size(),
              qPrintable(File.fileName()));
}

TLongInteger Hex(const char* Text) { return TLongInteger().FromString16(Text); }

// The rest of the fixed key, from the same "openssl genrsa" output.
TPrivateKeyNumbers FixedKey() {
    return {FuzzN(),
            FuzzE(),
            FuzzD(),
            Hex("E96D0F74C095C1CE6A64198A0242471AEE2F2CA1B1E2B95444952F00C8C28009"),
            Hex("CF016601B0626C9DCF2F0297422E4B13FDD4F9B0B423B55E87ADD7E35E5DAF63"),
            Hex("0F745408A3D386705724E777F6AC52AEDAC42ECD49CCBBFE7347F943B1070799"),
            Hex("5FFFDD07A17E33B307D75C533B7CEE9289E0101FD39ACFCCD40D5A1676B7E9D3"),
            Hex("B98939C6404C54F67B94F675AB201959F13BE3CE248423652369FB23A2A8EB84")};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds <corpus folder>\n");
        return 2;
    }
    const QString Root = QString::fromLocal8Bit(argv[1]);
    const TPrivateKeyNumbers Key = FixedKey();
    const std::string N = Key.N.ToString16(), E = Key.E.ToString16(), D = Key.D.ToString16();

    const QString KeyFiles = Root + QStringLiteral("/key_file");
    WriteSeed(KeyFiles, QStringLiteral("public.key"), KeyFileBytes(TKeyFileKind::Public, {N, E}));
    WriteSeed(KeyFiles, QStringLiteral("private.key"), KeyFileBytes(TKeyFileKind::Private, {N, D}));
    WriteSeed(KeyFiles, QStringLiteral("both.key"), KeyFileBytes(TKeyFileKind::Both, {N, E, D}));
    WriteSeed(KeyFiles, QStringLiteral("small.key"),
              KeyFileBytes(TKeyFileKind::Both, {"CA1", "11", "AC1"}));

    const QString Standard = Root + QStringLiteral("/standard_key");
    WriteSeed(Standard, QStringLiteral("public.jwk"),
              EncodePublicKey(TStandardFormat::Jwk, Key.N, Key.E));
    WriteSeed(Standard, QStringLiteral("private.jwk"), EncodePrivateKey(TStandardFormat::Jwk, Key));

    const QString Memos = Root + QStringLiteral("/memo_text");
    WriteSeed(Memos, QStringLiteral("hex.txt"), "12AB cd34\r\n0F");
    WriteSeed(Memos, QStringLiteral("decimal.txt"), "65537\r\n 3233");
    WriteSeed(Memos, QStringLiteral("text.txt"),
              QStringLiteral("Vantorel \u5BC6\u94A5\r\n!").toUtf8());

    const QString Encrypted = Root + QStringLiteral("/encrypted_file");
    const QByteArray Plains[] = {QByteArray(), QByteArrayLiteral("Vantorel"),
                                 QByteArray(150, '\xA5')};
    int Index = 0;
    for (const QByteArray& Plain : Plains) {
        std::vector<uint8_t> Cipher;
        TLongInteger ValueM;
        FuzzCheck(EncryptBuffer(std::vector<uint8_t>(Plain.begin(), Plain.end()), ValueM, Key.E,
                                Key.N, Cipher),
                  "encrypting a seed");
        WriteSeed(Encrypted, QStringLiteral("cipher-%1.bin").arg(++Index),
                  QByteArray(reinterpret_cast<const char*>(Cipher.data()),
                             static_cast<qsizetype>(Cipher.size())));
    }
    return 0;
}
