// Internal: dense elimination over GF(2) on packed bits, the last step of
// the sieve's linear algebra once structured elimination has left a small
// core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// A matrix over GF(2), one packed row of Words 64-bit words per row.
struct TBitMatrix {
    size_t Rows = 0;
    size_t Columns = 0;
    size_t Words = 0;
    std::vector<uint64_t> Bits;

    TBitMatrix() = default;
    TBitMatrix(size_t RowCount, size_t ColumnCount);
    void Set(size_t Row, size_t Column) {
        Bits[Row * Words + Column / 64] |= uint64_t{1} << (Column % 64);
    }
    bool Get(size_t Row, size_t Column) const {
        return (Bits[Row * Words + Column / 64] >> (Column % 64)) & 1;
    }
};

// Up to Limit distinct nonempty sets of rows of M whose sum is zero (sorted
// row numbers): every set is a true dependency, and as many come back as
// the left null space allows up to Limit. Gaussian elimination on M beside
// an identity block that records which rows make each reduced row. Poll is
// called every few pivots and may throw to stop.
std::vector<std::vector<size_t>> DenseDependencies(const TBitMatrix& M, size_t Limit,
                                                   const std::function<void()>& Poll);
