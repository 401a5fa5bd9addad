#include "OaepCipher.h"

#include <algorithm>

#include "ConstantTime.h"

std::optional<size_t> OaepLimit(const TSchemeKey& Key, THashKind Kind) {
    const size_t K = Key.ByteLength(), H = HashLength(Kind);
    if (K < 2 * H + 2) return std::nullopt;
    return K - 2 * H - 2;
}

TSchemeOutput EncryptOaep(const TSchemeKey& Key, THashKind Kind, std::span<const uint8_t> Label,
                          std::span<const uint8_t> Message, const TRandomBytes& Random) {
    TSchemeOutput Out;
    const size_t K = Key.ByteLength(), H = HashLength(Kind);
    if (!Key.HasPublic()) {
        Out.Fault = TSchemeFault::NoKey;
        return Out;
    }
    const std::optional<size_t> Limit = OaepLimit(Key, Kind);
    if (!Limit) {
        Out.Fault = TSchemeFault::KeyTooShort;
        Out.Limit = 2 * H + 2;
        return Out;
    }
    if (Message.size() > *Limit) {
        Out.Fault = TSchemeFault::MessageTooLong;
        Out.Limit = *Limit;
        return Out;
    }
    // DB = lHash || PS || 01 || M, then EM = 00 || maskedSeed || maskedDB.
    const size_t DbLength = K - H - 1;
    std::vector<uint8_t> Db = HashOf(Kind, Label);
    Db.resize(DbLength - Message.size() - 1, 0x00);
    Db.push_back(0x01);
    Db.insert(Db.end(), Message.begin(), Message.end());
    std::vector<uint8_t> Seed(H);
    Random(Seed);
    const std::vector<uint8_t> DbMask = Mgf1(Kind, Seed, DbLength);
    for (size_t I = 0; I < DbLength; ++I) Db[I] ^= DbMask[I];
    const std::vector<uint8_t> SeedMask = Mgf1(Kind, Db, H);
    for (size_t I = 0; I < H; ++I) Seed[I] ^= SeedMask[I];
    std::vector<uint8_t> Em(1, 0x00);
    Em.insert(Em.end(), Seed.begin(), Seed.end());
    Em.insert(Em.end(), Db.begin(), Db.end());
    Out.Bytes = PublicBlock(Key, Em).value();
    return Out;
}

TSchemeOutput DecryptOaep(const TSchemeKey& Key, THashKind Kind, std::span<const uint8_t> Label,
                          std::span<const uint8_t> Cipher) {
    TSchemeOutput Out;
    if (!Key.HasPrivate()) {
        Out.Fault = TSchemeFault::NoKey;
        return Out;
    }
    const size_t K = Key.ByteLength(), H = HashLength(Kind);
    std::optional<std::vector<uint8_t>> Em;
    if (K >= 2 * H + 2) Em = PrivateBlock(Key, Cipher);
    if (!Em) {
        Out.Fault = TSchemeFault::DecryptionFailed;
        return Out;
    }
    const size_t DbLength = K - H - 1;
    std::vector<uint8_t> Seed(Em->begin() + 1, Em->begin() + 1 + static_cast<ptrdiff_t>(H));
    std::vector<uint8_t> Db(Em->begin() + 1 + static_cast<ptrdiff_t>(H), Em->end());
    const std::vector<uint8_t> SeedMask = Mgf1(Kind, Db, H);
    for (size_t I = 0; I < H; ++I) Seed[I] ^= SeedMask[I];
    const std::vector<uint8_t> DbMask = Mgf1(Kind, Seed, DbLength);
    for (size_t I = 0; I < DbLength; ++I) Db[I] ^= DbMask[I];
    const std::vector<uint8_t> LHash = HashOf(Kind, Label);

    size_t Bad = ~ZeroMask((*Em)[0]);
    Bad |= DifferMask(LHash, std::span<const uint8_t>(Db).first(H));
    // After lHash: zeros up to the first 01, every byte read.
    size_t Found = 0, Separator = 0;
    for (size_t I = H; I < DbLength; ++I) {
        const size_t IsOne = EqualMask(Db[I], 0x01);
        const size_t IsZero = ZeroMask(Db[I]);
        Separator = Select(IsOne & ~Found, I, Separator);
        Bad |= ~Found & ~IsZero & ~IsOne;
        Found |= IsOne;
    }
    Bad |= ~Found;
    if (Bad != 0) {
        Out.Fault = TSchemeFault::DecryptionFailed;
        return Out;
    }
    Out.Bytes.assign(Db.begin() + static_cast<ptrdiff_t>(Separator) + 1, Db.end());
    return Out;
}
