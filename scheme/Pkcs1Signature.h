// RSASSA-PKCS1-v1_5 (RFC 8017 8.2) with EMSA-PKCS1-v1_5 (9.2): the block
// 00 01 FF..FF 00 DigestInfo, signed with D and checked by building the
// expected block and comparing it whole.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "SchemeHash.h"
#include "SchemeKey.h"
#include "SchemeResult.h"

// The encoded block of K bytes for Digest (a digest of Kind's length); no
// value when K < the DigestInfo's length + 11.
std::optional<std::vector<uint8_t>> Pkcs1SignatureBlock(THashKind Kind,
                                                        std::span<const uint8_t> Digest, size_t K);

// The signature of Digest: N's byte length, big-endian. Faults: NoKey (no
// D), KeyTooShort (Limit = the least byte length of N), VerifyOnlyHash for
// SHA-1.
TSchemeOutput SignPkcs1(const TSchemeKey& Key, THashKind Kind, std::span<const uint8_t> Digest);

// Whether Signature signs Digest with Kind. Valid only when the block
// recovered with E equals the expected block byte for byte; otherwise the
// verdict says what differs (Pkcs1Fault).
TVerifyVerdict VerifyPkcs1(const TSchemeKey& Key, THashKind Kind, std::span<const uint8_t> Digest,
                           std::span<const uint8_t> Signature);
