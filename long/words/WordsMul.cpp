#include "words/WordsMul.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "words/ProcessorKernels.h"
#include "words/Words.h"
#include "words/WordsAdx.h"
#include "words/WordsCarryRun.h"
#include "words/WordsMulAlgorithms.h"
#include "words/WordsMulWindowAdx.h"
#include "words/WordsNttIfma.h"

namespace {

using u128 = TDoubleWord;

// The portable rows behind MulWordRow, AddMulWordRow and SubMulWordRow.
inline uint64_t MulRowPortable(uint64_t* R, const uint64_t* A, size_t N, uint64_t B) {
    uint64_t carry = 0;
    for (size_t i = 0; i < N; ++i) {
        const u128 t = static_cast<u128>(A[i]) * B + carry;
        R[i] = static_cast<uint64_t>(t);
        carry = static_cast<uint64_t>(t >> 64);
    }
    return carry;
}

inline uint64_t AddMulRowPortable(uint64_t* R, const uint64_t* A, size_t N, uint64_t B) {
    uint64_t carry = 0;
    for (size_t i = 0; i < N; ++i) {
        const u128 t = static_cast<u128>(A[i]) * B + R[i] + carry;
        R[i] = static_cast<uint64_t>(t);
        carry = static_cast<uint64_t>(t >> 64);
    }
    return carry;
}

inline uint64_t SubMulRowPortable(uint64_t* R, const uint64_t* A, size_t N, uint64_t B) {
    uint64_t borrow = 0;
    for (size_t i = 0; i < N; ++i) {
        const u128 t = static_cast<u128>(A[i]) * B + borrow;
        const uint64_t low = static_cast<uint64_t>(t);
        const uint64_t r = R[i];
        R[i] = r - low;
        borrow = static_cast<uint64_t>(t >> 64) + (r < low);
    }
    return borrow;
}

// The cross products of the square, one row per word of A.
void SquareCrossPortable(uint64_t* R, const uint64_t* A, size_t N) {
    R[0] = 0;
    R[N] = MulRowPortable(R + 1, A + 1, N - 1, A[0]);
    for (size_t i = 1; i + 1 < N; ++i) {
        R[N + i] = AddMulRowPortable(R + 2 * i + 1, A + i + 1, N - i - 1, A[i]);
    }
    R[2 * N - 1] = 0;
}

#ifdef VANTOREL_ADX_KERNEL
VANTOREL_ADX_TARGET uint64_t MulRowAdxCall(uint64_t* R, const uint64_t* A, size_t N, uint64_t B) {
    return MulRowAdx(R, A, N, B);
}

VANTOREL_ADX_TARGET uint64_t AddMulRowAdxCall(uint64_t* R, const uint64_t* A, size_t N,
                                              uint64_t B) {
    return AddMulRowAdxAny(R, A, N, B);
}

VANTOREL_ADX_TARGET uint64_t SubMulRowAdxCall(uint64_t* R, const uint64_t* A, size_t N,
                                              uint64_t B) {
    return SubMulRowAdxAny(R, A, N, B);
}

// Blocks of eight words of the longer operand by the register window, each
// block after the first added to the columns before it; the N mod 8 words
// left over as rows. Below eight words, rows alone.
VANTOREL_ADX_TARGET void MulBasecaseAdx(uint64_t* R, const uint64_t* A, size_t AN,
                                        const uint64_t* B, size_t BN) {
    if (AN < BN) {
        std::swap(A, B);
        std::swap(AN, BN);
    }
    if (AN < 8) {
        R[AN] = MulRowAdx(R, A, AN, B[0]);
        for (size_t j = 1; j < BN; ++j) R[AN + j] = AddMulRowAdxAny(R + j, A, AN, B[j]);
        return;
    }
    MulWindowAdx<false>(R, A, B, BN);
    size_t k = 8;
    // R[k..k+BN) holds the blocks before; the words above it are new.
    for (; k + 8 <= AN; k += 8) MulWindowAdx<true>(R + k, A + k, B, BN);
    for (; k < AN; ++k) R[k + BN] = AddMulRowAdxAny(R + k, B, BN, A[k]);
}

VANTOREL_ADX_TARGET void SquareCrossAdx(uint64_t* R, const uint64_t* A, size_t N) {
    std::fill(R, R + 2 * N, 0);
    for (size_t i = 0; i + 1 < N; ++i) {
        R[N + i] = AddMulRowAdxAny(R + 2 * i + 1, A + i + 1, N - i - 1, A[i]);
    }
}
#endif

}  // namespace

