#include "ChaCha20.h"

#include <cstring>

namespace {

uint32_t RotateLeft(uint32_t V, int N) { return (V << N) | (V >> (32 - N)); }

void QuarterRound(uint32_t& A, uint32_t& B, uint32_t& C, uint32_t& D) {
    A += B;
    D = RotateLeft(D ^ A, 16);
    C += D;
    B = RotateLeft(B ^ C, 12);
    A += B;
    D = RotateLeft(D ^ A, 8);
    C += D;
    B = RotateLeft(B ^ C, 7);
}

}  // namespace

// The ChaCha20 block function, RFC 8439 section 2.3: 20 rounds over the
// constants, key, counter and nonce, then the input added back in.
void ChaCha20Block(const uint32_t Key[8], uint32_t Counter, const uint32_t Nonce[3],
                   uint32_t Out[16]) {
    uint32_t input[16] = {0x61707865, 0x3320646e, 0x79622d32, 0x6b206574, Key[0], Key[1],
                          Key[2],     Key[3],     Key[4],     Key[5],     Key[6], Key[7],
                          Counter,    Nonce[0],   Nonce[1],   Nonce[2]};
    uint32_t x[16];
    std::memcpy(x, input, sizeof x);
    for (int round = 0; round < 10; ++round) {
        QuarterRound(x[0], x[4], x[8], x[12]);
        QuarterRound(x[1], x[5], x[9], x[13]);
        QuarterRound(x[2], x[6], x[10], x[14]);
        QuarterRound(x[3], x[7], x[11], x[15]);
        QuarterRound(x[0], x[5], x[10], x[15]);
        QuarterRound(x[1], x[6], x[11], x[12]);
        QuarterRound(x[2], x[7], x[8], x[13]);
        QuarterRound(x[3], x[4], x[9], x[14]);
    }
    for (int i = 0; i < 16; ++i) Out[i] = x[i] + input[i];
}
