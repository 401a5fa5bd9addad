#include "KeyFormats.h"

#include <openssl/core_names.h>
#include <openssl/decoder.h>
#include <openssl/encoder.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <memory>
#include <stdexcept>

#include "OpenSshKey.h"
#include "PbeCost.h"

namespace {

template <typename T, void (*Free)(T*)>
struct TFreeWith {
    void operator()(T* Object) const { Free(Object); }
};
using TBignum = std::unique_ptr<BIGNUM, TFreeWith<BIGNUM, BN_free>>;
using TPkey = std::unique_ptr<EVP_PKEY, TFreeWith<EVP_PKEY, EVP_PKEY_free>>;
using TPkeyCtx = std::unique_ptr<EVP_PKEY_CTX, TFreeWith<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using TDecoderCtx =
    std::unique_ptr<OSSL_DECODER_CTX, TFreeWith<OSSL_DECODER_CTX, OSSL_DECODER_CTX_free>>;
using TEncoderCtx =
    std::unique_ptr<OSSL_ENCODER_CTX, TFreeWith<OSSL_ENCODER_CTX, OSSL_ENCODER_CTX_free>>;
using TParamBld = std::unique_ptr<OSSL_PARAM_BLD, TFreeWith<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using TParams = std::unique_ptr<OSSL_PARAM, TFreeWith<OSSL_PARAM, OSSL_PARAM_free>>;

TBignum ToBignum(const TLongInteger& Value) {
    const std::vector<uint8_t> Bytes = Value.ToBytes();
    TBignum Result(BN_lebin2bn(Bytes.data(), static_cast<int>(Bytes.size()), nullptr));
    if (!Result) throw std::bad_alloc();
    return Result;
}

TLongInteger FromBignum(const BIGNUM* Value) {
    std::vector<uint8_t> Bytes(static_cast<size_t>(BN_num_bytes(Value)) + 1);
    BN_bn2lebinpad(Value, Bytes.data(), static_cast<int>(Bytes.size()));
    TLongInteger Result;
    Result.FromBytes(Bytes);
    return Result;
}

std::optional<TLongInteger> Param(const EVP_PKEY* Key, const char* Name) {
    BIGNUM* Value = nullptr;
    if (!EVP_PKEY_get_bn_param(Key, Name, &Value)) return std::nullopt;
    TBignum Owned(Value);
    return FromBignum(Value);
}

// The passphrase is asked for at most once per key, whatever number of
// decoders libcrypto tries.
struct TPassphraseState {
    const TPassphrasePrompt* Ask = nullptr;
    bool Asked = false;
    std::optional<QByteArray> Answer;
};

int PassphraseCallback(char* Buffer, int Size, int /*RwFlag*/, void* User) {
    auto* State = static_cast<TPassphraseState*>(User);
    if (!State->Asked) {
        State->Asked = true;
        if (*State->Ask) State->Answer = (*State->Ask)();
    }
    if (!State->Answer || State->Answer->size() > Size) return -1;
    std::copy(State->Answer->begin(), State->Answer->end(), Buffer);
    return static_cast<int>(State->Answer->size());
}

// PEM or DER through libcrypto's decoders, restricted to RSA keys.
TStandardKey DecodeWithLibcrypto(const QByteArray& Bytes, const char* InputType,
                                 const TPassphrasePrompt& Ask) {
    TStandardKey Result;
    EVP_PKEY* Raw = nullptr;
    TPassphraseState State;
    State.Ask = &Ask;
    for (const char* KeyType : {"RSA", static_cast<const char*>(nullptr)}) {
        TDecoderCtx Ctx(
            OSSL_DECODER_CTX_new_for_pkey(&Raw, InputType, nullptr, KeyType, 0, nullptr, nullptr));
        if (!Ctx) throw std::bad_alloc();
        OSSL_DECODER_CTX_set_pem_password_cb(Ctx.get(), PassphraseCallback, &State);
        const auto* Data = reinterpret_cast<const unsigned char*>(Bytes.constData());
        size_t Length = static_cast<size_t>(Bytes.size());
        const bool Decoded = OSSL_DECODER_from_data(Ctx.get(), &Data, &Length) == 1;
        ERR_clear_error();
        if (State.Asked && !State.Answer) {
            if (Raw) EVP_PKEY_free(Raw);
            Result.Status = TStandardDecoding::Cancelled;
            return Result;
        }
        if (Decoded && Raw) break;
        // The RSA decoders miss an encrypted key of another type that the
        // passphrase did open: the second pass, with the same answer, tells.
        if (State.Asked && !KeyType) {
            Result.Status = TStandardDecoding::WrongPassphrase;
            return Result;
        }
    }
    TPkey Key(Raw);
    if (!Key) {
        Result.Status = TStandardDecoding::Damaged;
        return Result;
    }
    if (!EVP_PKEY_is_a(Key.get(), "RSA")) {
        Result.Status = TStandardDecoding::NotRsa;
        return Result;
    }
    const auto N = Param(Key.get(), OSSL_PKEY_PARAM_RSA_N);
    if (!N) {
        Result.Status = TStandardDecoding::Damaged;
        return Result;
    }
    Result.Status = TStandardDecoding::Decoded;
    Result.Numbers.N = *N;
    Result.Numbers.E = Param(Key.get(), OSSL_PKEY_PARAM_RSA_E);
    Result.Numbers.D = Param(Key.get(), OSSL_PKEY_PARAM_RSA_D);
    Result.Numbers.P = Param(Key.get(), OSSL_PKEY_PARAM_RSA_FACTOR1);
    Result.Numbers.Q = Param(Key.get(), OSSL_PKEY_PARAM_RSA_FACTOR2);
    return Result;
}

// A JSON Web Key of type RSA: members n and e, optionally d, p and q, each
// base64url without padding (RFC 7518, 6.3).
TStandardKey DecodeJwk(const QByteArray& Bytes) {
    TStandardKey Result;
    Result.Status = TStandardDecoding::Damaged;
    QJsonParseError Error{};
    const QJsonDocument Document = QJsonDocument::fromJson(Bytes, &Error);
    if (Error.error != QJsonParseError::NoError || !Document.isObject()) return Result;
    const QJsonObject Key = Document.object();
    // JSON that is no JWK at all is no key; a JWK of another type is no RSA key.
    if (!Key.contains(QLatin1String("kty"))) {
        Result.Status = TStandardDecoding::NotStandard;
        return Result;
    }
    if (Key.value(QLatin1String("kty")).toString() != QLatin1String("RSA")) {
        Result.Status = TStandardDecoding::NotRsa;
        return Result;
    }
    bool Bad = false;
    auto Member = [&](const char* Name) -> std::optional<TLongInteger> {
        const QJsonValue Value = Key.value(QLatin1String(Name));
        if (Value.isUndefined()) return std::nullopt;
        const auto Decoded = QByteArray::fromBase64Encoding(
            Value.toString().toLatin1(),
            QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
        if (!Value.isString() || !Decoded || Decoded.decoded.isEmpty()) {
            Bad = true;
            return std::nullopt;
        }
        return FromBigEndianBytes(Decoded.decoded);
    };
    const auto N = Member("n");
    Result.Numbers.E = Member("e");
    Result.Numbers.D = Member("d");
    Result.Numbers.P = Member("p");
    Result.Numbers.Q = Member("q");
    if (Bad || !N || !Result.Numbers.E) return Result;
    Result.Numbers.N = *N;
    Result.Status = TStandardDecoding::Decoded;
    return Result;
}

QByteArray Base64Url(const TLongInteger& Value) {
    return BigEndianBytes(Value).toBase64(QByteArray::Base64UrlEncoding |
                                          QByteArray::OmitTrailingEquals);
}

TPkey FromNumbers(std::initializer_list<std::pair<const char*, const TLongInteger*>> Numbers,
                  int Selection) {
    TParamBld Builder(OSSL_PARAM_BLD_new());
    if (!Builder) throw std::bad_alloc();
    std::vector<TBignum> Held;
    for (const auto& [Name, Value] : Numbers) {
        Held.push_back(ToBignum(*Value));
        if (!OSSL_PARAM_BLD_push_BN(Builder.get(), Name, Held.back().get()))
            throw std::runtime_error("OSSL_PARAM_BLD_push_BN failed");
    }
    TParams Params(OSSL_PARAM_BLD_to_param(Builder.get()));
    TPkeyCtx Ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* Raw = nullptr;
    if (!Params || !Ctx || EVP_PKEY_fromdata_init(Ctx.get()) != 1 ||
        EVP_PKEY_fromdata(Ctx.get(), &Raw, Selection, Params.get()) != 1)
        throw std::runtime_error("EVP_PKEY_fromdata failed");
    return TPkey(Raw);
}

QByteArray Encode(const EVP_PKEY* Key, int Selection, TStandardFormat Format,
                  const char* Structure) {
    TEncoderCtx Ctx(OSSL_ENCODER_CTX_new_for_pkey(
        Key, Selection, Format == TStandardFormat::Pem ? "PEM" : "DER", Structure, nullptr));
    unsigned char* Data = nullptr;
    size_t Length = 0;
    if (!Ctx || OSSL_ENCODER_to_data(Ctx.get(), &Data, &Length) != 1)
        throw std::runtime_error("OSSL_ENCODER_to_data failed");
    QByteArray Result(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Length));
    OPENSSL_free(Data);
    return Result;
}

QByteArray JsonBytes(const QJsonObject& Object) {
    return QJsonDocument(Object).toJson(QJsonDocument::Indented);
}

// PEM or DER through libcrypto, after the iteration count of an encrypted
// PKCS#8 key is found bearable.
TStandardKey DecodeBounded(const QByteArray& Bytes, bool Pem, const TPassphrasePrompt& Ask) {
    const quint64 Iterations = EncryptedKeyIterations(Bytes, Pem);
    if (Iterations > MaxPbkdf2Iterations) {
        TStandardKey Result;
        Result.Status = TStandardDecoding::CostTooHigh;
        Result.Detail = QString::number(Iterations);
        return Result;
    }
    return DecodeWithLibcrypto(Bytes, Pem ? "PEM" : "DER", Ask);
}

TStandardKey Recognise(const QByteArray& Bytes, const TPassphrasePrompt& Ask) {
    const QByteArray Trimmed = Bytes.trimmed();
    if (IsOpenSshPrivateKey(Trimmed)) return DecodeOpenSshPrivateKey(Trimmed, Ask);
    if (Trimmed.contains("-----BEGIN ")) return DecodeBounded(Bytes, true, Ask);
    if (Trimmed.startsWith("ssh-") || Trimmed.startsWith("ecdsa-"))
        return DecodeOpenSshPublicLine(Trimmed);
    if (Trimmed.startsWith('{')) return DecodeJwk(Trimmed);
    // A DER key is one SEQUENCE (tag 30).
    if (!Bytes.isEmpty() && static_cast<unsigned char>(Bytes[0]) == 0x30) {
        TStandardKey Key = DecodeBounded(Bytes, false, Ask);
        if (Key.Status == TStandardDecoding::Damaged) Key.Status = TStandardDecoding::NotStandard;
        return Key;
    }
    return {};
}

// The numbers a key of N can hold: N within MaxStandardModulusBits, E and D
// below N, primes below N whose product is N (others are dropped). The bit
// lengths are compared before any product, which stays below 2 x 16,384 bits.
void Bound(TStandardKey& Key) {
    TKeyNumbers& K = Key.Numbers;
    if (K.N.Digit() > MaxStandardModulusBits) {
        Key = TStandardKey{TStandardDecoding::ModulusTooLarge, {}, {}, false};
        return;
    }
    for (const auto* Exponent : {&K.E, &K.D})
        if (*Exponent && !(*Exponent)->LessThan(K.N)) {
            Key = TStandardKey{TStandardDecoding::ExponentTooLarge, {}, {}, false};
            return;
        }
    if (!K.P && !K.Q) return;
    const TLongInteger One(1);
    bool Belong = K.P && K.Q && K.P->GreaterThan(One) && K.Q->GreaterThan(One) &&
                  K.P->LessThan(K.N) && K.Q->LessThan(K.N);
    if (Belong) Belong = TLongInteger(*K.P).Multiply(*K.Q).Equal(K.N);
    if (!Belong) {
        K.P.reset();
        K.Q.reset();
        Key.PrimesDropped = true;
    }
}

}  // namespace

