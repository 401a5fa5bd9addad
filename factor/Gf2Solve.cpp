#include "Gf2Solve.h"

#include <algorithm>

std::vector<std::vector<size_t>> Gf2Dependencies(const std::vector<std::vector<uint32_t>>& Rows,
                                                 size_t Columns,
                                                 const std::function<void()>& Poll) {
    // The odd exponents of each row.
    std::vector<std::vector<uint32_t>> odd(Rows.size());
    for (size_t r = 0; r < Rows.size(); ++r) {
        std::vector<uint32_t> v = Rows[r];
        std::sort(v.begin(), v.end());
        for (size_t i = 0; i < v.size();) {
            size_t j = i;
            while (j < v.size() && v[j] == v[i]) ++j;
            if ((j - i) % 2 == 1) odd[r].push_back(v[i]);
            i = j;
        }
    }
    // A column met by one live row only can take part in no dependency:
    // drop that row, and again until none is left.
    std::vector<uint8_t> live(Rows.size(), 1);
    for (bool changed = true; changed;) {
        changed = false;
        std::vector<uint32_t> weight(Columns, 0);
        for (size_t r = 0; r < odd.size(); ++r)
            if (live[r])
                for (uint32_t c : odd[r]) ++weight[c];
        for (size_t r = 0; r < odd.size(); ++r) {
            if (!live[r]) continue;
            for (uint32_t c : odd[r]) {
                if (weight[c] == 1) {
                    live[r] = 0;
                    changed = true;
                    break;
                }
            }
        }
    }
    std::vector<size_t> rows;
    std::vector<int64_t> column(Columns, -1);
    size_t used = 0;
    for (size_t r = 0; r < odd.size(); ++r) {
        if (!live[r]) continue;
        rows.push_back(r);
        for (uint32_t c : odd[r])
            if (column[c] < 0) column[c] = static_cast<int64_t>(used++);
    }
    // More rows than columns + 64 add nothing but work.
    if (rows.size() > used + 64) rows.resize(used + 64);
    const size_t n = rows.size();
    if (n == 0) return {};
    // The matrix transposed: one bit row per column, one bit per relation.
    const size_t words = (n + 63) / 64;
    std::vector<uint64_t> m(used * words, 0);
    for (size_t j = 0; j < n; ++j)
        for (uint32_t c : odd[rows[j]])
            m[size_t(column[c]) * words + j / 64] ^= uint64_t{1} << (j % 64);
    std::vector<int64_t> pivotOf(n, -1);  // relation j -> pivot row
    size_t rank = 0;
    for (size_t j = 0; j < n && rank < used; ++j) {
        if ((j & 63) == 0) Poll();
        const size_t w = j / 64;
        const uint64_t bit = uint64_t{1} << (j % 64);
        size_t p = rank;
        while (p < used && (m[p * words + w] & bit) == 0) ++p;
        if (p == used) continue;
        if (p != rank)
            std::swap_ranges(m.begin() + std::ptrdiff_t(p * words),
                             m.begin() + std::ptrdiff_t((p + 1) * words),
                             m.begin() + std::ptrdiff_t(rank * words));
        const uint64_t* pivot = &m[rank * words];
        for (size_t r = 0; r < used; ++r) {
            if (r == rank || (m[r * words + w] & bit) == 0) continue;
            uint64_t* row = &m[r * words];
            for (size_t k = 0; k < words; ++k) row[k] ^= pivot[k];
        }
        pivotOf[j] = static_cast<int64_t>(rank);
        ++rank;
    }
    // Each free relation with the pivot relations whose rows hold its bit.
    std::vector<std::vector<size_t>> deps;
    for (size_t f = 0; f < n && deps.size() < 64; ++f) {
        if (pivotOf[f] >= 0) continue;
        std::vector<size_t> dep{rows[f]};
        for (size_t j = 0; j < n; ++j) {
            if (pivotOf[j] < 0) continue;
            const size_t r = size_t(pivotOf[j]);
            if (m[r * words + f / 64] & (uint64_t{1} << (f % 64))) dep.push_back(rows[j]);
        }
        deps.push_back(std::move(dep));
    }
    return deps;
}
