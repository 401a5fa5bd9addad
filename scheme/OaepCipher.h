// RSAES-OAEP (RFC 8017 7.1) with MGF1 of the same hash and an optional
// label: one message of at most k - 2 hLen - 2 bytes in one block.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "SchemeHash.h"
#include "SchemeKey.h"
#include "SchemeRandom.h"
#include "SchemeResult.h"

// The most message bytes one block carries, or no value when N is too short
// for the hash (k < 2 hLen + 2).
std::optional<size_t> OaepLimit(const TSchemeKey& Key, THashKind Kind);

// The cipher of Message under Label, a block of N's byte length, with a
// seed drawn from Random. Faults: NoKey, KeyTooShort (Limit = the least byte
// length of N), MessageTooLong (Limit = OaepLimit).
TSchemeOutput EncryptOaep(const TSchemeKey& Key, THashKind Kind, std::span<const uint8_t> Label,
                          std::span<const uint8_t> Message,
                          const TRandomBytes& Random = SystemRandomBytes);

// The message of Cipher under Label. Every way the cipher can be wrong
// (length, not below N, the first byte, the label's hash, the padding) gives
// the one fault DecryptionFailed; the checks of the block run to its end
// whatever they find. NoKey when the key has no D.
TSchemeOutput DecryptOaep(const TSchemeKey& Key, THashKind Kind, std::span<const uint8_t> Label,
                          std::span<const uint8_t> Cipher);
