// Conversion between a word array and its digits in base 10^19 (one word
// each, least significant first): the heart of the decimal text form.
// Below a threshold one word of digits at a time; above it divide and
// conquer over the powers 10^(19 2^i) (Brent and Zimmermann, "Modern
// Computer Arithmetic", 1.7, subquadratic radix conversion), large powers
// divided by with their Newton reciprocal, kept with the power.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr uint64_t RadixChunkBase = 10000000000000000000ull;  // 10^19
inline constexpr int RadixChunkDigits = 19;

// Chunk counts at or below which WordsToChunks (a power of two) and
// ChunksToWords run one word at a time instead of splitting.
extern const size_t WordsToChunksSplit;
extern const size_t ChunksToWordsSplit;

// Power words from which WordsToChunks divides by the power's kept Newton
// reciprocal rather than recursively.
extern const size_t RadixNewtonThreshold;

// The digits of A[0..N) in base 10^19, least significant first, without
// zero chunks on top (zero gives one zero chunk). N >= 1.
std::vector<uint64_t> WordsToChunks(const uint64_t* A, size_t N);

// The value of Count >= 1 chunks in base 10^19 (each below 10^19, least
// significant first), as words without zero words on top (zero gives one
// zero word).
std::vector<uint64_t> ChunksToWords(const uint64_t* Chunks, size_t Count);

// The plain one-word-at-a-time conversions that the split ones end in,
// for the tests: repeated division by 10^19, and Horner's rule.
std::vector<uint64_t> WordsToChunksPlain(const uint64_t* A, size_t N);
std::vector<uint64_t> ChunksToWordsPlain(const uint64_t* Chunks, size_t Count);
