// Internal: the linear algebra of the sieve over GF(2). Rows are relations,
// given by the factor-base indices of their values (with multiplicity: only
// the parity counts); the result are sets of rows whose values multiply to a
// square. Singleton columns are pruned first (the first step of structured
// Gaussian elimination), then Gauss-Jordan elimination on packed bits.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Up to about 64 dependencies, each a list of row numbers. Poll is called
// between pivots and may throw to stop.
std::vector<std::vector<size_t>> Gf2Dependencies(const std::vector<std::vector<uint32_t>>& Rows,
                                                 size_t Columns, const std::function<void()>& Poll);
