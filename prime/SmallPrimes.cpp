#include <cstdint>
#include <vector>

#include "Prime.h"

// Trial division of every integer from 8 on by the primes found so far, in
// increasing order, stopping at the first divisor (composite) or at the
// first prime whose square exceeds the candidate (prime). The seeds 2, 3, 5
// and 7 come first. Plain 64-bit arithmetic: the table's values are small.
std::vector<TLongInteger> SmallPrimes(int32_t Count) {
    std::vector<TLongInteger> table;
    if (Count <= 0) return table;
    std::vector<uint64_t> found = {2, 3, 5, 7};
    if (static_cast<size_t>(Count) < found.size()) found.resize(static_cast<size_t>(Count));
    found.reserve(static_cast<size_t>(Count));
    for (uint64_t candidate = 8; found.size() < static_cast<size_t>(Count); ++candidate) {
        for (uint64_t p : found) {
            if (candidate % p == 0) break;
            if (candidate < p * p) {
                found.push_back(candidate);
                break;
            }
        }
    }
    table.reserve(found.size());
    for (uint64_t p : found) table.emplace_back(static_cast<int64_t>(p));
    return table;
}
