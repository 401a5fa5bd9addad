// The working of one block: m^E mod N by square-and-multiply row by row,
// decryption by the plain power and by the primes (CRT), and a textbook
// signature with its check, each value kept for a reader.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "KeyFromNumbers.h"
#include "Long.h"

// Exponents up to this many bits are shown row by row; longer ones by their
// counts and their first and last PowerEdgeRows rows.
constexpr int32_t PowerRowsMaxBits = 64;
constexpr size_t PowerEdgeRows = 4;

// One exponent bit, most significant first: Square = Before^2 mod N, and
// when the bit is 1, Multiply = Square * Base mod N; Value is the one kept.
struct TPowerRow {
    int32_t BitIndex = 0;  // the bit's place, 0 the least significant
    bool Bit = false;
    TLongInteger Square;
    std::optional<TLongInteger> Multiply;
    TLongInteger Value;
};

struct TPowerSteps {
    TLongInteger Base, Exponent, Modulus, Result;
    int32_t Squares = 0, Multiplies = 0;  // one each per bit; multiplies = bits set
    // Every row when the exponent has up to PowerRowsMaxBits bits; else the
    // first and the last PowerEdgeRows rows, RowsLeftOut between them.
    std::vector<TPowerRow> Rows;
    size_t RowsLeftOut = 0;
};

// Base^Exponent mod Modulus by left-to-right square-and-multiply (HAC 14.79)
// from Value = 1, with every row kept as TPowerSteps says. Base is taken
// modulo Modulus first. Modulus >= 2 and Exponent >= 0; std::invalid_argument
// otherwise. An exponent of 0 gives no rows and Result 1.
TPowerSteps PowerStepsOf(const TLongInteger& Base, const TLongInteger& Exponent,
                         const TLongInteger& Modulus);

// Decryption by the primes (Garner's formula, HAC 14.71): Cp = c mod P,
// Mp = Cp^dP mod P, Cq = c mod Q, Mq = Cq^dQ mod Q, H = qInv * (Mp - Mq) mod P
// (in [0, P)), M = Mq + H * Q.
struct TCrtSteps {
    TLongInteger C, Cp, Cq, Mp, Mq, Difference, H, M;
};
// P and Q are the primes of N (P = 2 allowed), Crt their values for D.
TCrtSteps CrtStepsOf(const TLongInteger& C, const TLongInteger& P, const TLongInteger& Q,
                     const TCrtValues& Crt);
inline TCrtSteps CrtStepsOf(const TLongInteger& C, const TWorkKey& Key) {
    return CrtStepsOf(C, Key.P, Key.Q, Key.Crt);
}

// The whole working of the block M (0 <= M < N) with Key: C = M^E mod N,
// back by the plain power with DLambda and by the primes, a signature
// S = M^DLambda mod N and its check S^E mod N.
struct TBlockWorking {
    TLongInteger M;
    TPowerSteps Encrypt;          // M^E mod N; Result is C
    TPowerSteps DecryptPlain;     // C^D mod N
    TCrtSteps DecryptPrimes;      // the same by the primes
    bool BothGiveM = false;       // plain and CRT decryption both give M
    TPowerSteps Sign;             // M^D mod N; Result is S
    TPowerSteps Verify;           // S^E mod N
    bool SignatureHolds = false;  // Verify.Result = M
};

// The working of M with Key; std::invalid_argument when M is not in [0, N).
TBlockWorking BlockWorkingOf(const TWorkKey& Key, const TLongInteger& M);

// The language keys of the sentences under each step, in their order:
// encryption, plain decryption (Euler's theorem), decryption by the primes
// (the Chinese remainder theorem), signature, verification. Each takes no
// arguments.
enum class TStepSentence { Encrypt, DecryptPlain, DecryptPrimes, Sign, Verify };
const char* StepSentenceKey(TStepSentence Step);
