#include "SchemeChoice.h"

#include "LongBigEndian.h"
#include "OaepCipher.h"
#include "Pkcs1Cipher.h"
#include "Pkcs1Signature.h"
#include "PssSignature.h"
#include "TextbookSignature.h"

std::string_view SignatureSchemeName(TSignatureScheme Scheme) {
    switch (Scheme) {
        case TSignatureScheme::Pkcs1:
            return "pkcs1";
        case TSignatureScheme::Pss:
            return "pss";
        case TSignatureScheme::Textbook:
            return "textbook";
    }
    return "pkcs1";
}

std::optional<TSignatureScheme> SignatureSchemeNamed(std::string_view Name) {
    for (TSignatureScheme Scheme :
         {TSignatureScheme::Pkcs1, TSignatureScheme::Pss, TSignatureScheme::Textbook})
        if (SignatureSchemeName(Scheme) == Name) return Scheme;
    return std::nullopt;
}

TSchemeOutput SignMessage(const TSchemeKey& Key, const TSignatureChoice& Choice,
                          std::span<const uint8_t> Message, const TRandomBytes& Random) {
    switch (Choice.Scheme) {
        case TSignatureScheme::Pkcs1:
            return SignPkcs1(Key, Choice.Hash, HashOf(Choice.Hash, Message));
        case TSignatureScheme::Pss:
            return SignPss(Key, Choice.Hash, HashOf(Choice.Hash, Message), Choice.SaltLength,
                           Random);
        case TSignatureScheme::Textbook:
            break;
    }
    return SignTextbook(Key, Message);
}

TVerifyVerdict VerifyMessage(const TSchemeKey& Key, const TSignatureChoice& Choice,
                             std::span<const uint8_t> Message, std::span<const uint8_t> Signature) {
    switch (Choice.Scheme) {
        case TSignatureScheme::Pkcs1:
            return VerifyPkcs1(Key, Choice.Hash, HashOf(Choice.Hash, Message), Signature);
        case TSignatureScheme::Pss:
            return VerifyPss(Key, Choice.Hash, HashOf(Choice.Hash, Message), Signature,
                             Choice.SaltLength);
        case TSignatureScheme::Textbook:
            break;
    }
    return VerifyTextbook(Key, Message, Signature);
}

std::string_view PaddingName(TPadding Padding) {
    switch (Padding) {
        case TPadding::None:
            return "none";
        case TPadding::Oaep:
            return "oaep";
        case TPadding::Pkcs1:
            return "pkcs1";
    }
    return "none";
}

std::optional<TPadding> PaddingNamed(std::string_view Name) {
    for (TPadding Padding : {TPadding::None, TPadding::Oaep, TPadding::Pkcs1})
        if (PaddingName(Padding) == Name) return Padding;
    return std::nullopt;
}

std::optional<size_t> PaddedMessageLimit(const TSchemeKey& Key, const TPaddingChoice& Choice) {
    switch (Choice.Padding) {
        case TPadding::Oaep:
            return OaepLimit(Key, Choice.Hash);
        case TPadding::Pkcs1:
            return Pkcs1CipherLimit(Key);
        case TPadding::None:
            break;
    }
    if (Key.ByteLength() < 2) return std::nullopt;
    return Key.ByteLength() - 1;
}

TSchemeOutput EncryptPadded(const TSchemeKey& Key, const TPaddingChoice& Choice,
                            std::span<const uint8_t> Message, const TRandomBytes& Random) {
    switch (Choice.Padding) {
        case TPadding::Oaep:
            return EncryptOaep(Key, Choice.Hash, Choice.Label, Message, Random);
        case TPadding::Pkcs1:
            return EncryptPkcs1(Key, Message, Random);
        case TPadding::None:
            break;
    }
    TSchemeOutput Out;
    const std::optional<size_t> Limit = PaddedMessageLimit(Key, Choice);
    if (!Key.HasPublic()) {
        Out.Fault = TSchemeFault::NoKey;
    } else if (!Limit) {
        Out.Fault = TSchemeFault::KeyTooShort;
        Out.Limit = 2;
    } else if (Message.size() > *Limit) {
        Out.Fault = TSchemeFault::MessageTooLong;
        Out.Limit = *Limit;
    } else {
        Out.Bytes = *FixedBigEndian(Key.PublicPower(NumberOfBigEndian(Message)), Key.ByteLength());
    }
    return Out;
}

TSchemeOutput DecryptPadded(const TSchemeKey& Key, const TPaddingChoice& Choice,
                            std::span<const uint8_t> Cipher) {
    switch (Choice.Padding) {
        case TPadding::Oaep:
            return DecryptOaep(Key, Choice.Hash, Choice.Label, Cipher);
        case TPadding::Pkcs1:
            return DecryptPkcs1(Key, Cipher);
        case TPadding::None:
            break;
    }
    TSchemeOutput Out;
    if (!Key.HasPrivate()) {
        Out.Fault = TSchemeFault::NoKey;
        return Out;
    }
    std::optional<std::vector<uint8_t>> Block = PrivateBlock(Key, Cipher);
    if (!Block) {
        Out.Fault = TSchemeFault::DecryptionFailed;
        return Out;
    }
    Out.Bytes = MinimalBigEndian(NumberOfBigEndian(*Block));
    return Out;
}
