#include "OpenSshKey.h"

#include <openssl/evp.h>

#include <QList>
#include <memory>

#include "BcryptPbkdf.h"

namespace {

const QByteArray Begin = "-----BEGIN OPENSSH PRIVATE KEY-----";
const QByteArray End = "-----END OPENSSH PRIVATE KEY-----";
const QByteArray Magic("openssh-key-v1\0", 15);

// The SSH wire encoding (RFC 4251, 5): uint32 big-endian, string = uint32
// length and bytes, mpint = string of two's complement big-endian bytes.
class TSshReader {
public:
    explicit TSshReader(const QByteArray& Data) : Data(Data) {}
    bool Uint32(quint32& Out) {
        if (Data.size() - At < 4) return false;
        const auto* B = reinterpret_cast<const unsigned char*>(Data.constData() + At);
        Out = (quint32(B[0]) << 24) | (quint32(B[1]) << 16) | (quint32(B[2]) << 8) | B[3];
        At += 4;
        return true;
    }
    bool String(QByteArray& Out) {
        quint32 Length = 0;
        if (!Uint32(Length) || Length > quint32(Data.size() - At)) return false;
        Out = Data.mid(At, Length);
        At += Length;
        return true;
    }
    // A key's numbers are positive: an empty or negative mpint is refused.
    bool Mpint(TLongInteger& Out) {
        QByteArray Bytes;
        if (!String(Bytes) || Bytes.isEmpty() || (Bytes[0] & 0x80)) return false;
        Out = FromBigEndianBytes(Bytes);
        return true;
    }
    bool Bytes(qsizetype Size, QByteArray& Out) {
        if (Data.size() - At < Size) return false;
        Out = Data.mid(At, Size);
        At += Size;
        return true;
    }
    QByteArray Rest() const { return Data.mid(At); }
    bool AtEnd() const { return At == Data.size(); }

private:
    QByteArray Data;
    qsizetype At = 0;
};

// A name from the file, fit for a message: at most 64 characters, anything
// but printable ASCII shown as "?".
QString Printable(const QByteArray& Name) {
    QString Text = QString::fromLatin1(Name.left(64));
    for (QChar& Ch : Text)
        if (Ch.unicode() < 0x20 || Ch.unicode() > 0x7E) Ch = QLatin1Char('?');
    return Text;
}

TStandardKey WithStatus(TStandardDecoding Status, const QString& Detail = QString()) {
    TStandardKey Key;
    Key.Status = Status;
    Key.Detail = Detail;
    return Key;
}

// The public blob "ssh-rsa", e, n; OtherSshType for a blob of another type.
TStandardKey DecodePublicBlob(const QByteArray& Blob) {
    TSshReader Reader(Blob);
    QByteArray Type;
    if (!Reader.String(Type)) return WithStatus(TStandardDecoding::Damaged);
    if (Type != "ssh-rsa") return WithStatus(TStandardDecoding::OtherSshType, Printable(Type));
    TStandardKey Key;
    TLongInteger E;
    if (!Reader.Mpint(E) || !Reader.Mpint(Key.Numbers.N) || !Reader.AtEnd())
        return WithStatus(TStandardDecoding::Damaged);
    Key.Numbers.E = E;
    Key.Status = TStandardDecoding::Decoded;
    return Key;
}

// The base64 between the armour lines, line breaks removed.
std::optional<QByteArray> Unarmour(const QByteArray& Bytes) {
    const qsizetype From = Bytes.indexOf(Begin);
    const qsizetype To = Bytes.indexOf(End, From);
    if (From < 0 || To < 0) return std::nullopt;
    QByteArray Body = Bytes.mid(From + Begin.size(), To - From - Begin.size());
    Body.replace('\n', "").replace('\r', "").replace(' ', "").replace('\t', "");
    auto Decoded = QByteArray::fromBase64Encoding(Body, QByteArray::AbortOnBase64DecodingErrors);
    if (!Decoded) return std::nullopt;
    return Decoded.decoded;
}

// The private section: two equal check words, the key, a comment and the
// padding 1, 2, 3, ... up to the cipher's block. NoCheck: the check words
// differ (a wrong passphrase, when encrypted).
enum class TSection { Read, NoCheck, Damaged };

TSection ReadPrivateSection(const QByteArray& Plain, int BlockSize, const TKeyNumbers& Public,
                            TKeyNumbers& Out) {
    TSshReader Reader(Plain);
    quint32 Check1 = 0, Check2 = 0;
    if (!Reader.Uint32(Check1) || !Reader.Uint32(Check2)) return TSection::Damaged;
    if (Check1 != Check2) return TSection::NoCheck;
    QByteArray Type, Comment;
    TLongInteger N, E, D, QInv, P, Q;
    if (!Reader.String(Type) || Type != "ssh-rsa" || !Reader.Mpint(N) || !Reader.Mpint(E) ||
        !Reader.Mpint(D) || !Reader.Mpint(QInv) || !Reader.Mpint(P) || !Reader.Mpint(Q) ||
        !Reader.String(Comment))
        return TSection::Damaged;
    const QByteArray Padding = Reader.Rest();
    if (Padding.size() >= BlockSize) return TSection::Damaged;
    for (qsizetype i = 0; i < Padding.size(); ++i)
        if (static_cast<unsigned char>(Padding[i]) != i + 1) return TSection::Damaged;
    if (!N.Equal(Public.N) || !E.Equal(*Public.E)) return TSection::Damaged;
    Out.N = N;
    Out.E = E;
    Out.D = D;
    Out.P = P;
    Out.Q = Q;
    return TSection::Read;
}

template <typename T, void (*Free)(T*)>
struct TFreeWith {
    void operator()(T* Object) const { Free(Object); }
};
using TCipher = std::unique_ptr<EVP_CIPHER, TFreeWith<EVP_CIPHER, EVP_CIPHER_free>>;
using TCipherCtx = std::unique_ptr<EVP_CIPHER_CTX, TFreeWith<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>>;

// The OpenSSH cipher names read here and libcrypto's names for them.
const char* LibcryptoCipher(const QByteArray& Name) {
    static const std::pair<const char*, const char*> Names[] = {
        {"aes128-ctr", "AES-128-CTR"}, {"aes192-ctr", "AES-192-CTR"},
        {"aes256-ctr", "AES-256-CTR"}, {"aes128-cbc", "AES-128-CBC"},
        {"aes192-cbc", "AES-192-CBC"}, {"aes256-cbc", "AES-256-CBC"}};
    for (const auto& [Ssh, Ours] : Names)
        if (Name == Ssh) return Ours;
    return nullptr;
}

QByteArray Decrypt(const EVP_CIPHER* Cipher, const QByteArray& KeyAndIv, const QByteArray& Data) {
    TCipherCtx Ctx(EVP_CIPHER_CTX_new());
    if (!Ctx) throw std::bad_alloc();
    const auto* Key = reinterpret_cast<const unsigned char*>(KeyAndIv.constData());
    const int KeySize = EVP_CIPHER_get_key_length(Cipher);
    QByteArray Plain(Data.size() + EVP_MAX_BLOCK_LENGTH, '\0');
    int Length = 0, Final = 0;
    auto* Out = reinterpret_cast<unsigned char*>(Plain.data());
    if (EVP_DecryptInit_ex2(Ctx.get(), Cipher, Key, Key + KeySize, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(Ctx.get(), 0) != 1 ||
        EVP_DecryptUpdate(Ctx.get(), Out, &Length,
                          reinterpret_cast<const unsigned char*>(Data.constData()),
                          static_cast<int>(Data.size())) != 1 ||
        EVP_DecryptFinal_ex(Ctx.get(), Out + Length, &Final) != 1)
        return QByteArray();
    Plain.truncate(Length + Final);
    return Plain;
}

}  // namespace

TStandardKey DecodeOpenSshPublicLine(const QByteArray& Line) {
    const QList<QByteArray> Fields = Line.simplified().split(' ');
    if (Fields.size() < 2) return WithStatus(TStandardDecoding::Damaged);
    if (Fields[0] != "ssh-rsa")
        return WithStatus(TStandardDecoding::OtherSshType, Printable(Fields[0]));
    const auto Decoded =
        QByteArray::fromBase64Encoding(Fields[1], QByteArray::AbortOnBase64DecodingErrors);
    if (!Decoded) return WithStatus(TStandardDecoding::Damaged);
    TStandardKey Key = DecodePublicBlob(Decoded.decoded);
    // The blob must be of the type the line names.
    if (Key.Status == TStandardDecoding::OtherSshType)
        return WithStatus(TStandardDecoding::Damaged);
    return Key;
}

bool IsOpenSshPrivateKey(const QByteArray& Bytes) { return Bytes.contains(Begin); }

TStandardKey DecodeOpenSshPrivateKey(const QByteArray& Bytes, const TPassphrasePrompt& Ask) {
    const auto Blob = Unarmour(Bytes);
    if (!Blob) return WithStatus(TStandardDecoding::Damaged);
    TSshReader Reader(*Blob);
    QByteArray Head, CipherName, KdfName, KdfOptions, PublicBlob, Encrypted;
    quint32 Count = 0;
    if (!Reader.Bytes(Magic.size(), Head) || Head != Magic || !Reader.String(CipherName) ||
        !Reader.String(KdfName) || !Reader.String(KdfOptions) || !Reader.Uint32(Count) ||
        Count != 1 || !Reader.String(PublicBlob))
        return WithStatus(TStandardDecoding::Damaged);
    const TStandardKey Public = DecodePublicBlob(PublicBlob);
    if (Public.Status != TStandardDecoding::Decoded) return Public;
    // A cipher not read here may lay out the rest otherwise (GCM appends
    // its tag): it is named before the rest is read.
    const char* Name = LibcryptoCipher(CipherName);
    if (!Name && CipherName != "none")
        return WithStatus(TStandardDecoding::OtherCipher, Printable(CipherName));
    if (!Reader.String(Encrypted) || !Reader.AtEnd()) return WithStatus(TStandardDecoding::Damaged);

    TStandardKey Key;
    auto Finish = [&](TSection Section) {
        if (Section != TSection::Read) return WithStatus(TStandardDecoding::Damaged);
        Key.Status = TStandardDecoding::Decoded;
        return Key;
    };
    if (CipherName == "none") {
        if (KdfName != "none" || !KdfOptions.isEmpty())
            return WithStatus(TStandardDecoding::Damaged);
        return Finish(ReadPrivateSection(Encrypted, 8, Public.Numbers, Key.Numbers));
    }
    if (KdfName != "bcrypt") return WithStatus(TStandardDecoding::OtherCipher, Printable(KdfName));
    TSshReader Options(KdfOptions);
    QByteArray Salt;
    quint32 Rounds = 0;
    if (!Options.String(Salt) || Salt.isEmpty() || !Options.Uint32(Rounds) || Rounds < 1 ||
        !Options.AtEnd())
        return WithStatus(TStandardDecoding::Damaged);
    if (Rounds > MaxBcryptRounds)
        return WithStatus(TStandardDecoding::CostTooHigh, QString::number(Rounds));
    const TCipher Cipher(EVP_CIPHER_fetch(nullptr, Name, nullptr));
    if (!Cipher) throw std::bad_alloc();
    const int BlockSize = 16;
    if (Encrypted.isEmpty() || Encrypted.size() % BlockSize)
        return WithStatus(TStandardDecoding::Damaged);
    for (int Try = 0; Try < MaxPassphraseTries; ++Try) {
        const std::optional<QByteArray> Passphrase = Ask ? Ask() : std::nullopt;
        if (!Passphrase) return WithStatus(TStandardDecoding::Cancelled);
        // ssh-keygen never encrypts with an empty passphrase: it is a wrong one.
        const QByteArray KeyAndIv = BcryptPbkdf(
            *Passphrase, Salt, Rounds,
            EVP_CIPHER_get_key_length(Cipher.get()) + EVP_CIPHER_get_iv_length(Cipher.get()));
        if (KeyAndIv.isEmpty()) continue;
        const QByteArray Plain = Decrypt(Cipher.get(), KeyAndIv, Encrypted);
        if (Plain.isEmpty()) return WithStatus(TStandardDecoding::Damaged);
        const TSection Section = ReadPrivateSection(Plain, BlockSize, Public.Numbers, Key.Numbers);
        if (Section != TSection::NoCheck) return Finish(Section);
    }
    return WithStatus(TStandardDecoding::WrongPassphrase);
}