uint64_t MulWordRow(uint64_t* R, const uint64_t* A, size_t N, uint64_t B) {
#ifdef VANTOREL_ADX_KERNEL
    if (N != 0 && HasMulxAdx()) return MulRowAdxCall(R, A, N, B);
#endif
    return MulRowPortable(R, A, N, B);
}

uint64_t AddMulWordRow(uint64_t* R, const uint64_t* A, size_t N, uint64_t B) {
#ifdef VANTOREL_ADX_KERNEL
    if (HasMulxAdx()) return AddMulRowAdxCall(R, A, N, B);
#endif
    return AddMulRowPortable(R, A, N, B);
}

uint64_t SubMulWordRow(uint64_t* R, const uint64_t* A, size_t N, uint64_t B) {
#ifdef VANTOREL_ADX_KERNEL
    if (HasMulxAdx()) return SubMulRowAdxCall(R, A, N, B);
#endif
    return SubMulRowPortable(R, A, N, B);
}

void MulWordsBasecase(uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* B, size_t BN) {
#ifdef VANTOREL_ADX_KERNEL
    if (HasMulxAdx()) {
        MulBasecaseAdx(R, A, AN, B, BN);
        return;
    }
#endif
    R[AN] = MulRowPortable(R, A, AN, B[0]);
    for (size_t j = 1; j < BN; ++j) R[AN + j] = AddMulRowPortable(R + j, A, AN, B[j]);
}

void SquareWordsBasecase(uint64_t* R, const uint64_t* A, size_t N) {
    if (N == 1) {
        const u128 t = static_cast<u128>(A[0]) * A[0];
        R[0] = static_cast<uint64_t>(t);
        R[1] = static_cast<uint64_t>(t >> 64);
        return;
    }
    // Cross products A[i] A[j], i < j, into R[1..2N-1).
#ifdef VANTOREL_ADX_KERNEL
    if (HasMulxAdx()) {
        SquareCrossAdx(R, A, N);
    } else {
        SquareCrossPortable(R, A, N);
    }
#else
    SquareCrossPortable(R, A, N);
#endif
    // Double them and add the squares A[i]^2 on the diagonal, in one pass.
    uint64_t shiftIn = 0;
    unsigned char carry = 0;
    for (size_t i = 0; i < N; ++i) {
        const uint64_t lo = R[2 * i], hi = R[2 * i + 1];
        const u128 sq = static_cast<u128>(A[i]) * A[i];
        carry = AddWithCarry(carry, (lo << 1) | shiftIn, static_cast<uint64_t>(sq), R[2 * i]);
        carry = AddWithCarry(carry, (hi << 1) | (lo >> 63), static_cast<uint64_t>(sq >> 64),
                             R[2 * i + 1]);
        shiftIn = hi >> 63;
    }
}

