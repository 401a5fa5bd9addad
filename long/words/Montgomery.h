// Montgomery arithmetic modulo an odd multi-word modulus M of N words, with
// R = 2^(64 N) (Montgomery, "Modular multiplication without trial division",
// Math. Comp. 44, 1985; HAC 14.32). Two ways to a reduced product: the full
// product and then word-by-word reduction (the rows run in the MULX/ADX
// kernel where the processor has it), or product scanning with the reduction
// folded into the same columns, unrolled for the common sizes. Scratch space
// is passed in; nothing allocates after construction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// R := A B R^-1 mod M for A, B < M, M odd of N >= 1 words, Inv = -M^-1 mod
// 2^64: product scanning with the reduction in the same columns (the FIPS
// method; Koc, Acar and Kaliski, "Analyzing and comparing Montgomery
// multiplication algorithms", IEEE Micro 16(3), 1996). R may equal A or B;
// Scratch holds N words. Unrolled for N = 4, 8 and 16.
void MontgomeryMultiplyScanning(uint64_t* R, const uint64_t* A, const uint64_t* B,
                                const uint64_t* M, size_t N, uint64_t Inv, uint64_t* Scratch);

// R := A^2 R^-1 mod M as above, each cross product once and doubled. R may
// equal A; Scratch holds N words. Unrolled for N = 4, 8 and 16.
void MontgomerySquareScanning(uint64_t* R, const uint64_t* A, const uint64_t* M, size_t N,
                              uint64_t Inv, uint64_t* Scratch);

class TMontgomery {
public:
    // M[0..N): odd, top word non-zero.
    TMontgomery(const uint64_t* M, size_t N);

    size_t Size() const { return FM.size(); }
    const uint64_t* Modulus() const { return FM.data(); }
    // Words of scratch that Multiply, Square and FromMontgomery need.
    size_t ScratchSize() const { return 2 * FM.size(); }

    // R := A B R^-1 mod M for A, B < M. R may equal A or B. Product scanning
    // at the unrolled sizes and wherever the MULX/ADX rows are unavailable
    // (it beats the portable rows there), the rows and Reduce otherwise; at
    // 4 words with MULX/ADX the straight-line kernels of MontgomeryFixedAdx.h.
    // The unrolled kernel is called directly: for short moduli a second call
    // is a noticeable share of the time.
    void Multiply(uint64_t* R, const uint64_t* A, const uint64_t* B, uint64_t* Scratch) const {
        if (A == B) return Square(R, A, Scratch);
        if (FUnrolledMultiply != nullptr)
            return FUnrolledMultiply(R, A, B, FM.data(), FM.size(), FInv, Scratch);
        MultiplyOther(R, A, B, Scratch);
    }
    // R := A^2 R^-1 mod M for A < M. R may equal A. Chosen as Multiply is.
    void Square(uint64_t* R, const uint64_t* A, uint64_t* Scratch) const {
        if (FUnrolledSquare != nullptr)
            return FUnrolledSquare(R, A, FM.data(), FM.size(), FInv, Scratch);
        SquareOther(R, A, Scratch);
    }
    // R := T R^-1 mod M for T[0..2N) < M R; T is overwritten.
    void Reduce(uint64_t* R, uint64_t* T) const;
    // R := A R mod M for A[0..AN) of any size (allocates: used outside loops).
    void ToMontgomery(uint64_t* R, const uint64_t* A, size_t AN) const;
    // R := A R^-1 mod M, the plain residue of a Montgomery form A < M.
    void FromMontgomery(uint64_t* R, const uint64_t* A, uint64_t* Scratch) const;

private:
    void MultiplyOther(uint64_t* R, const uint64_t* A, const uint64_t* B, uint64_t* Scratch) const;
    void SquareOther(uint64_t* R, const uint64_t* A, uint64_t* Scratch) const;

    using TMultiplyKernel = void (*)(uint64_t*, const uint64_t*, const uint64_t*, const uint64_t*,
                                     size_t, uint64_t, uint64_t*);
    using TSquareKernel = void (*)(uint64_t*, const uint64_t*, const uint64_t*, size_t, uint64_t,
                                   uint64_t*);

    std::vector<uint64_t> FM;
    uint64_t FInv = 0;  // -M^-1 mod 2^64
    // The unrolled product scanning for this size, or null.
    TMultiplyKernel FUnrolledMultiply = nullptr;
    TSquareKernel FUnrolledSquare = nullptr;
};
