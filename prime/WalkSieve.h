// Internal: sieving a stretch of the prime walk by the primes 5 to 65521.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The walk's numbers from a start B = 1 (mod 6) on come in pairs
// B + 6j (class 0) and B + 6j + 4 (class 1), j = 0 .. Width - 1. Width
// 2048 covers 12,288 numbers, far more than the prime gaps of the sizes
// searched, so one stretch nearly always suffices.
class TWalkSieve {
public:
    static constexpr size_t DefaultWidth = 2048;

    explicit TWalkSieve(size_t Width = DefaultWidth) : FWidth(Width) {}
    size_t Width() const { return FWidth; }

    // Marks every number of the stretch from B (magnitude words, B > 127)
    // that has a prime factor p, 5 <= p < 2^16, other than itself.
    void Sieve(std::span<const uint64_t> B);

    // True when B + 6 J + 4 Class survived the sieve.
    bool Survives(size_t J, int Class) const { return !FComposite[Class][J]; }

private:
    size_t FWidth;
    std::vector<bool> FComposite[2];
};
