#include "Pkcs1Cipher.h"

#include "ConstantTime.h"

std::optional<size_t> Pkcs1CipherLimit(const TSchemeKey& Key) {
    if (Key.ByteLength() < 11) return std::nullopt;
    return Key.ByteLength() - 11;
}

TSchemeOutput EncryptPkcs1(const TSchemeKey& Key, std::span<const uint8_t> Message,
                           const TRandomBytes& Random) {
    TSchemeOutput Out;
    if (!Key.HasPublic()) {
        Out.Fault = TSchemeFault::NoKey;
        return Out;
    }
    const std::optional<size_t> Limit = Pkcs1CipherLimit(Key);
    if (!Limit) {
        Out.Fault = TSchemeFault::KeyTooShort;
        Out.Limit = 11;
        return Out;
    }
    if (Message.size() > *Limit) {
        Out.Fault = TSchemeFault::MessageTooLong;
        Out.Limit = *Limit;
        return Out;
    }
    // PS: random bytes, each zero drawn again.
    std::vector<uint8_t> Ps(Key.ByteLength() - Message.size() - 3);
    Random(Ps);
    for (uint8_t& Byte : Ps)
        while (Byte == 0) Random(std::span<uint8_t>(&Byte, 1));
    std::vector<uint8_t> Em = {0x00, 0x02};
    Em.insert(Em.end(), Ps.begin(), Ps.end());
    Em.push_back(0x00);
    Em.insert(Em.end(), Message.begin(), Message.end());
    Out.Bytes = PublicBlock(Key, Em).value();
    return Out;
}

TSchemeOutput DecryptPkcs1(const TSchemeKey& Key, std::span<const uint8_t> Cipher) {
    TSchemeOutput Out;
    if (!Key.HasPrivate()) {
        Out.Fault = TSchemeFault::NoKey;
        return Out;
    }
    std::optional<std::vector<uint8_t>> Em;
    if (Key.ByteLength() >= 11) Em = PrivateBlock(Key, Cipher);
    if (!Em) {
        Out.Fault = TSchemeFault::DecryptionFailed;
        return Out;
    }
    size_t Bad = ~ZeroMask((*Em)[0]) | ~EqualMask((*Em)[1], 0x02);
    // The separator: the first zero after 00 02, with at least 8 bytes of PS.
    size_t Found = 0, Separator = 0;
    for (size_t I = 2; I < Em->size(); ++I) {
        const size_t IsZero = ZeroMask((*Em)[I]);
        Separator = Select(IsZero & ~Found, I, Separator);
        Found |= IsZero;
    }
    Bad |= ~Found | LessMask(Separator, 10);
    if (Bad != 0) {
        Out.Fault = TSchemeFault::DecryptionFailed;
        return Out;
    }
    Out.Bytes.assign(Em->begin() + static_cast<ptrdiff_t>(Separator) + 1, Em->end());
    return Out;
}
