// Internal: sieving a stretch of the prime walk by the odd primes from 5 up
// to a depth that grows with the size of the numbers (at most 2^18).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The walk's numbers from a start B = 1 (mod 6) on come in pairs
// B + 6j (class 0) and B + 6j + 4 (class 1), j = 0 .. Width - 1.
class TWalkSieve {
public:
    // LaneTests: the strong tests of the survivors run sixteen at a time
    // (UseStrongModuli), cheap enough that a shallower sieve pays.
    explicit TWalkSieve(size_t Width, bool LaneTests = false)
        : FWidth(Width), FLaneTests(LaneTests) {}
    size_t Width() const { return FWidth; }

    // The width for numbers of Bits bits: Bits / 2 pairs (3 Bits numbers,
    // about 4.3 times the mean prime gap 0.69 Bits), at least 64 and at
    // most 2048, so that one stretch suffices for about 99% of the walks
    // and the marking does not outweigh the remainders of the sieving primes.
    static size_t WidthFor(int64_t Bits);

    // Marks every number of the stretch from B (magnitude words, B > 127)
    // that has a prime factor p, 5 <= p < SieveLimit(bit length of B), other
    // than itself.
    void Sieve(std::span<const uint64_t> B);

    // True when B + 6 J + 4 Class survived the sieve.
    bool Survives(size_t J, int Class) const { return !FComposite[Class][J]; }

    // The sieving depth for numbers of Bits bits: deeper for larger numbers,
    // where each strong test that a sieving prime saves costs more (a strong
    // test grows with the cube of the length, one prime's sieving work with
    // the length). With LaneTests (at most 512 bits) a test costs about a
    // fifth as much, and the depth that balances the two is lower.
    static uint32_t SieveLimit(int64_t Bits, bool LaneTests = false);

private:
    size_t FWidth;
    bool FLaneTests;
    std::vector<bool> FComposite[2];
};
