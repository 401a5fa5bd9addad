// AddRunPlusMinus: a sum of two runs and a third added or subtracted, in
// one pass with two carry chains.
#include "words/Words.h"
#include "words/WordsAdx.h"
#include "words/WordsCarryRun.h"

namespace {

void PlusMinusPortable(uint64_t* R, const uint64_t* X, const uint64_t* Y, const uint64_t* Z,
                       size_t N, bool Subtract, uint64_t& XYCarry, uint64_t& ZCarry) {
    uint64_t c = XYCarry, z = ZCarry;
    for (size_t i = 0; i < N; ++i) {
        const TDoubleWord s = static_cast<TDoubleWord>(X[i]) + Y[i] + c;
        c = static_cast<uint64_t>(s >> 64);
        const uint64_t w = static_cast<uint64_t>(s);
        if (Subtract) {
            const TDoubleWord d = static_cast<TDoubleWord>(w) - Z[i] - z;
            R[i] = static_cast<uint64_t>(d);
            z = static_cast<uint64_t>(d >> 64) != 0;
        } else {
            const TDoubleWord t = static_cast<TDoubleWord>(w) + Z[i] + z;
            R[i] = static_cast<uint64_t>(t);
            z = static_cast<uint64_t>(t >> 64);
        }
    }
    XYCarry = c;
    ZCarry = z;
}

#ifdef VANTOREL_ADX_KERNEL
// One word of the pass at offset OFFSET from the index: X + Y on CF, then
// Z (NOT'd when subtracting: R + ~Z + 1 is R - Z) on OF.
#define VANTOREL_PAIR_WORD(OFFSET, INVERT)           \
    "movq " #OFFSET                                  \
    "(%[x],%[i],8), %[t]\n\t"                        \
    "adcxq " #OFFSET                                 \
    "(%[y],%[i],8), %[t]\n\t"                        \
    "movq " #OFFSET "(%[z],%[i],8), %[u]\n\t" INVERT \
    "adoxq %[u], %[t]\n\t"                           \
    "movq %[t], " #OFFSET "(%[r],%[i],8)\n\t"

// Words [End - Count, End) by STEP words a time (Count a multiple of it
// and not 0), the carries coming in and going out through C (CF) and O
// (OF). The index counts up to 0 in RCX, so that the loop test (JRCXZ)
// touches no flag.
#define VANTOREL_PAIR_LOOP(BODY, STEP)                                             \
    __asm__ volatile(                                                              \
        "xorl %k[t], %k[t]\n\t"                                                    \
        "movq $-1, %[t]\n\t"                                                       \
        "adcxq %[c], %[t]\n\t"                                                     \
        "movq $-1, %[t]\n\t"                                                       \
        "adoxq %[o], %[t]\n\t"                                                     \
        "1:\n\t" BODY "leaq " #STEP                                                \
        "(%[i]), %[i]\n\t"                                                         \
        "jrcxz 2f\n\t"                                                             \
        "jmp 1b\n\t"                                                               \
        "2:\n\t"                                                                   \
        "setc %b[c]\n\t"                                                           \
        "seto %b[o]\n\t"                                                           \
        : [c] "+&r"(c), [o] "+&r"(o), [t] "=&r"(t), [u] "=&r"(u), [i] "+&c"(index) \
        : [x] "r"(X + end), [y] "r"(Y + end), [z] "r"(Z + end), [r] "r"(R + end)   \
        : "cc", "memory")

template <bool Subtract>
VANTOREL_ADX_TARGET void PlusMinusAdx(uint64_t* R, const uint64_t* X, const uint64_t* Y,
                                      const uint64_t* Z, size_t N, uint64_t& XYCarry,
                                      uint64_t& ZCarry) {
    // OF carries the complement's carry when subtracting: 1 for no borrow.
    uint64_t c = XYCarry, o = Subtract ? 1 - ZCarry : ZCarry, t, u;
    size_t end = N % 4;
    int64_t index = -static_cast<int64_t>(end);
    if (index != 0) {
        if constexpr (Subtract) {
            VANTOREL_PAIR_LOOP(VANTOREL_PAIR_WORD(0, "notq %[u]\n\t"), 1);
        } else {
            VANTOREL_PAIR_LOOP(VANTOREL_PAIR_WORD(0, ""), 1);
        }
    }
    index = -static_cast<int64_t>(N - end);
    end = N;
    if (index != 0) {
        if constexpr (Subtract) {
            VANTOREL_PAIR_LOOP(
                VANTOREL_PAIR_WORD(0, "notq %[u]\n\t") VANTOREL_PAIR_WORD(8, "notq %[u]\n\t")
                    VANTOREL_PAIR_WORD(16, "notq %[u]\n\t") VANTOREL_PAIR_WORD(24, "notq %[u]\n\t"),
                4);
        } else {
            VANTOREL_PAIR_LOOP(VANTOREL_PAIR_WORD(0, "") VANTOREL_PAIR_WORD(8, "")
                                   VANTOREL_PAIR_WORD(16, "") VANTOREL_PAIR_WORD(24, ""),
                               4);
        }
    }
    XYCarry = c & 1;
    ZCarry = Subtract ? 1 - (o & 1) : o & 1;
}
#undef VANTOREL_PAIR_WORD
#undef VANTOREL_PAIR_LOOP
#endif

}  // namespace

void AddRunPlusMinus(uint64_t* R, const uint64_t* X, const uint64_t* Y, const uint64_t* Z, size_t N,
                     bool Subtract, uint64_t& XYCarry, uint64_t& ZCarry) {
#ifdef VANTOREL_ADX_KERNEL
    if (HasMulxAdx()) {
        if (Subtract) {
            PlusMinusAdx<true>(R, X, Y, Z, N, XYCarry, ZCarry);
        } else {
            PlusMinusAdx<false>(R, X, Y, Z, N, XYCarry, ZCarry);
        }
        return;
    }
#endif
    PlusMinusPortable(R, X, Y, Z, N, Subtract, XYCarry, ZCarry);
}
