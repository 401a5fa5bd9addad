#include "Gf2Dense.h"

#include <algorithm>
#include <bit>

TBitMatrix::TBitMatrix(size_t RowCount, size_t ColumnCount)
    : Rows(RowCount),
      Columns(ColumnCount),
      Words((ColumnCount + 63) / 64),
      Bits(RowCount * Words, 0) {}

std::vector<std::vector<size_t>> DenseDependencies(const TBitMatrix& M, size_t Limit,
                                                   const std::function<void()>& Poll) {
    const size_t n = M.Rows;
    if (n == 0 || Limit == 0) return {};
    // Each row: M's bits, then one bit per original row (the identity).
    const size_t left = M.Words;
    const size_t words = left + (n + 63) / 64;
    std::vector<uint64_t> a(n * words, 0);
    for (size_t r = 0; r < n; ++r) {
        std::copy_n(M.Bits.data() + r * M.Words, M.Words, a.data() + r * words);
        a[r * words + left + r / 64] |= uint64_t{1} << (r % 64);
    }
    // Method of the Four Russians: the columns in blocks of 8 (within one
    // word). The block's pivots are found and reduced against one another
    // first, then every row below takes the one sum of them its bits in
    // the pivot columns call for, from a table of all 256 sums.
    constexpr size_t Block = 8;
    std::vector<uint64_t> table((size_t{1} << Block) * words);
    // Per block: the table's index for each value of a row's byte of the
    // block, its bits in the pivot columns packed together, so that a row
    // finds its sum by one look-up.
    uint8_t packed[size_t{1} << Block];
    size_t rank = 0;
    for (size_t c0 = 0; c0 < M.Columns && rank < n; c0 += Block) {
        Poll();
        const size_t w = c0 / 64;
        const size_t width = words - w;
        auto row = [&](size_t R) { return &a[R * words + w]; };
        auto xorRow = [&](uint64_t* To, const uint64_t* From) {
            for (size_t k = 0; k < width; ++k) To[k] ^= From[k];
        };
        size_t pivotColumn[Block];
        size_t found = 0;
        for (size_t c = c0; c < std::min(c0 + Block, M.Columns) && rank + found < n; ++c) {
            const uint64_t bit = uint64_t{1} << (c % 64);
            // The first row below the block's pivots whose bit c is set
            // once reduced by them; only its bits of this word matter here.
            size_t p = rank + found;
            for (; p < n; ++p) {
                uint64_t v = row(p)[0];
                for (size_t j = 0; j < found; ++j)
                    if ((v >> (pivotColumn[j] % 64)) & 1) v ^= row(rank + j)[0];
                if (v & bit) break;
            }
            if (p == n) continue;
            uint64_t* pr = row(p);
            for (size_t j = 0; j < found; ++j)
                if ((pr[0] >> (pivotColumn[j] % 64)) & 1) xorRow(pr, row(rank + j));
            if (p != rank + found) std::swap_ranges(pr, pr + width, row(rank + found));
            // Clear column c from the earlier pivots: each then holds its own
            // pivot column alone among the block's.
            for (size_t j = 0; j < found; ++j)
                if (row(rank + j)[0] & bit) xorRow(row(rank + j), row(rank + found));
            pivotColumn[found++] = c;
        }
        if (found == 0) continue;
        // table[i] = the sum of the pivots named by the bits of i, each from
        // the sum with one bit fewer.
        std::fill_n(table.begin(), width, 0);
        for (size_t i = 1; i < (size_t{1} << found); ++i) {
            const size_t low = size_t(std::countr_zero(i));
            const uint64_t* from = &table[(i & (i - 1)) * words];
            const uint64_t* pivot = row(rank + low);
            uint64_t* to = &table[i * words];
            for (size_t k = 0; k < width; ++k) to[k] = from[k] ^ pivot[k];
        }
        for (size_t v = 0; v < (size_t{1} << Block); ++v) {
            size_t index = 0;
            for (size_t j = 0; j < found; ++j) index |= ((v >> (pivotColumn[j] - c0)) & 1) << j;
            packed[v] = static_cast<uint8_t>(index);
        }
        for (size_t r = rank + found; r < n; ++r) {
            uint64_t* rr = row(r);
            const size_t index = packed[(rr[0] >> (c0 % 64)) & 0xFF];
            if (index != 0) xorRow(rr, &table[index * words]);
        }
        rank += found;
    }
    // The rows from rank down are zero on M's side; their identity bits name
    // the rows that sum to zero, independent of one another.
    std::vector<std::vector<size_t>> deps;
    for (size_t r = rank; r < n && deps.size() < Limit; ++r) {
        std::vector<size_t> dep;
        const uint64_t* id = &a[r * words + left];
        for (size_t k = 0; k < words - left; ++k)
            for (uint64_t x = id[k]; x != 0; x &= x - 1)
                dep.push_back(k * 64 + size_t(std::countr_zero(x)));
        deps.push_back(std::move(dep));
    }
    return deps;
}
