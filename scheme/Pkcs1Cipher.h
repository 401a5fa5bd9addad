// RSAES-PKCS1-v1_5 (RFC 8017 7.2): the block 00 02 PS 00 M with at least
// eight random non-zero bytes PS; one message of at most k - 11 bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "SchemeKey.h"
#include "SchemeRandom.h"
#include "SchemeResult.h"

// The most message bytes one block carries, or no value when k < 11.
std::optional<size_t> Pkcs1CipherLimit(const TSchemeKey& Key);

// The cipher of Message, a block of N's byte length, its padding drawn from
// Random. Faults: NoKey, KeyTooShort (Limit 11), MessageTooLong (Limit =
// Pkcs1CipherLimit).
TSchemeOutput EncryptPkcs1(const TSchemeKey& Key, std::span<const uint8_t> Message,
                           const TRandomBytes& Random = SystemRandomBytes);

// The message of Cipher. Every way the cipher can be wrong gives the one
// fault DecryptionFailed; the block is scanned to its end whatever it holds.
TSchemeOutput DecryptPkcs1(const TSchemeKey& Key, std::span<const uint8_t> Cipher);
