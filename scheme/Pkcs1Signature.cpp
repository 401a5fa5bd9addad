#include "Pkcs1Signature.h"

#include <algorithm>

namespace {

// Why a recovered block Em is not Expected, for the report only: a block
// that is not 00 01 FF..FF 00 followed by a DigestInfo prefix of one of the
// hashes and a digest of its length is bad padding; one with another hash's
// prefix names the wrong hash; one with Kind's prefix holds another digest.
TVerifyVerdict Pkcs1Fault(THashKind Kind, const std::vector<uint8_t>& Em) {
    size_t I = 2;
    if (Em.size() < 11 || Em[0] != 0x00 || Em[1] != 0x01) return TVerifyVerdict::BadPadding;
    while (I < Em.size() && Em[I] == 0xff) ++I;
    if (I < 10 || I >= Em.size() || Em[I] != 0x00) return TVerifyVerdict::BadPadding;
    const std::span<const uint8_t> T(Em.data() + I + 1, Em.size() - I - 1);
    for (THashKind Other : AllHashKinds) {
        const std::span<const uint8_t> Prefix = DigestInfoPrefix(Other);
        if (T.size() != Prefix.size() + HashLength(Other) ||
            !std::equal(Prefix.begin(), Prefix.end(), T.begin()))
            continue;
        return Other == Kind ? TVerifyVerdict::WrongDigest : TVerifyVerdict::WrongHash;
    }
    return TVerifyVerdict::BadPadding;
}

}  // namespace

std::optional<std::vector<uint8_t>> Pkcs1SignatureBlock(THashKind Kind,
                                                        std::span<const uint8_t> Digest, size_t K) {
    const std::span<const uint8_t> Prefix = DigestInfoPrefix(Kind);
    const size_t TLength = Prefix.size() + Digest.size();
    if (K < TLength + 11) return std::nullopt;
    std::vector<uint8_t> Em(K, 0xff);
    Em[0] = 0x00;
    Em[1] = 0x01;
    Em[K - TLength - 1] = 0x00;
    std::copy(Prefix.begin(), Prefix.end(), Em.end() - static_cast<ptrdiff_t>(TLength));
    std::copy(Digest.begin(), Digest.end(), Em.end() - static_cast<ptrdiff_t>(Digest.size()));
    return Em;
}

TSchemeOutput SignPkcs1(const TSchemeKey& Key, THashKind Kind, std::span<const uint8_t> Digest) {
    TSchemeOutput Out;
    if (Kind == THashKind::Sha1) {
        Out.Fault = TSchemeFault::VerifyOnlyHash;
        return Out;
    }
    if (!Key.HasPrivate()) {
        Out.Fault = TSchemeFault::NoKey;
        return Out;
    }
    const std::optional<std::vector<uint8_t>> Em =
        Pkcs1SignatureBlock(Kind, Digest, Key.ByteLength());
    if (!Em) {
        Out.Fault = TSchemeFault::KeyTooShort;
        Out.Limit = DigestInfoPrefix(Kind).size() + Digest.size() + 11;
        return Out;
    }
    // The block starts 00 01, so its number is below N (whose top byte is
    // not zero) whenever K is N's byte length.
    Out.Bytes = PrivateBlock(Key, *Em).value();
    return Out;
}

TVerifyVerdict VerifyPkcs1(const TSchemeKey& Key, THashKind Kind, std::span<const uint8_t> Digest,
                           std::span<const uint8_t> Signature) {
    if (!Key.HasPublic()) return TVerifyVerdict::NoKey;
    if (Signature.size() != Key.ByteLength()) return TVerifyVerdict::WrongLength;
    const std::optional<std::vector<uint8_t>> Em = PublicBlock(Key, Signature);
    if (!Em) return TVerifyVerdict::NotBelowN;
    const std::optional<std::vector<uint8_t>> Expected =
        Pkcs1SignatureBlock(Kind, Digest, Key.ByteLength());
    if (Expected && *Em == *Expected) return TVerifyVerdict::Valid;
    return Pkcs1Fault(Kind, *Em);
}
