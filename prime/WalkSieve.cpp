#include "WalkSieve.h"

#include <algorithm>
#include <bit>

#include "words/Words.h"
#include "words/WordsDiv.h"

namespace {

using u128 = TDoubleWord;

constexpr uint32_t MaxSieveLimit = 1u << 18;

// A modulo D < 2^32 for any 64-bit A by Barrett's method with M =
// floor((2^64 - 1) / D) (HAC 14.42): the estimated quotient A M / 2^64 is
// the true one or one less, so one correction suffices.
inline uint64_t ModWord(uint64_t A, uint64_t M, uint64_t D) {
    const uint64_t q = static_cast<uint64_t>((static_cast<u128>(A) * M) >> 64);
    uint64_t r = A - q * D;
    if (r >= D) r -= D;
    return r;
}

// B mod the divisors of Lanes groups at once: the remainder chains are
// independent, so running them side by side hides the latency of each
// step. Each divisor works on B shifted left by its own normalising shift.
template <size_t Lanes>
void GroupRemainders(std::span<const uint64_t> B, const TWordDivisor* const* Divisors,
                     uint64_t* Remainders) {
    const size_t n = B.size();
    uint64_t r[Lanes];
    for (size_t g = 0; g < Lanes; ++g) {
        const unsigned s = Divisors[g]->Shift;
        r[g] = s == 0 ? 0 : B[n - 1] >> (64 - s);
    }
    for (size_t i = n; i-- > 0;) {
        for (size_t g = 0; g < Lanes; ++g) {
            const unsigned s = Divisors[g]->Shift;
            const uint64_t word = s == 0 ? B[i] : (B[i] << s) | (i > 0 ? B[i - 1] >> (64 - s) : 0);
            // Only the remainder is kept; the quotient's corrections fold away.
            DivTwoByOne(r[g], word, Divisors[g]->Normalised, Divisors[g]->Inverse, r[g]);
        }
    }
    for (size_t g = 0; g < Lanes; ++g) Remainders[g] = r[g] >> Divisors[g]->Shift;
}

// The sieving primes with what each needs: its remainder multiplier and the
// inverse of 6 modulo it. Consecutive primes are grouped so that their
// product fits in a word: one pass over the number's words (a division
// by a word per word) gives the remainder by the whole group.
struct TSievePrimes {
    struct TPrime {
        uint32_t P;
        uint32_t InverseOfSix;
        uint64_t M;
    };
    struct TGroup {
        TWordDivisor Divisor;
        size_t First;
        size_t Count;
    };
    std::vector<TPrime> Primes;
    std::vector<TGroup> Groups;

    TSievePrimes() {
        std::vector<bool> composite(MaxSieveLimit, false);
        for (uint32_t i = 2; i < MaxSieveLimit; ++i) {
            if (composite[i]) continue;
            for (uint64_t k = uint64_t{i} * i; k < MaxSieveLimit; k += i) composite[k] = true;
            if (i < 5) continue;
            // 6 x = 1 + k p for the k in 0 .. 5 that makes 1 + k p divisible by 6.
            uint64_t k = 0;
            while ((1 + k * i) % 6 != 0) ++k;
            Primes.push_back({i, static_cast<uint32_t>((1 + k * i) / 6), ~uint64_t{0} / i});
        }
        size_t first = 0;
        while (first < Primes.size()) {
            u128 product = 1;
            size_t count = 0;
            while (first + count < Primes.size() &&
                   product * Primes[first + count].P <= ~uint64_t{0}) {
                product *= Primes[first + count].P;
                ++count;
            }
            Groups.push_back({TWordDivisor(static_cast<uint64_t>(product)), first, count});
            first += count;
        }
    }
};

const TSievePrimes& SievePrimes() {
    static const TSievePrimes primes;
    return primes;
}

}  // namespace

size_t TWalkSieve::WidthFor(int64_t Bits) {
    return static_cast<size_t>(std::clamp<int64_t>(Bits / 2, 64, 2048));
}

uint32_t TWalkSieve::SieveLimit(int64_t Bits, bool LaneTests) {
    if (LaneTests && Bits <= 512) {
        if (Bits <= 128) return 1u << 10;
        if (Bits <= 384) return 1u << 11;
        return 1u << 14;
    }
    if (Bits <= 128) return 1u << 10;
    if (Bits <= 384) return 1u << 13;
    if (Bits <= 768) return 1u << 16;
    return MaxSieveLimit;
}

void TWalkSieve::Sieve(std::span<const uint64_t> B) {
    const TSievePrimes& sp = SievePrimes();
    for (auto& marks : FComposite) marks.assign(FWidth, false);
    const int64_t bits = static_cast<int64_t>(64 * B.size()) - std::countl_zero(B.back());
    const uint32_t limit = SieveLimit(bits, FLaneTests);
    // B itself when it is small enough for a sieving prime to lie in the
    // stretch: that prime is not to be marked.
    const bool small = B.size() == 1 && B[0] < (uint64_t{1} << 32);
    const uint64_t bSmall = B[0];
    size_t groups = 0;
    while (groups < sp.Groups.size() && sp.Primes[sp.Groups[groups].First].P < limit) ++groups;
    constexpr size_t lanes = 4;
    uint64_t remainders[lanes];
    const TWordDivisor* divisors[lanes];
    for (size_t g = 0; g < groups; ++g) {
        const auto& group = sp.Groups[g];
        const size_t lane = g % lanes;
        if (lane == 0) {
            const size_t count = std::min(lanes, groups - g);
            for (size_t l = 0; l < lanes; ++l) {
                divisors[l] = &sp.Groups[g + std::min(l, count - 1)].Divisor;
            }
            GroupRemainders<lanes>(B, divisors, remainders);
        }
        const uint64_t groupRemainder = remainders[lane];
        for (size_t k = group.First; k < group.First + group.Count; ++k) {
            const auto& prime = sp.Primes[k];
            const uint64_t p = prime.P;
            const uint64_t r = ModWord(groupRemainder, prime.M, p);
            for (int cls = 0; cls < 2; ++cls) {
                // B + 4 cls + 6 j = 0 (mod p)  <=>  j = -(r + 4 cls) / 6 (mod p).
                uint64_t residue = r + 4 * static_cast<uint64_t>(cls);
                if (residue >= p) residue -= p;
                const uint64_t negated = residue == 0 ? 0 : p - residue;
                uint64_t j = ModWord(negated * prime.InverseOfSix, prime.M, p);
                if (small && bSmall + 6 * j + 4 * static_cast<uint64_t>(cls) == p) j += p;
                auto& marks = FComposite[cls];
                for (; j < FWidth; j += p) marks[j] = true;
            }
        }
    }
}
