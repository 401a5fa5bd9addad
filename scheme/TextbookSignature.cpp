#include "TextbookSignature.h"

#include "LongBigEndian.h"

TSchemeOutput SignTextbook(const TSchemeKey& Key, std::span<const uint8_t> Message) {
    TSchemeOutput Out;
    if (!Key.HasPrivate()) {
        Out.Fault = TSchemeFault::NoKey;
        return Out;
    }
    const TLongInteger M = NumberOfBigEndian(Message);
    if (!M.LessThan(Key.N())) {
        Out.Fault = TSchemeFault::NotBelowN;
        return Out;
    }
    Out.Bytes = *FixedBigEndian(Key.PrivatePower(M), Key.ByteLength());
    return Out;
}

TVerifyVerdict VerifyTextbook(const TSchemeKey& Key, std::span<const uint8_t> Message,
                              std::span<const uint8_t> Signature) {
    if (!Key.HasPublic()) return TVerifyVerdict::NoKey;
    if (Signature.size() != Key.ByteLength()) return TVerifyVerdict::WrongLength;
    const TLongInteger S = NumberOfBigEndian(Signature);
    if (!S.LessThan(Key.N())) return TVerifyVerdict::NotBelowN;
    return Key.PublicPower(S).Equal(NumberOfBigEndian(Message)) ? TVerifyVerdict::Valid
                                                                : TVerifyVerdict::WrongDigest;
}
