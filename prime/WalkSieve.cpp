#include "WalkSieve.h"

#include <algorithm>

#include "WordsDiv.h"

namespace {

// The sieving primes, each with the inverse of 6 modulo it, and groups of
// consecutive primes whose product fits in a word, so that one pass over
// the number's words (one division by a word per word) serves a whole group.
struct TSievePrimes {
    std::vector<uint32_t> Primes;
    std::vector<uint32_t> InverseOfSix;
    struct TGroup {
        TWordDivisor Divisor;
        size_t First;
        size_t Count;
    };
    std::vector<TGroup> Groups;

    TSievePrimes() {
        constexpr uint32_t limit = 1u << 16;
        std::vector<bool> composite(limit, false);
        for (uint32_t i = 2; i < limit; ++i) {
            if (composite[i]) continue;
            for (uint32_t k = i * i; k < limit; k += i) composite[k] = true;
            if (i >= 5) Primes.push_back(i);
        }
        for (uint32_t p : Primes) {
            // 6 x = 1 + k p for the k in 0 .. 5 that makes 1 + k p divisible by 6.
            uint32_t k = 0;
            while ((1 + k * p) % 6 != 0) ++k;
            InverseOfSix.push_back((1 + k * p) / 6);
        }
        size_t first = 0;
        while (first < Primes.size()) {
            __extension__ unsigned __int128 product = 1;
            size_t count = 0;
            while (first + count < Primes.size() &&
                   product * Primes[first + count] <= ~uint64_t{0}) {
                product *= Primes[first + count];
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

void TWalkSieve::Sieve(std::span<const uint64_t> B) {
    const TSievePrimes& sp = SievePrimes();
    for (auto& marks : FComposite) marks.assign(FWidth, false);
    // B itself when it is small enough for a sieving prime to lie in the
    // stretch: that prime is not to be marked.
    const bool small = B.size() == 1 && B[0] < (uint64_t{1} << 32);
    const uint64_t bSmall = B[0];
    for (const auto& group : sp.Groups) {
        const uint64_t groupRemainder = DivRemWord(nullptr, B.data(), B.size(), group.Divisor);
        for (size_t k = group.First; k < group.First + group.Count; ++k) {
            const uint64_t p = sp.Primes[k];
            const uint64_t r = groupRemainder % p;
            for (int cls = 0; cls < 2; ++cls) {
                // B + 4 cls + 6 j = 0 (mod p)  <=>  j = -(r + 4 cls) / 6 (mod p).
                const uint64_t residue = (r + 4 * static_cast<uint64_t>(cls)) % p;
                uint64_t j = (p - residue) % p * sp.InverseOfSix[k] % p;
                if (small && bSmall + 6 * j + 4 * static_cast<uint64_t>(cls) == p) j += p;
                auto& marks = FComposite[cls];
                for (; j < FWidth; j += p) marks[j] = true;
            }
        }
    }
}
