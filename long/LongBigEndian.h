// Big-endian unsigned byte forms of a number: the order of RSA blocks
// (I2OSP and OS2IP, RFC 8017 4.1, 4.2), DER integers, JWK and OpenSSH.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "Long.h"

// The magnitude of Value as big-endian bytes without leading zeros (zero
// gives one 00 byte). The sign is not written.
std::vector<uint8_t> MinimalBigEndian(const TLongInteger& Value);

// The magnitude of Value as exactly Length big-endian bytes, zeros in front
// (I2OSP); no value when it needs more than Length bytes.
std::optional<std::vector<uint8_t>> FixedBigEndian(const TLongInteger& Value, size_t Length);

// The non-negative number of big-endian Bytes (OS2IP); no bytes read as zero.
TLongInteger NumberOfBigEndian(std::span<const uint8_t> Bytes);
