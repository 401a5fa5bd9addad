// Internal: the linear algebra of the sieve over GF(2). Rows are relations,
// given by the factor-base indices of their values (with multiplicity: only
// the parity counts); the result are sets of rows whose values multiply to a
// square. Structured Gaussian elimination (singletons, excess rows, merging
// of light columns) shrinks the matrix to a small core, dense elimination
// on packed bits solves the core, and the core's dependencies are mapped
// back to the relations; a small matrix goes to the dense elimination whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Up to about 64 distinct dependencies, each a sorted list of row numbers,
// every one checked to be a square; at least a handful whenever the rows
// have more than a handful beyond the rank. Poll is called regularly and
// may throw to stop.
// Below DenseOnlyColumns columns the dense elimination of the whole matrix
// costs less than the structured one (measured on sieve-shaped matrices:
// about 1 ms against 2.5 at 1000 columns, 4.6 against 6.2 at 2000, 9.5
// against 8.3 at 2500); Method forces one way for the tests.
constexpr size_t DenseOnlyColumns = 2000;
enum class TGf2Method { Auto, Structured, Dense };

std::vector<std::vector<size_t>> Gf2Dependencies(const std::vector<std::vector<uint32_t>>& Rows,
                                                 size_t Columns, const std::function<void()>& Poll,
                                                 TGf2Method Method = TGf2Method::Auto);

// Which of Deps (at most 64 sets of row numbers, each without repeats) are
// squares, as bits (bit i for Deps[i]): every column below Columns has an
// even total over the set's rows in Odd (each row its odd-exponent
// columns). All sets in one pass over the rows: a row adds the mask of the
// sets holding it to the parity word of each of its columns.
uint64_t Gf2SquareMask(const std::vector<std::vector<uint32_t>>& Odd,
                       const std::vector<std::vector<size_t>>& Deps, size_t Columns);
