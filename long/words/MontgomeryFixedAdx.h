// Montgomery products and squares of fixed size (4 words, 256 bits) with
// MULX, ADCX and ADOX: straight-line code with every word of the running
// sum in a register, for the strong tests of the prime search at 256 bits.
// TMontgomery chooses them at run time where HasMulxAdx() holds; elsewhere
// the portable product scanning of Montgomery.h runs.
#pragma once

#include <cstddef>
#include <cstdint>

// Whether the kernels below exist in this build (x86-64, GCC or Clang).
bool HasFixedMontgomeryAdx();

// R := A B R^-1 mod M for A, B < M, M odd of 4 words (N must be 4), Inv =
// -M^-1 mod 2^64, R = 2^256; R may equal A or B; Scratch is unused. Only
// where HasMulxAdx() holds. The signature is TMontgomery's kernel's.
void MontgomeryMultiplyAdx4(uint64_t* R, const uint64_t* A, const uint64_t* B, const uint64_t* M,
                            size_t N, uint64_t Inv, uint64_t* Scratch);

// R := A^2 R^-1 mod M as above, each cross product once and doubled.
void MontgomerySquareAdx4(uint64_t* R, const uint64_t* A, const uint64_t* M, size_t N, uint64_t Inv,
                          uint64_t* Scratch);
