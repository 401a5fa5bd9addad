// The sieve's linear algebra over GF(2): every dependency a true one, the
// dependencies distinct and independent, and as many as the rank allows (up
// to 64), checked against a plain dense elimination written here; sparse
// matrices of several shapes, sieve-shaped ones with heavy columns, the
// dense core step alone, the check of candidate sets, and cancellation
// through Poll at known calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>

#include "Gf2Dense.h"
#include "Gf2Solve.h"
#include "Gf2Synthetic.h"

namespace {

using TRows = std::vector<std::vector<uint32_t>>;
using TDeps = std::vector<std::vector<size_t>>;

constexpr size_t Wanted = 64;

// The rank over GF(2) of packed rows: plain elimination, one pivot at a time.
size_t ReferenceRank(std::vector<std::vector<uint64_t>> Rows) {
    size_t rank = 0;
    const size_t words = Rows.empty() ? 0 : Rows[0].size();
    for (size_t bit = 0; bit < words * 64; ++bit) {
        const size_t w = bit / 64;
        const uint64_t mask = uint64_t{1} << (bit % 64);
        auto pivot = std::find_if(Rows.begin() + std::ptrdiff_t(rank), Rows.end(),
                                  [&](const auto& R) { return (R[w] & mask) != 0; });
        if (pivot == Rows.end()) continue;
        std::swap(*pivot, Rows[rank]);
        for (size_t r = rank + 1; r < Rows.size(); ++r)
            if (Rows[r][w] & mask)
                for (size_t k = 0; k < words; ++k) Rows[r][k] ^= Rows[rank][k];
        ++rank;
    }
    return rank;
}

// The relations as packed parity vectors.
std::vector<std::vector<uint64_t>> Packed(const TRows& Rows, size_t Columns) {
    std::vector<std::vector<uint64_t>> out(Rows.size(), std::vector<uint64_t>((Columns + 63) / 64));
    for (size_t r = 0; r < Rows.size(); ++r)
        for (uint32_t c : Rows[r]) out[r][c / 64] ^= uint64_t{1} << (c % 64);
    return out;
}

// Every dependency sorted, in range and square; no two alike; all of them
// independent; and min(64, rows - rank) of them.
void ExpectDependencies(const TRows& Rows, size_t Columns, const TDeps& Deps) {
    const auto packed = Packed(Rows, Columns);
    const size_t rank = ReferenceRank(packed);
    EXPECT_EQ(Deps.size(), std::min(Wanted, Rows.size() - rank));
    std::vector<std::vector<uint64_t>> asVectors;
    for (const auto& dep : Deps) {
        ASSERT_FALSE(dep.empty());
        EXPECT_TRUE(std::is_sorted(dep.begin(), dep.end()));
        EXPECT_EQ(std::adjacent_find(dep.begin(), dep.end()), dep.end());
        std::vector<uint64_t> sum((Columns + 63) / 64, 0);
        std::vector<uint64_t> which((Rows.size() + 63) / 64, 0);
        for (size_t r : dep) {
            ASSERT_LT(r, Rows.size());
            for (size_t k = 0; k < sum.size(); ++k) sum[k] ^= packed[r][k];
            which[r / 64] ^= uint64_t{1} << (r % 64);
        }
        EXPECT_TRUE(std::all_of(sum.begin(), sum.end(), [](uint64_t W) { return W == 0; }));
        asVectors.push_back(which);
    }
    EXPECT_EQ(ReferenceRank(asVectors), Deps.size());
}

// Rows x Columns, each entry odd with probability Density, plus a repeat of
// some entries (even exponents, which must not count).
TRows RandomRows(size_t Rows, size_t Columns, double Density, unsigned Seed) {
    std::mt19937 rng(Seed);
    std::bernoulli_distribution hit(Density);
    TRows rows(Rows);
    for (auto& row : rows) {
        for (uint32_t c = 0; c < Columns; ++c)
            if (hit(rng)) row.push_back(c);
        if (!row.empty() && rng() % 4 == 0) row.insert(row.end(), 2, row[rng() % row.size()]);
        std::shuffle(row.begin(), row.end(), rng);
    }
    return rows;
}

TDeps Solve(const TRows& Rows, size_t Columns, TGf2Method Method = TGf2Method::Auto) {
    return Gf2Dependencies(
        Rows, Columns, [] {}, Method);
}

// Both eliminations, and the choice between them by size.
const TGf2Method Methods[] = {TGf2Method::Auto, TGf2Method::Structured, TGf2Method::Dense};

TEST(Gf2Solve, RandomShapesAgainstReferenceRank) {
    struct TCase {
        const char* Name;
        size_t Rows, Columns;
        double Density;
    };
    const TCase cases[] = {
        {"square, sparse", 40, 40, 0.08}, {"few more rows", 110, 100, 0.05},
        {"many more rows", 400, 60, 0.1}, {"fewer rows", 50, 200, 0.02},
        {"dense", 150, 120, 0.4},         {"very sparse", 300, 300, 0.004},
        {"one column", 20, 1, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        for (unsigned seed = 1; seed <= 3; ++seed) {
            const TRows rows = RandomRows(c.Rows, c.Columns, c.Density, seed);
            for (TGf2Method method : Methods)
                ExpectDependencies(rows, c.Columns, Solve(rows, c.Columns, method));
        }
    }
}

TEST(Gf2Solve, SpecialRows) {
    TRows rows = RandomRows(80, 100, 0.05, 7);
    // A duplicate row, an empty one, one with even exponents only, and a
    // sign column that almost every row hits.
    rows.push_back(rows[3]);
    rows.push_back({});
    rows.push_back({5, 5, 9, 9, 9, 9});
    std::mt19937 rng(8);
    for (auto& row : rows)
        if (rng() % 8 != 0) row.push_back(0);
    // Columns beyond 100 are never hit.
    for (TGf2Method method : Methods) ExpectDependencies(rows, 5000, Solve(rows, 5000, method));
}

TEST(Gf2Solve, NoRowsAndFullRank) {
    for (TGf2Method method : Methods) {
        EXPECT_TRUE(Solve({}, 10, method).empty());
        EXPECT_EQ(Solve({{}, {}}, 0, method), (TDeps{{0}, {1}}));
        // The identity has full rank: nothing to find.
        TRows identity;
        for (uint32_t c = 0; c < 200; ++c) identity.push_back({c});
        EXPECT_TRUE(Solve(identity, 200, method).empty());
        // Two equal rows among them: exactly that pair.
        identity.push_back({17});
        EXPECT_EQ(Solve(identity, 200, method), (TDeps{{17, 200}}));
    }
}

TEST(Gf2Solve, SquareMaskAgainstSetBySetSums) {
    // True dependencies mixed with random sets and with dependencies one row
    // off, 1 to 64 sets (all 64 bits of the mask in use), against the sum
    // of each set's packed rows.
    const size_t columns = 300;
    const TRows rows = RandomRows(340, columns, 0.02, 11);
    TRows odd;
    for (const auto& row : rows) {
        std::vector<uint32_t> sorted = row, once;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 0; i < sorted.size();) {
            size_t j = i;
            while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
            if ((j - i) % 2 == 1) once.push_back(sorted[i]);
            i = j;
        }
        odd.push_back(once);
    }
    const auto packed = Packed(rows, columns);
    const TDeps trueDeps = Solve(rows, columns);
    ASSERT_GE(trueDeps.size(), 32u);
    std::mt19937 rng(12);
    for (size_t count : {size_t{1}, size_t{5}, size_t{63}, size_t{64}}) {
        TDeps sets;
        for (size_t i = 0; i < count; ++i) {
            std::vector<size_t> set = trueDeps[i % trueDeps.size()];
            if (i % 3 == 1) {
                set.clear();
                for (size_t r = 0; r < rows.size(); ++r)
                    if (rng() % 5 == 0) set.push_back(r);
            } else if (i % 3 == 2) {
                const size_t r = rng() % rows.size();
                const auto at = std::find(set.begin(), set.end(), r);
                if (at != set.end())
                    set.erase(at);
                else
                    set.insert(std::upper_bound(set.begin(), set.end(), r), r);
            }
            sets.push_back(set);
        }
        uint64_t want = 0;
        for (size_t i = 0; i < sets.size(); ++i) {
            std::vector<uint64_t> sum((columns + 63) / 64, 0);
            for (size_t r : sets[i])
                for (size_t k = 0; k < sum.size(); ++k) sum[k] ^= packed[r][k];
            if (std::all_of(sum.begin(), sum.end(), [](uint64_t W) { return W == 0; }))
                want |= uint64_t{1} << i;
        }
        EXPECT_NE(want, 0u);
        if (count > 1) {
            EXPECT_NE(want, ~uint64_t{0} >> (64 - count));  // some are not squares
        }
        EXPECT_EQ(Gf2SquareMask(odd, sets, columns), want) << count;
    }
}

TEST(Gf2Solve, SieveShapedMatrices) {
    struct TCase {
        size_t Columns, Rows;
        double Weight;
    };
    // Heavy columns (the sign, the small primes) beside light ones to merge;
    // by size on both sides of DenseOnlyColumns, and both ways forced.
    const TCase cases[] = {{600, 620, 12},
                           {1500, 1400, 20},
                           {DenseOnlyColumns, DenseOnlyColumns + 100, 24},
                           {DenseOnlyColumns + 1, DenseOnlyColumns + 101, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Columns);
        const TRows rows = SyntheticQsMatrix(c.Columns, c.Rows, c.Weight, c.Columns);
        for (TGf2Method method : Methods)
            ExpectDependencies(rows, c.Columns, Solve(rows, c.Columns, method));
    }
}

TEST(Gf2Solve, DenseCoreAgainstReferenceRank) {
    // Columns without a pivot inside a block of eight (all zero, or a copy
    // of the column before) and repeated rows beside plain random ones.
    std::mt19937_64 rng(11);
    for (const auto& [rowsN, cols] : {std::pair<size_t, size_t>{10, 10},
                                      {64, 64},
                                      {65, 63},
                                      {130, 100},
                                      {100, 130},
                                      {300, 200},
                                      {700, 650}}) {
        SCOPED_TRACE(cols);
        TBitMatrix m(rowsN, cols);
        for (size_t r = 0; r < rowsN; ++r)
            for (size_t c = 0; c < cols; ++c) {
                const bool bit = c % 11 == 5  ? false
                                 : c % 7 == 3 ? m.Get(r, c - 1)
                                              : rng() % 3 == 0;
                if (bit) m.Set(r, c);
            }
        for (size_t r = 0; r + 7 < rowsN; r += 9)
            std::copy_n(&m.Bits[r * m.Words], m.Words, &m.Bits[(r + 7) * m.Words]);
        TRows rows(rowsN);
        for (size_t r = 0; r < rowsN; ++r)
            for (size_t c = 0; c < cols; ++c)
                if (m.Get(r, c)) rows[r].push_back(uint32_t(c));
        ExpectDependencies(rows, cols, DenseDependencies(m, Wanted, [] {}));
    }
}

struct TStop : std::runtime_error {
    TStop() : std::runtime_error("stop") {}
};

TEST(Gf2Solve, PollThrowingStops) {
    // The structured elimination (3000 columns) and the dense one alone
    // (1000 columns).
    for (uint32_t columns : {3000u, 1000u}) {
        SCOPED_TRACE(columns);
        const TRows rows = SyntheticQsMatrix(columns, columns + 100, 20, 5);
        size_t calls = 0;
        const TDeps full = Gf2Dependencies(rows, columns, [&] { ++calls; });
        ASSERT_GE(calls, 10u);
        // A throw at the first call, in the middle and at the last one comes
        // out of the solver; without one the same answer comes back.
        for (size_t at : {size_t{1}, calls / 3, calls / 2, calls}) {
            SCOPED_TRACE(at);
            size_t n = 0;
            EXPECT_THROW(Gf2Dependencies(rows, columns,
                                         [&] {
                                             if (++n == at) throw TStop();
                                         }),
                         TStop);
            EXPECT_EQ(n, at);
        }
        EXPECT_EQ(Gf2Dependencies(rows, columns, [] {}), full);
    }
}

}  // namespace