// Thresholds in operand words, measured on the benchmark machine (AMD EPYC
// at 2.1 GHz, GCC 12 -O3) with the BM_MulWords rows of bench/bench_long.cpp,
// the least CPU time of three repetitions: each is about the size from which
// the higher algorithm, one level over the dispatch, beat the lower one on
// random operands (schoolbook and Karatsuba even near 26 words with the
// carry runs of WordsCarryRun.h: 320 against 298 ns, thread CPU time; with
// the register window of WordsMulWindowAdx.h and the two-chain
// recombination, the schoolbook still ahead at 24 words, 225 against 248
// ns, and behind at 32, 414 against 370, medians of nine; Karatsuba
// and Toom-3 near 250; Toom-4, one level over the dispatch, tied Toom-3 up
// to 1,024 words and beat it by 4 to 5 % at 1,300 and 1,700, medians of five
// on a loaded machine). The transform with 64-bit words takes over near
// 1,700 words, the IFMA transform (WordsNttIfma.h), eight butterflies at a
// time, near 200 (512 points: 9.7 us against 9.4 for Toom-3, thread CPU
// time); TransformPays weighs the two from there.
const size_t KaratsubaThreshold = 26;
// Squares: the schoolbook square forms each cross product once, so
// Karatsuba pays later (one level of it over the dispatch: 1,044 against
// 1,066 ns at 64 words, 1,325 against 1,419 at 72, thread CPU time).
const size_t KaratsubaSquareThreshold = 64;
const size_t Toom3Threshold = 250;
const size_t Toom4Threshold = 1200;
const size_t NttThreshold = 1700;
const size_t NttIfmaThreshold = 200;

size_t MulScratch(size_t N) {
    // Karatsuba takes 6 ceil(N/2) + 2 words a level, Toom-3 12 (ceil(N/3) +
    // 1) and Toom-4 22 (ceil(N/4) + 1); each sums to at most 12 N over its
    // levels, plus a few words for each level's rounding.
    return 12 * N + 64 * (static_cast<size_t>(std::bit_width(N)) + 2);
}

namespace {

// The transform's time for a balanced product of N words in microseconds:
// its points (a power of two, at least 2N - 1) times its levels, times the
// time of one point and level (the IFMA transform 2.0 ns at 512 to 4,096
// points, the 64-bit one 8.5 ns).
double TransformCost(size_t N, bool Ifma) {
    const size_t count = std::bit_ceil(2 * N - 1);
    return (Ifma ? 2.0e-3 : 8.5e-3) * static_cast<double>(count) * std::bit_width(count - 1);
}

// The estimated time of a balanced product of N words by the cheaper of the
// transform and Toom-3 over the same choice a level down. Below the
// transform's threshold, Toom-3 (and Karatsuba) as fitted: with the 64-bit
// transform c N^(log3 5), 0.87 of the transform's time at 1,700 words
// (Toom-3 took 364 us for 1,700 words and the transform 420 us for 1,025 to
// 2,048; the model agreed with every measured pair at 2,000 to 6,500
// words); beside the IFMA transform 124 us (N / 1,024)^1.55, the fit of
// Toom-3's thread CPU time from 200 to 2,048 words (9.4 us at 200, 22.5 at
// 340, 42 at 512, 56 at 600, 124 at 1,024, 350 at 2,048).
double BalancedCost(size_t N, bool Ifma) {
    const size_t threshold = Ifma ? NttIfmaThreshold : NttThreshold;
    if (N < threshold) {
        if (Ifma) return 124.0 * std::pow(static_cast<double>(N) / 1024.0, 1.55);
        const double exponent = std::log(5.0) / std::log(3.0);
        return 0.87 * TransformCost(NttThreshold, false) *
               std::pow(static_cast<double>(N) / static_cast<double>(NttThreshold), exponent);
    }
    return std::min(TransformCost(N, Ifma), 5 * BalancedCost((N + 2) / 3, Ifma));
}

}  // namespace

size_t TransformThreshold() {
    return NttIfmaFits(NttIfmaThreshold, NttIfmaThreshold) ? NttIfmaThreshold : NttThreshold;
}

// The transform's work doubles at each power of two of the product's length
// while Toom-3's grows smoothly: just above a power of two (the transform
// half empty) five Toom-3 products of a third of the size may cost less.
bool TransformPays(size_t N) {
    const bool ifma = NttIfmaFits(N, N);
    const size_t threshold = ifma ? NttIfmaThreshold : NttThreshold;
    return N >= threshold && TransformCost(N, ifma) <= 5 * BalancedCost((N + 2) / 3, ifma);
}

