#include "Gf2Solve.h"

#include <algorithm>

#include "Gf2Sparse.h"

namespace {

// How many dependencies come back, and how many rows beyond the columns
// are kept so that at least that many exist.
constexpr size_t Wanted = 64;
constexpr size_t KeptExcess = Wanted + 32;

// The sorted odd-exponent columns of a row.
std::vector<uint32_t> OddColumns(std::vector<uint32_t> Row) {
    std::sort(Row.begin(), Row.end());
    std::vector<uint32_t> odd;
    for (size_t i = 0; i < Row.size();) {
        size_t j = i;
        while (j < Row.size() && Row[j] == Row[i]) ++j;
        if ((j - i) % 2 == 1) odd.push_back(Row[i]);
        i = j;
    }
    return odd;
}

// Whether every column has an even total over the rows of Dep.
bool IsSquare(const std::vector<std::vector<uint32_t>>& Odd, const std::vector<size_t>& Dep,
              std::vector<uint8_t>& Parity) {
    for (size_t r : Dep)
        for (uint32_t c : Odd[r]) Parity[c] ^= 1;
    bool even = true;
    for (size_t r : Dep)
        for (uint32_t c : Odd[r]) {
            even = even && Parity[c] == 0;
            Parity[c] = 0;
        }
    return even;
}

}  // namespace

std::vector<std::vector<size_t>> Gf2Dependencies(const std::vector<std::vector<uint32_t>>& Rows,
                                                 size_t Columns,
                                                 const std::function<void()>& Poll) {
    std::vector<std::vector<uint32_t>> odd;
    odd.reserve(Rows.size());
    for (const auto& row : Rows) {
        odd.push_back(OddColumns(row));
        if (!odd.back().empty()) Columns = std::max(Columns, size_t(odd.back().back()) + 1);
    }
    const TGf2Core core = ReduceSparse(odd, Columns, KeptExcess, Poll);
    std::vector<std::vector<size_t>> deps;
    std::vector<uint8_t> parity(Columns, 0);
    for (auto& dep : MapBack(core, DenseDependencies(core.Matrix, Wanted, Poll), odd.size())) {
        Poll();
        // A wrong set would waste a square root; none is expected.
        if (!dep.empty() && IsSquare(odd, dep, parity)) deps.push_back(std::move(dep));
    }
    std::sort(deps.begin(), deps.end());
    deps.erase(std::unique(deps.begin(), deps.end()), deps.end());
    return deps;
}
