// The word-level modular-power kernel behind PowAndMod: Base^Exp mod M on
// word arrays by a left-to-right sliding window over the exponent (HAC
// 14.85), with Montgomery arithmetic for an odd modulus and products reduced
// by long division for an even one; where the processor has AVX-512 IFMA
// the Montgomery products of moduli from 9 words run in 52-bit digits
// (MontgomeryIfma.h). Every buffer is allocated before the exponent loop.
#pragma once

#include <cstddef>
#include <cstdint>

// R[0..MN) := Base[0..BaseN) ^ Exp[0..ExpN) mod M[0..MN), the residue in
// 0 .. M - 1. M[MN-1] != 0 (M may be 1, even or odd); Exp may be zero
// (giving 1 mod M); BaseN, ExpN >= 1. R must not overlap an input.
void PowModWords(uint64_t* R, const uint64_t* Base, size_t BaseN, const uint64_t* Exp, size_t ExpN,
                 const uint64_t* M, size_t MN);

// The window width (1 to 7) for the exponent Exp of ExpBits bits (>= 1):
// the one that needs the fewest multiplications, table included.
unsigned PowerWindowBits(const uint64_t* Exp, size_t ExpBits);