TStandardKey DecodeStandardKey(const QByteArray& Bytes, const TPassphrasePrompt& Ask) {
    TStandardKey Key = Recognise(Bytes, Ask);
    if (Key.Status == TStandardDecoding::Decoded) Bound(Key);
    return Key;
}

QByteArray EncodePublicKey(TStandardFormat Format, const TLongInteger& N, const TLongInteger& E) {
    if (Format == TStandardFormat::Jwk) {
        QJsonObject Key;
        Key.insert(QLatin1String("kty"), QLatin1String("RSA"));
        Key.insert(QLatin1String("n"), QString::fromLatin1(Base64Url(N)));
        Key.insert(QLatin1String("e"), QString::fromLatin1(Base64Url(E)));
        return JsonBytes(Key);
    }
    const TPkey Key = FromNumbers({{OSSL_PKEY_PARAM_RSA_N, &N}, {OSSL_PKEY_PARAM_RSA_E, &E}},
                                  EVP_PKEY_PUBLIC_KEY);
    return Encode(Key.get(), EVP_PKEY_PUBLIC_KEY, Format, "SubjectPublicKeyInfo");
}

QByteArray EncodePrivateKey(TStandardFormat Format, const TPrivateKeyNumbers& K) {
    if (Format == TStandardFormat::Jwk) {
        QJsonObject Key;
        Key.insert(QLatin1String("kty"), QLatin1String("RSA"));
        const std::pair<const char*, const TLongInteger*> Members[] = {
            {"n", &K.N}, {"e", &K.E},   {"d", &K.D},   {"p", &K.P},
            {"q", &K.Q}, {"dp", &K.DP}, {"dq", &K.DQ}, {"qi", &K.QInv}};
        for (const auto& [Name, Value] : Members)
            Key.insert(QLatin1String(Name), QString::fromLatin1(Base64Url(*Value)));
        return JsonBytes(Key);
    }
    const TPkey Key = FromNumbers({{OSSL_PKEY_PARAM_RSA_N, &K.N},
                                   {OSSL_PKEY_PARAM_RSA_E, &K.E},
                                   {OSSL_PKEY_PARAM_RSA_D, &K.D},
                                   {OSSL_PKEY_PARAM_RSA_FACTOR1, &K.P},
                                   {OSSL_PKEY_PARAM_RSA_FACTOR2, &K.Q},
                                   {OSSL_PKEY_PARAM_RSA_EXPONENT1, &K.DP},
                                   {OSSL_PKEY_PARAM_RSA_EXPONENT2, &K.DQ},
                                   {OSSL_PKEY_PARAM_RSA_COEFFICIENT1, &K.QInv}},
                                  EVP_PKEY_KEYPAIR);
    return Encode(Key.get(), EVP_PKEY_KEYPAIR, Format, "type-specific");
}
