// The random prime search: a walk over the numbers 1 and 5 modulo 6 from a
// random start 6r + 1, each candidate tested against a table of primes.
#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "Prime.h"
#include "PrimeWalk.h"
#include "Random.h"
#include "StrongTester.h"
#include "WalkSieve.h"
#include "words/StrongLanesIfma.h"
#include "words/StrongModuliIfma.h"
#include "words/Words.h"

namespace {

constexpr int64_t FirstPrimes[32] = {2,  3,  5,  7,   11,  13,  17,  19,  23,  29, 31,
                                     37, 41, 43, 47,  53,  59,  61,  67,  71,  73, 79,
                                     83, 89, 97, 101, 103, 107, 109, 113, 127, 131};

// The table's verdict on one candidate, entry by entry in table order:
// equal to the entry accepts, divisible by it rejects, failing the strong
// test to it as the base rejects; passing every entry accepts.
bool AcceptedByTable(const TLongInteger& C, const std::vector<TLongInteger>& Table) {
    TLongInteger remainder;
    for (const TLongInteger& entry : Table) {
        if (entry.Equal(C)) return true;
        remainder.CopyVal(C).Modulus(entry);
        if (remainder.IsZero()) return false;
        if (!MillerRabinTest(entry, C)) return false;
    }
    return true;
}

// Whether the candidate C (above 131) is a strong probable prime to every
// odd entry of the small-prime table. Base 3 alone rejects nearly every
// composite that the sieve lets through, so it runs first on its own; a
// candidate that passes it is nearly always the prime that ends the walk,
// and takes the remaining entries (LaneBases) sixteen at a time where the
// lane kernel runs. The verdict is the conjunction either way.
bool PassesOddEntries(std::span<const uint64_t> C, const std::vector<TLongInteger>& Table,
                      const std::vector<uint64_t>& LaneBases) {
    TStrongTester tester(C);
    if (!tester.Passes(Table[1].Words())) return false;
    if (UseStrongLanes(C.size())) {
        bool results[std::size(FirstPrimes)];
        StrongTestLanes(C.data(), C.size(), LaneBases.data(), LaneBases.size(), results);
        return std::all_of(results, results + LaneBases.size(), [](bool R) { return R; });
    }
    for (size_t i = 2; i < Table.size(); ++i) {
        if (!tester.Passes(Table[i].Words())) return false;
    }
    return true;
}

// The index of the first of Batch[0..Count) that passes PassesOddEntries,
// or Count. Where the lane kernel runs, base 3 tests the whole batch at
// once first, and only the candidates that pass it go on in turn.
size_t FirstAccepted(const std::vector<TLongInteger>& Batch, size_t Count,
                     const std::vector<TLongInteger>& Table,
                     const std::vector<uint64_t>& LaneBases) {
    const size_t n = Batch[0].Words().size();
    bool sameSize = true;
    for (size_t k = 1; k < Count; ++k) sameSize = sameSize && Batch[k].Words().size() == n;
    if (sameSize && UseStrongModuli(n)) {
        const uint64_t* moduli[StrongModuliLanes];
        bool results[StrongModuliLanes];
        for (size_t k = 0; k < Count; ++k) moduli[k] = Batch[k].Words().data();
        StrongTestModuli(moduli, n, Count, Table[1].Words()[0], results);
        for (size_t k = 0; k < Count; ++k) {
            if (results[k] && PassesOddEntries(Batch[k].Words(), Table, LaneBases)) return k;
        }
        return Count;
    }
    for (size_t k = 0; k < Count; ++k) {
        if (PassesOddEntries(Batch[k].Words(), Table, LaneBases)) return k;
    }
    return Count;
}

// With the table of the first 32 primes and a candidate above 131 the table
// accepts exactly the candidates with no factor up to 131 that are strong
// probable primes to every odd entry (base 2 passes every odd number). The
// sieve rejects besides every candidate with a prime factor below its depth
// (up to 2^18) that is smaller than the candidate itself, which the strong
// tests could only have let through as a composite; a prime passes
// everything, so the walk stops at the same prime as the entry-by-entry
// tests would. Start: C with the step flag Flag (set when the next step adds
// 2, that is when C = 5 mod 6).
TLongInteger SievedWalk(const TLongInteger& C, bool Flag, const std::vector<TLongInteger>& Table,
                        size_t SieveWidth) {
    TLongInteger stretchStart(C);
    if (Flag) stretchStart.Subtract(TLongInteger(int32_t{4}));
    const size_t words = C.Words().size();
    TWalkSieve sieve(SieveWidth != 0
                         ? SieveWidth
                         : TWalkSieve::WidthFor(BitLengthOfWords(C.Words().data(), words)),
                     UseStrongModuli(words));
    const TLongInteger stride(static_cast<int64_t>(6 * sieve.Width()));
    std::vector<uint64_t> laneBases;  // the entries after 3, as words
    for (size_t i = 2; i < Table.size(); ++i) laneBases.push_back(Table[i].Words()[0]);
    std::vector<TLongInteger> batch(StrongModuliLanes);
    bool skipFirst = Flag;  // then the first pair's class 0 number lies below C
    for (;;) {
        sieve.Sieve(stretchStart.Words());
        size_t pending = 0;
        // The survivors in walk order, a batch at a time: when the batch is
        // full, and at the end of the stretch.
        for (size_t j = 0; j < sieve.Width(); ++j) {
            for (int cls = 0; cls < 2; ++cls) {
                if (skipFirst) {
                    skipFirst = false;
                    continue;
                }
                if (!sieve.Survives(j, cls)) continue;
                batch[pending++]
                    .CopyVal(stretchStart)
                    .Add(TLongInteger(static_cast<int64_t>(6 * j + 4 * cls)));
                if (pending == batch.size()) {
                    const size_t accepted = FirstAccepted(batch, pending, Table, laneBases);
                    if (accepted < pending) return batch[accepted];
                    pending = 0;
                }
            }
        }
        if (pending != 0) {
            const size_t accepted = FirstAccepted(batch, pending, Table, laneBases);
            if (accepted < pending) return batch[accepted];
        }
        stretchStart.Add(stride);
    }
}

}  // namespace

