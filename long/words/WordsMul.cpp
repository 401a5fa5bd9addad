#include "words/WordsMul.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "words/ProcessorKernels.h"
#include "words/Words.h"
#include "words/WordsAdx.h"

namespace {

using u128 = TDoubleWord;

// The portable rows behind AddMulWordRow and SubMulWordRow.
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

// Below this many words the schoolbook product beats the recursion.
constexpr size_t KaratsubaThreshold = 32;

// Scratch words that KaratsubaSquareFree needs for N words: 6 ceil(N/2) + 2
// at this level plus the deeper levels, bounded by 12 N + 64 log N.
size_t KaratsubaScratch(size_t N) {
    size_t total = 0;
    while (N >= KaratsubaThreshold) {
        const size_t high = N - N / 2;
        total += 6 * high + 2;
        N = high;
    }
    return total + 2;
}

// R[0..2N) := A[0..N) * B[0..N). Subtractive Karatsuba: the middle term is
// A0 B0 + A1 B1 - (A0 - A1)(B0 - B1), the differences taken as magnitudes
// with their signs noted.
void Karatsuba(uint64_t* R, const uint64_t* A, const uint64_t* B, size_t N, uint64_t* S) {
    if (N < KaratsubaThreshold) {
        MulWordsBasecase(R, A, N, B, N);
        return;
    }
    const size_t low = N / 2;
    const size_t high = N - low;  // high >= low
    uint64_t* da = S;
    uint64_t* db = S + high;
    uint64_t* mid = S + 2 * high;  // 2 high words
    uint64_t* sum = S + 4 * high;  // 2 high + 2 words
    uint64_t* deeper = S + 6 * high + 2;

    // da := |A0 - A1|, db := |B0 - B1|, both over high words.
    auto difference = [high, low](uint64_t* D, const uint64_t* X) {
        const uint64_t* x0 = X;
        const uint64_t* x1 = X + low;
        // Compare x0 (low words, zero-extended) with x1 (high words).
        bool x0Smaller;
        if (high > low && x1[high - 1] != 0) {
            x0Smaller = true;
        } else {
            x0Smaller = CompareWords(x0, x1, low) < 0;
        }
        if (x0Smaller) {
            uint64_t borrow = SubtractWords(D, x1, x0, low);
            for (size_t i = low; i < high; ++i) {
                D[i] = x1[i] - borrow;
                borrow = x1[i] < borrow;
            }
        } else {
            SubtractWords(D, x0, x1, low);
            if (high > low) D[high - 1] = 0;  // x1's top word was zero
        }
        return x0Smaller;
    };
    const bool negA = difference(da, A);
    const bool negB = difference(db, B);

    Karatsuba(R, A, B, low, deeper);                         // z0 -> R[0..2 low)
    Karatsuba(R + 2 * low, A + low, B + low, high, deeper);  // z2 -> R[2 low..2N)
    Karatsuba(mid, da, db, high, deeper);                    // |A0-A1| |B0-B1|

    // sum := z0 + z2 (2 high + 1 words), then +- mid.
    std::memset(sum, 0, (2 * high + 2) * sizeof(uint64_t));
    std::memcpy(sum, R + 2 * low, 2 * high * sizeof(uint64_t));
    sum[2 * high] = AddWordsUnequal(sum, sum, 2 * high, R, 2 * low);
    if (negA != negB) {
        sum[2 * high] += AddWords(sum, sum, mid, 2 * high);
    } else {
        sum[2 * high] -= SubtractWords(sum, sum, mid, 2 * high);
    }
    // R[low..] += sum; the total fits 2N words, so the carry dies inside.
    const size_t span = 2 * N - low;
    const size_t sumLength = std::min(2 * high + 1, span);
    uint64_t carry = AddWords(R + low, R + low, sum, sumLength);
    for (size_t i = low + sumLength; carry != 0 && i < 2 * N; ++i) {
        R[i] += carry;
        carry = R[i] < carry;
    }
}

// The cross products of the square, one row per word of A.
void SquareCrossPortable(uint64_t* R, const uint64_t* A, size_t N) {
    R[0] = 0;
    R[N] = MulWordRow(R + 1, A + 1, N - 1, A[0]);
    for (size_t i = 1; i + 1 < N; ++i) {
        R[N + i] = AddMulRowPortable(R + 2 * i + 1, A + i + 1, N - i - 1, A[i]);
    }
    R[2 * N - 1] = 0;
}

#ifdef VANTOREL_ADX_KERNEL
VANTOREL_ADX_TARGET uint64_t AddMulRowAdxCall(uint64_t* R, const uint64_t* A, size_t N,
                                              uint64_t B) {
    return AddMulRowAdxAny(R, A, N, B);
}

VANTOREL_ADX_TARGET uint64_t SubMulRowAdxCall(uint64_t* R, const uint64_t* A, size_t N,
                                              uint64_t B) {
    return SubMulRowAdxAny(R, A, N, B);
}

VANTOREL_ADX_TARGET void MulBasecaseAdx(uint64_t* R, const uint64_t* A, size_t AN,
                                        const uint64_t* B, size_t BN) {
    std::fill(R, R + AN, 0);
    for (size_t j = 0; j < BN; ++j) R[AN + j] = AddMulRowAdxAny(R + j, A, AN, B[j]);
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
    uint64_t carry = 0;
    for (size_t i = 0; i < N; ++i) {
        const u128 t = static_cast<u128>(A[i]) * B + carry;
        R[i] = static_cast<uint64_t>(t);
        carry = static_cast<uint64_t>(t >> 64);
    }
    return carry;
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
    R[AN] = MulWordRow(R, A, AN, B[0]);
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

void MulWords(uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* B, size_t BN) {
    if (AN < BN) {
        std::swap(A, B);
        std::swap(AN, BN);
    }
    if (BN < KaratsubaThreshold) {
        MulWordsBasecase(R, A, AN, B, BN);
        return;
    }
    std::vector<uint64_t> scratch(KaratsubaScratch(BN) + 2 * BN);
    uint64_t* piece = scratch.data();
    uint64_t* deeper = piece + 2 * BN;
    // Chunks of BN words of the longer operand, each a balanced product
    // added in at its offset.
    std::fill(R, R + AN + BN, 0);
    size_t offset = 0;
    for (; offset + BN <= AN; offset += BN) {
        Karatsuba(piece, A + offset, B, BN, deeper);
        const uint64_t carry = AddWords(R + offset, R + offset, piece, 2 * BN);
        if (offset + 2 * BN < AN + BN) R[offset + 2 * BN] += carry;  // cannot overflow further
    }
    if (offset < AN) {
        const size_t rest = AN - offset;
        std::vector<uint64_t> tail(rest + BN);
        MulWords(tail.data(), B, BN, A + offset, rest);
        AddWords(R + offset, R + offset, tail.data(), rest + BN);
    }
}
