#include "SchemeKey.h"

#include "LongBigEndian.h"

namespace {

bool Positive(const std::optional<TLongInteger>& Value) {
    return Value && Value->Symb() && !Value->IsZero();
}

}  // namespace

TSchemeKey::TSchemeKey(TLongInteger N, std::optional<TLongInteger> E, std::optional<TLongInteger> D,
                       std::optional<TLongInteger> P, std::optional<TLongInteger> Q)
    : FN(std::move(N)), FE(std::move(E)), FD(std::move(D)) {
    FByteLength = FN.Symb() && !FN.IsZero() ? static_cast<size_t>(FN.Digit() + 7) / 8 : 0;
    if (P && Q && Positive(FD) && HasPrivate()) FCrt = TCrtPower::Make(*P, *Q, FN, *FD);
}

bool TSchemeKey::HasPublic() const {
    return Positive(FE) && FN.Symb() && FN.GreaterThan(TLongInteger(int32_t{1}));
}

bool TSchemeKey::HasPrivate() const {
    return Positive(FD) && FN.Symb() && FN.GreaterThan(TLongInteger(int32_t{1}));
}

TLongInteger TSchemeKey::PublicPower(const TLongInteger& Value) const {
    TLongInteger Result(Value);
    Result.PowAndMod(*FE, FN);
    return Result;
}

TLongInteger TSchemeKey::PrivatePower(const TLongInteger& Value) const {
    TLongInteger Result(Value);
    if (FCrt)
        FCrt->Apply(Result);
    else
        Result.PowAndMod(*FD, FN);
    return Result;
}

namespace {

std::optional<std::vector<uint8_t>> BlockPower(const TSchemeKey& Key,
                                               std::span<const uint8_t> Block, bool Public) {
    if (!(Public ? Key.HasPublic() : Key.HasPrivate()) || Block.size() != Key.ByteLength())
        return std::nullopt;
    const TLongInteger Value = NumberOfBigEndian(Block);
    if (!Value.LessThan(Key.N())) return std::nullopt;
    return FixedBigEndian(Public ? Key.PublicPower(Value) : Key.PrivatePower(Value),
                          Key.ByteLength());
}

}  // namespace

std::optional<std::vector<uint8_t>> PublicBlock(const TSchemeKey& Key,
                                                std::span<const uint8_t> Block) {
    return BlockPower(Key, Block, true);
}

std::optional<std::vector<uint8_t>> PrivateBlock(const TSchemeKey& Key,
                                                 std::span<const uint8_t> Block) {
    return BlockPower(Key, Block, false);
}
