// The key the schemes use: N with E and/or D, and the primes when they are
// known, with the two modular powers every scheme is built on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "CrtPower.h"
#include "Long.h"

class TSchemeKey {
public:
    // N with what the key file held. The private power goes by the primes
    // (TCrtPower) when P and Q are both given and fit N and D; otherwise by
    // PowAndMod with D.
    TSchemeKey(TLongInteger N, std::optional<TLongInteger> E, std::optional<TLongInteger> D,
               std::optional<TLongInteger> P = std::nullopt,
               std::optional<TLongInteger> Q = std::nullopt);

    const TLongInteger& N() const { return FN; }
    // k of RFC 8017: the byte length of N, (bits + 7) / 8.
    size_t ByteLength() const { return FByteLength; }
    // Whether the public power (E positive) and the private power (D
    // positive) can run; N must be above 1 for either.
    bool HasPublic() const;
    bool HasPrivate() const;
    // Whether the private power goes by the primes.
    bool UsesPrimes() const { return FCrt.has_value(); }

    // Value^E mod N and Value^D mod N (RSAEP/RSAVP1 and RSADP/RSASP1) for a
    // Value in [0, N); the caller checks the range and HasPublic() or
    // HasPrivate() first.
    TLongInteger PublicPower(const TLongInteger& Value) const;
    TLongInteger PrivatePower(const TLongInteger& Value) const;

private:
    TLongInteger FN;
    std::optional<TLongInteger> FE, FD;
    std::optional<TCrtPower> FCrt;
    size_t FByteLength = 0;
};

// The primitives on blocks of the key's byte length k: OS2IP, the power,
// I2OSP. No value when Block is not k bytes long or its number is not below
// N (or the key lacks the exponent).
std::optional<std::vector<uint8_t>> PublicBlock(const TSchemeKey& Key,
                                                std::span<const uint8_t> Block);
std::optional<std::vector<uint8_t>> PrivateBlock(const TSchemeKey& Key,
                                                 std::span<const uint8_t> Block);
