// The ChaCha20 block function (RFC 8439, section 2.3), the core of the
// process-wide random generator.
#pragma once

#include <cstdint>

// Out := the 16-word keystream block for Key, block Counter and Nonce.
void ChaCha20Block(const uint32_t Key[8], uint32_t Counter, const uint32_t Nonce[3],
                   uint32_t Out[16]);
