// RSASSA-PSS (RFC 8017 8.1) with EMSA-PSS (9.1) and MGF1 of the same hash:
// a salted, randomised block M' = 00*8 || mHash || salt hashed into H,
// DB = PS || 01 || salt masked by MGF1(H), ending in BC.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "SchemeHash.h"
#include "SchemeKey.h"
#include "SchemeRandom.h"
#include "SchemeResult.h"

// The encoded block EM of EmBits bits (ceil(EmBits / 8) bytes) for Digest
// with Salt; no value when the block has no room (emLen < hLen + sLen + 2).
std::optional<std::vector<uint8_t>> PssSignatureBlock(THashKind Kind,
                                                      std::span<const uint8_t> Digest,
                                                      std::span<const uint8_t> Salt, size_t EmBits);

// The largest salt length N's size allows with Kind: emLen - hLen - 2, or
// no value when not even an empty salt fits.
std::optional<size_t> PssMaxSaltLength(const TSchemeKey& Key, THashKind Kind);

// The signature of Digest with a salt of SaltLength bytes (the hash's length
// when not given) drawn from Random. Faults: NoKey, VerifyOnlyHash (SHA-1),
// SaltTooLong when the salt does not fit (Limit = the largest salt
// length), KeyTooShort when no salt fits (Limit = the least byte length).
TSchemeOutput SignPss(const TSchemeKey& Key, THashKind Kind, std::span<const uint8_t> Digest,
                      std::optional<size_t> SaltLength = std::nullopt,
                      const TRandomBytes& Random = SystemRandomBytes);

// Whether Signature signs Digest with Kind, with a salt of SaltLength bytes
// or, when not given, of any length the block holds.
TVerifyVerdict VerifyPss(const TSchemeKey& Key, THashKind Kind, std::span<const uint8_t> Digest,
                         std::span<const uint8_t> Signature,
                         std::optional<size_t> SaltLength = std::nullopt);
