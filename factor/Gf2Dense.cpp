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
        std::copy_n(&M.Bits[r * M.Words], M.Words, &a[r * words]);
        a[r * words + left + r / 64] |= uint64_t{1} << (r % 64);
    }
    size_t rank = 0;
    for (size_t c = 0; c < M.Columns && rank < n; ++c) {
        if ((c & 31) == 0) Poll();
        const size_t w = c / 64;
        const uint64_t bit = uint64_t{1} << (c % 64);
        size_t p = rank;
        while (p < n && (a[p * words + w] & bit) == 0) ++p;
        if (p == n) continue;
        if (p != rank) std::swap_ranges(&a[p * words], &a[(p + 1) * words], &a[rank * words]);
        // Rows above the pivot are left as they are (no back substitution):
        // only the rows that end all zero on M's side matter. Words before w
        // are zero on every row from the pivot down.
        const uint64_t* pivot = &a[rank * words];
        for (size_t r = rank + 1; r < n; ++r) {
            uint64_t* row = &a[r * words];
            if ((row[w] & bit) == 0) continue;
            for (size_t k = w; k < words; ++k) row[k] ^= pivot[k];
        }
        ++rank;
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
