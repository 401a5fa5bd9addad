// Random bytes for salts, seeds and padding strings: libcrypto's CSPRNG
// (RAND_bytes) unless a caller, a test, hands in its own source.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

// Fills its span with random bytes.
using TRandomBytes = std::function<void(std::span<uint8_t>)>;

// RAND_bytes; throws std::runtime_error when the generator cannot deliver.
void SystemRandomBytes(std::span<uint8_t> Out);
