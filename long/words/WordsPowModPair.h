// Two modular powers of one base at once on the IFMA kernel, the two chains
// of products interleaved: the halves of a private-key power by the Chinese
// remainder theorem, which are independent and of the same size.
#pragma once

#include <cstddef>
#include <cstdint>

// RX[0..XN) := Base^EX mod MX and RY[0..YN) := Base^EY mod MY, residues
// below the moduli, for odd MX, MY with top words non-zero, EX and EY of
// EXN, EYN >= 1 words, BaseN >= 1. Returns false and writes nothing when
// the pair does not fit the kernel (no IFMA, a size it does not serve or
// serves with different vector counts, an exponent of zero); the caller
// then takes PowModWords twice. No output may overlap an input.
bool PowModWordsPair(uint64_t* RX, uint64_t* RY, const uint64_t* Base, size_t BaseN,
                     const uint64_t* EX, size_t EXN, const uint64_t* MX, size_t XN,
                     const uint64_t* EY, size_t EYN, const uint64_t* MY, size_t YN);
