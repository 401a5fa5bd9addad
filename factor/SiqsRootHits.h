// Internal: which factor-base primes divide the sieve value at one
// candidate's offset, found from the roots instead of by division: the
// offset lies on a root r of p exactly when p divides offset + p - r.
#pragma once

#include <cstddef>
#include <cstdint>

// Per prime i: p, the sieve offsets of its two roots, p^-1 mod 2^32 and
// (2^32 - 1) / p (see DividesOdd), and whether it is to be tried whatever
// its roots say (a prime the sieve skips).
struct TRootTable {
    const uint32_t* Primes;
    const uint32_t* Root1;
    const uint32_t* Root2;
    const uint32_t* Inverse;
    const uint32_t* Limit;
    const uint8_t* Skip;
};

// The i in [From, To) with Skip[i] set or Index on a root of prime i, in
// increasing order, into Out (room for To - From); returns their count.
// Index + p must stay below 2^32. Wide picks the AVX-512 loop (16 primes a
// step, the caller has checked the processor); the portable loop tests 64
// primes into bytes and looks into a word of eight only when one is set.
size_t CollectRootHits(uint32_t Index, const TRootTable& Table, size_t From, size_t To,
                       uint32_t* Out, bool Wide);
