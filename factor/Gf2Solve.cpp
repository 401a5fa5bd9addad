#include "Gf2Solve.h"

#include <algorithm>
#include <bit>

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

}  // namespace

uint64_t Gf2SquareMask(const std::vector<std::vector<uint32_t>>& Odd,
                       const std::vector<std::vector<size_t>>& Deps, size_t Columns) {
    std::vector<uint64_t> member(Odd.size(), 0), parity(Columns, 0);
    for (size_t i = 0; i < Deps.size(); ++i)
        for (size_t r : Deps[i]) member[r] ^= uint64_t{1} << i;
    for (size_t r = 0; r < Odd.size(); ++r)
        if (member[r] != 0)
            for (uint32_t c : Odd[r]) parity[c] ^= member[r];
    uint64_t odd = 0;
    for (uint64_t p : parity) odd |= p;
    const uint64_t all = Deps.size() >= 64 ? ~uint64_t{0} : (uint64_t{1} << Deps.size()) - 1;
    return all & ~odd;
}

std::vector<std::vector<size_t>> Gf2Dependencies(const std::vector<std::vector<uint32_t>>& Rows,
                                                 size_t Columns, const std::function<void()>& Poll,
                                                 TGf2Method Method) {
    for (const auto& row : Rows)
        for (uint32_t c : row) Columns = std::max(Columns, size_t{c} + 1);
    if (Method == TGf2Method::Auto)
        Method = Columns <= DenseOnlyColumns ? TGf2Method::Dense : TGf2Method::Structured;
    std::vector<std::vector<uint32_t>> odd;
    odd.reserve(Rows.size());
    std::vector<std::vector<size_t>> mapped;
    if (Method == TGf2Method::Dense) {
        // Each entry flips its bit, so only odd exponents stay; the rows'
        // odd columns for the check come from the packed bits, unsorted work
        // saved.
        TBitMatrix m(Rows.size(), Columns);
        for (size_t r = 0; r < Rows.size(); ++r)
            for (uint32_t c : Rows[r]) m.Bits[r * m.Words + c / 64] ^= uint64_t{1} << (c % 64);
        for (size_t r = 0; r < Rows.size(); ++r) {
            odd.emplace_back();
            for (size_t k = 0; k < m.Words; ++k)
                for (uint64_t x = m.Bits[r * m.Words + k]; x != 0; x &= x - 1)
                    odd.back().push_back(static_cast<uint32_t>(k * 64 + std::countr_zero(x)));
        }
        mapped = DenseDependencies(m, Wanted, Poll);
    } else {
        for (const auto& row : Rows) odd.push_back(OddColumns(row));
        const TGf2Core core = ReduceSparse(odd, Columns, KeptExcess, Poll);
        mapped = MapBack(core, DenseDependencies(core.Matrix, Wanted, Poll), odd.size());
    }
    Poll();
    // A wrong set would waste a square root; none is expected.
    const uint64_t square = Gf2SquareMask(odd, mapped, Columns);
    std::vector<std::vector<size_t>> deps;
    for (size_t i = 0; i < mapped.size(); ++i)
        if (!mapped[i].empty() && ((square >> i) & 1) != 0) deps.push_back(std::move(mapped[i]));
    std::sort(deps.begin(), deps.end());
    deps.erase(std::unique(deps.begin(), deps.end()), deps.end());
    return deps;
}
