// Montgomery arithmetic on AVX-512 IFMA (vpmadd52luq/vpmadd52huq): numbers
// held in 52-bit digits, one digit per 64-bit lane, eight lanes a vector,
// with R = 2^(52 I) for I digits just covering the modulus and two spare
// bits. Products are "almost Montgomery" (Gueron and Krasnov, "Accelerating
// big integer arithmetic using Intel IFMA extensions", ARITH 2016): inputs
// and outputs below 2M, fully reduced only when leaving the form. The ring
// fits the exponent loops of WordsPowMod; callers check
// UseIfmaMontgomery() first, as the kernel runs only where HasIfma().
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Whether the IFMA kernel serves a modulus of N words: the processor has it
// (HasIfma) and N lies in the range where it beats the 64-bit kernels, for
// one chain of products (from 9 words: the 8-word product scanning is
// faster; up to the 259 words it holds, where a power takes a quarter of
// the 64-bit ring's time, a fifth at 4,096 and 8,192 bits) or for two at
// once (from 6 words to the 51 the pair holds).
bool UseIfmaMontgomery(size_t N);
bool UseIfmaMontgomeryPair(size_t N);

// Whether the kernel can hold a modulus of N words at all (40 vectors of
// digits at most: 259 words), whatever the processor; Pipelined as for
// the constructor.
bool IfmaMontgomeryFits(size_t N, bool Pipelined = false);
// The same for two products at once (MultiplyPair): 8 vectors at most.
bool IfmaPairFits(size_t N, bool Pipelined = false);

// Whether products with a modulus of N words run faster pipelined (see
// the constructor), one chain or two at once (Pair); implies it fits.
bool IfmaPipelinedPays(size_t N, bool Pair = false);

class TIfmaMontgomery {
public:
    // M[0..N): odd, top word non-zero, IfmaMontgomeryFits(N, Pipelined).
    // Pipelined, the products work modulo M k (k = -M^-1 mod 2^52), so that
    // each row's quotient digit is the accumulator's low digit and needs no
    // product on the chain; "M" below then reads M k, and the digits
    // (Digits()) hold one more 52-bit digit. Only Leave reduces modulo M.
    TIfmaMontgomery(const uint64_t* M, size_t N, bool Pipelined = false);

    // Lanes of one element: a multiple of 8, zero above the I digits.
    size_t Size() const { return FM.size(); }
    size_t Vectors() const { return FM.size() / 8; }
    // I: R = 2^(52 I).
    size_t Digits() const { return FDigits; }
    bool Pipelined() const { return FPipelined; }

    // R := A B / R mod M, below 2M, for A, B below 2M, each Size() lanes of
    // 52-bit digits. R may equal A or B.
    void Multiply(uint64_t* R, const uint64_t* A, const uint64_t* B) const;
    // R := A^2 / R mod M, below 2M, for A below 2M, each cross product
    // found once and doubled: the same residue as Multiply(R, A, A), not
    // always the same digits. R may equal A.
    void Square(uint64_t* R, const uint64_t* A) const;
    // Two independent products at once, X's and Y's, whose moduli have the
    // same number of vectors, both pipelined or neither, and fit the pair
    // (IfmaPairFits): the two dependency chains hide each other's latency.
    static void MultiplyPair(const TIfmaMontgomery& X, uint64_t* RX, const uint64_t* AX,
                             const uint64_t* BX, const TIfmaMontgomery& Y, uint64_t* RY,
                             const uint64_t* AY, const uint64_t* BY);

    // R := A R mod M in digits, for A[0..AN) of any size (allocates).
    void Enter(uint64_t* R, const uint64_t* A, size_t AN) const;
    // R[0..N) := A / R mod M in words, fully reduced, for digits A < 2M.
    void Leave(uint64_t* R, const uint64_t* A) const;

private:
    std::vector<uint64_t> FM;  // the modulus in digits
    std::vector<uint64_t> FWords;
    size_t FDigits = 0;  // I
    uint64_t FInv = 0;   // -M^-1 mod 2^52 (1 pipelined)
    bool FPipelined = false;
};

// The ring of WordsPowMod's exponent loop on the IFMA kernel.
class TIfmaRing {
public:
    TIfmaRing(const uint64_t* M, size_t N) : FMont(M, N, IfmaPipelinedPays(N)) {}
    size_t Size() const { return FMont.Size(); }
    void Enter(uint64_t* R, const uint64_t* A, size_t AN) { FMont.Enter(R, A, AN); }
    void Leave(uint64_t* R, const uint64_t* A) { FMont.Leave(R, A); }
    void Multiply(uint64_t* R, const uint64_t* A, const uint64_t* B) { FMont.Multiply(R, A, B); }
    void Square(uint64_t* R, const uint64_t* A) { FMont.Square(R, A); }

private:
    TIfmaMontgomery FMont;
};
