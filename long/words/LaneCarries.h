// The carry-lookahead that normalises the IFMA kernels' digits (Gueron and
// Krasnov, "Accelerating big integer arithmetic using Intel IFMA
// extensions", ARITH 2016), on lane masks of one bit a lane, 64 lanes a
// word, so that it reaches past the 64 lanes of one mask.
#pragma once

#include <cstddef>
#include <cstdint>

// Incoming[0..Words) := the lanes a carry enters: each lane after one in
// Above, and each lane after one in Equal that a carry enters, i.e.
// ((Above << 1) + Equal) ^ Equal as numbers of 64 Words words. Above and
// Equal have no lane in common; a carry out of the top lane is dropped.
inline void LaneCarriesIn(uint64_t* Incoming, const uint64_t* Above, const uint64_t* Equal,
                          size_t Words) {
    uint64_t shiftedIn = 0, carry = 0;
    for (size_t w = 0; w < Words; ++w) {
        const uint64_t up = (Above[w] << 1) | shiftedIn;
        shiftedIn = Above[w] >> 63;
        const uint64_t partial = up + Equal[w];
        const uint64_t sum = partial + carry;
        carry = static_cast<uint64_t>(partial < up) | static_cast<uint64_t>(sum < partial);
        Incoming[w] = sum ^ Equal[w];
    }
}
