#include "PssSignature.h"

#include <algorithm>

namespace {

// H = Hash(00 00 00 00 00 00 00 00 || mHash || salt).
std::vector<uint8_t> SaltedHash(THashKind Kind, std::span<const uint8_t> Digest,
                                std::span<const uint8_t> Salt) {
    static constexpr uint8_t Zeros[8] = {};
    THasher Hasher(Kind);
    Hasher.Update(Zeros);
    Hasher.Update(Digest);
    Hasher.Update(Salt);
    return Hasher.Final();
}

size_t EmBitsOf(const TSchemeKey& Key) { return static_cast<size_t>(Key.N().Digit()) - 1; }

// The byte mask that clears the 8 * emLen - emBits top bits of EM's first byte.
uint8_t TopMask(size_t EmBits) {
    const size_t Unused = 8 * ((EmBits + 7) / 8) - EmBits;
    return static_cast<uint8_t>(0xff >> Unused);
}

// EMSA-PSS-VERIFY (9.1.2) of EM against Digest; SaltLength not given takes
// the salt that the first 01 byte after the zeros marks.
TVerifyVerdict CheckPssBlock(THashKind Kind, std::span<const uint8_t> Digest,
                             std::vector<uint8_t> Em, size_t EmBits,
                             std::optional<size_t> SaltLength) {
    const size_t HLength = HashLength(Kind);
    const size_t EmLength = Em.size();
    if (EmLength < HLength + SaltLength.value_or(0) + 2) return TVerifyVerdict::BadPadding;
    if (Em.back() != 0xbc) return TVerifyVerdict::BadPadding;
    const size_t DbLength = EmLength - HLength - 1;
    if ((Em[0] & ~TopMask(EmBits)) != 0) return TVerifyVerdict::BadPadding;
    const std::span<const uint8_t> H(Em.data() + DbLength, HLength);
    const std::vector<uint8_t> Mask = Mgf1(Kind, H, DbLength);
    std::vector<uint8_t> Db(DbLength);
    for (size_t I = 0; I < DbLength; ++I) Db[I] = Em[I] ^ Mask[I];
    Db[0] &= TopMask(EmBits);
    size_t One = 0;
    while (One < DbLength && Db[One] == 0) ++One;
    if (One == DbLength || Db[One] != 0x01) return TVerifyVerdict::BadPadding;
    const size_t Found = DbLength - One - 1;
    if (SaltLength && Found != *SaltLength) return TVerifyVerdict::BadPadding;
    const std::span<const uint8_t> Salt(Db.data() + One + 1, Found);
    const std::vector<uint8_t> Expected = SaltedHash(Kind, Digest, Salt);
    return std::equal(Expected.begin(), Expected.end(), H.begin(), H.end())
               ? TVerifyVerdict::Valid
               : TVerifyVerdict::WrongDigest;
}

}  // namespace

std::optional<std::vector<uint8_t>> PssSignatureBlock(THashKind Kind,
                                                      std::span<const uint8_t> Digest,
                                                      std::span<const uint8_t> Salt,
                                                      size_t EmBits) {
    const size_t HLength = HashLength(Kind);
    const size_t EmLength = (EmBits + 7) / 8;
    if (EmLength < HLength + Salt.size() + 2) return std::nullopt;
    const std::vector<uint8_t> H = SaltedHash(Kind, Digest, Salt);
    const size_t DbLength = EmLength - HLength - 1;
    std::vector<uint8_t> Db(DbLength, 0);
    Db[DbLength - Salt.size() - 1] = 0x01;
    std::copy(Salt.begin(), Salt.end(), Db.end() - static_cast<ptrdiff_t>(Salt.size()));
    const std::vector<uint8_t> Mask = Mgf1(Kind, H, DbLength);
    std::vector<uint8_t> Em(EmLength);
    for (size_t I = 0; I < DbLength; ++I) Em[I] = Db[I] ^ Mask[I];
    Em[0] &= TopMask(EmBits);
    std::copy(H.begin(), H.end(), Em.begin() + static_cast<ptrdiff_t>(DbLength));
    Em.back() = 0xbc;
    return Em;
}

std::optional<size_t> PssMaxSaltLength(const TSchemeKey& Key, THashKind Kind) {
    if (Key.ByteLength() == 0) return std::nullopt;
    const size_t EmLength = (EmBitsOf(Key) + 7) / 8;
    if (EmLength < HashLength(Kind) + 2) return std::nullopt;
    return EmLength - HashLength(Kind) - 2;
}

TSchemeOutput SignPss(const TSchemeKey& Key, THashKind Kind, std::span<const uint8_t> Digest,
                      std::optional<size_t> SaltLength, const TRandomBytes& Random) {
    TSchemeOutput Out;
    if (Kind == THashKind::Sha1) {
        Out.Fault = TSchemeFault::VerifyOnlyHash;
        return Out;
    }
    if (!Key.HasPrivate()) {
        Out.Fault = TSchemeFault::NoKey;
        return Out;
    }
    const size_t Salt = SaltLength.value_or(HashLength(Kind));
    const std::optional<size_t> MaxSalt = PssMaxSaltLength(Key, Kind);
    if (!MaxSalt) {
        Out.Fault = TSchemeFault::KeyTooShort;
        // emLen >= hLen + 2 needs at least that many bytes of N (one more
        // when N's top byte holds a single bit).
        Out.Limit = HashLength(Kind) + 2;
        return Out;
    }
    if (Salt > *MaxSalt) {
        Out.Fault = TSchemeFault::SaltTooLong;
        Out.Limit = *MaxSalt;
        return Out;
    }
    std::vector<uint8_t> SaltBytes(Salt);
    Random(SaltBytes);
    std::vector<uint8_t> Em = *PssSignatureBlock(Kind, Digest, SaltBytes, EmBitsOf(Key));
    // emLen is k - 1 when N's bit length is 1 more than a multiple of 8.
    Em.insert(Em.begin(), Key.ByteLength() - Em.size(), 0x00);
    Out.Bytes = PrivateBlock(Key, Em).value();
    return Out;
}

TVerifyVerdict VerifyPss(const TSchemeKey& Key, THashKind Kind, std::span<const uint8_t> Digest,
                         std::span<const uint8_t> Signature, std::optional<size_t> SaltLength) {
    if (!Key.HasPublic()) return TVerifyVerdict::NoKey;
    if (Signature.size() != Key.ByteLength()) return TVerifyVerdict::WrongLength;
    std::optional<std::vector<uint8_t>> Block = PublicBlock(Key, Signature);
    if (!Block) return TVerifyVerdict::NotBelowN;
    const size_t EmBits = EmBitsOf(Key);
    const size_t EmLength = (EmBits + 7) / 8;
    // I2OSP(m, emLen): a block with a non-zero byte above emLen is no EM.
    const size_t Extra = Block->size() - EmLength;
    for (size_t I = 0; I < Extra; ++I)
        if ((*Block)[I] != 0) return TVerifyVerdict::BadPadding;
    Block->erase(Block->begin(), Block->begin() + static_cast<ptrdiff_t>(Extra));
    return CheckPssBlock(Kind, Digest, std::move(*Block), EmBits, SaltLength);
}
