// Branch-free byte tests for the decryptions, so that how far a check got
// does not show in the time it takes (Manger's and Bleichenbacher's attacks
// feed on such differences). Masks are all ones for true, zero for false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// All ones when Value is zero.
inline size_t ZeroMask(size_t Value) {
    // Value | -Value has its top bit set exactly when Value is not zero.
    return ((Value | (0 - Value)) >> (sizeof(size_t) * 8 - 1)) - 1;
}

inline size_t EqualMask(size_t A, size_t B) { return ZeroMask(A ^ B); }

// All ones when A < B (both below 2^(bits - 1)).
inline size_t LessMask(size_t A, size_t B) { return 0 - ((A - B) >> (sizeof(size_t) * 8 - 1)); }

// Mask ? A : B.
inline size_t Select(size_t Mask, size_t A, size_t B) { return (A & Mask) | (B & ~Mask); }

// All ones when A and B (of one length) differ anywhere; reads every byte.
inline size_t DifferMask(std::span<const uint8_t> A, std::span<const uint8_t> B) {
    size_t Bits = 0;
    for (size_t I = 0; I < A.size(); ++I) Bits |= static_cast<size_t>(A[I] ^ B[I]);
    return ~ZeroMask(Bits);
}