bool IsSmallPrimeTable(const std::vector<TLongInteger>& Table) {
    if (Table.size() != std::size(FirstPrimes)) return false;
    for (size_t i = 0; i < Table.size(); ++i) {
        if (!Table[i].Symb() || !Table[i].Equal(TLongInteger(FirstPrimes[i]))) return false;
    }
    return true;
}

// The walk from 6R + 1: steps of 4 and 2 in turn (flag clear: add 4). Small
// candidates, and every candidate of any other table, go through the table
// entry by entry. A table with an entry of magnitude 1 rejects every
// candidate that equals no entry, so once the walk has passed the largest
// entry it can never end: that is refused instead of running forever.
TLongInteger RandomPrimeFrom(const TLongInteger& R, const std::vector<TLongInteger>& Table,
                             size_t SieveWidth) {
    const TLongInteger one(int32_t{1});
    const TLongInteger two(int32_t{2});
    const TLongInteger four(int32_t{4});
    const TLongInteger largestSmallPrime(int32_t{131});
    const bool sieved = IsSmallPrimeTable(Table);
    bool hasUnit = false;
    TLongInteger largestEntry;
    for (const TLongInteger& entry : Table) {
        TLongInteger magnitude(entry);
        magnitude.AbsoluteVal();
        if (!magnitude.GreaterThan(one) && !magnitude.LessThan(one)) hasUnit = true;
        if (magnitude.GreaterThan(largestEntry)) largestEntry = magnitude;
    }
    TLongInteger c(R);
    c.Multiply(TLongInteger(int32_t{6})).Add(one);
    bool flag = false;
    for (;;) {
        if (sieved && c.GreaterThan(largestSmallPrime))
            return SievedWalk(c, flag, Table, SieveWidth);
        if (hasUnit && c.GreaterThan(largestEntry)) {
            throw std::invalid_argument("RandomPrime: a table entry of 1 rejects every candidate");
        }
        if (AcceptedByTable(c, Table)) return c;
        c.Add(flag ? two : four);
        flag = !flag;
    }
}

// Reseeds the process's generator, draws r, an odd value of exactly Bits - 3
// bits (zero for Bits <= 3, so the walk starts at 1), and walks from 6r + 1.
TLongInteger RandomPrime(int32_t Bits, const std::vector<TLongInteger>& Table) {
    RandomReseed();
    TLongInteger r;
    r.FromRandomOdd(Bits >= 4 ? Bits - 3 : 0);
    return RandomPrimeFrom(r, Table);
}