void MulBalanced(uint64_t* R, const uint64_t* A, const uint64_t* B, size_t N, uint64_t* Scratch) {
    if (A == B && N < KaratsubaSquareThreshold) {
        SquareWordsBasecase(R, A, N);
    } else if (N < KaratsubaThreshold) {
        MulWordsBasecase(R, A, N, B, N);
    } else if (TransformPays(N)) {
        MulNtt(R, A, N, B, N);
    } else if (N < Toom3Threshold) {
        MulKaratsuba(R, A, B, N, Scratch);
    } else if (N < Toom4Threshold || N >= NttThreshold) {
        MulToom3(R, A, B, N, Scratch);
    } else {
        MulToom4(R, A, B, N, Scratch);
    }
}

namespace {

// MulWords' scratch, kept by each thread between calls up to KeptWords:
// below the transform's sizes the allocator (and a fresh block's page
// faults) cost a good part of a product. A nested call finds the kept block
// in use and takes one of its own.
struct TKeptScratch {
    std::unique_ptr<uint64_t[]> Block;
    size_t Words = 0;
    bool InUse = false;
};

constexpr size_t KeptWords = size_t{1} << 18;
thread_local TKeptScratch Kept;

class TScratchLease {
public:
    explicit TScratchLease(size_t Words) {
        if (Kept.InUse || Words > KeptWords) {
            Own.reset(new uint64_t[Words]);  // left uninitialised, as the kept block
            Data = Own.get();
            return;
        }
        if (Kept.Words < Words) {
            Kept.Block.reset(new uint64_t[Words]);
            Kept.Words = Words;
        }
        Kept.InUse = true;
        Leased = true;
        Data = Kept.Block.get();
    }
    ~TScratchLease() {
        if (Leased) Kept.InUse = false;
    }
    TScratchLease(const TScratchLease&) = delete;
    TScratchLease& operator=(const TScratchLease&) = delete;
    uint64_t* Get() const { return Data; }

private:
    uint64_t* Data = nullptr;
    std::unique_ptr<uint64_t[]> Own;
    bool Leased = false;
};

}  // namespace

// The longer operand is cut into pieces of the shorter one's length, each a
// balanced product added in at its offset; the transform takes unbalanced
// operands whole.
void MulWords(uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* B, size_t BN) {
    if (AN < BN) {
        std::swap(A, B);
        std::swap(AN, BN);
    }
    if (A == B && AN == BN && AN < KaratsubaSquareThreshold) {
        SquareWordsBasecase(R, A, AN);
        return;
    }
    if (BN < KaratsubaThreshold) {
        MulWordsBasecase(R, A, AN, B, BN);
        return;
    }
    if (BN >= TransformThreshold() && (AN != BN || TransformPays(BN))) {
        MulNtt(R, A, AN, B, BN);
        return;
    }
    // Every word of the scratch is written before it is read.
    const TScratchLease scratch(MulScratch(BN) + 2 * BN);
    uint64_t* piece = scratch.Get();
    uint64_t* deeper = piece + 2 * BN;
    if (AN == BN) {
        MulBalanced(R, A, B, BN, deeper);
        return;
    }
    std::fill(R, R + AN + BN, 0);
    size_t offset = 0;
    for (; offset + BN <= AN; offset += BN) {
        MulBalanced(piece, A + offset, B, BN, deeper);
        const uint64_t carry = AddRun(R + offset, R + offset, piece, 2 * BN);
        if (offset + 2 * BN < AN + BN) R[offset + 2 * BN] += carry;  // cannot overflow further
    }
    if (offset < AN) {
        const size_t rest = AN - offset;
        std::vector<uint64_t> tail(rest + BN);
        MulWords(tail.data(), B, BN, A + offset, rest);
        AddRun(R + offset, R + offset, tail.data(), rest + BN);
    }
}
