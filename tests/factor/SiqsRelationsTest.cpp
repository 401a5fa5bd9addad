// The relation store of the quadratic sieve: its count of cycles against the
// rank of the large-prime incidence over GF(2) on small random graphs, and
// every combined relation a true congruence of squares modulo a prime N.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "FactorRun.h"
#include "SiqsRelations.h"
#include "WordMath.h"

namespace {

// The count of independent cycles the slow way: edges less the GF(2) rank
// of their vectors over the large primes (the vertex 1 carries no prime; a
// square L^2 is the zero vector).
size_t CycleSpaceDimension(const std::vector<std::pair<size_t, size_t>>& Edges) {
    std::vector<uint64_t> rows;
    for (const auto& [a, b] : Edges) rows.push_back(((a ? 1ull << a : 0) ^ (b ? 1ull << b : 0)));
    size_t rank = 0;
    for (int bit = 0; bit < 64; ++bit) {
        auto pivot = std::find_if(rows.begin() + rank, rows.end(),
                                  [&](uint64_t r) { return (r >> bit) & 1; });
        if (pivot == rows.end()) continue;
        std::swap(*pivot, rows[rank]);
        for (size_t i = 0; i < rows.size(); ++i)
            if (i != rank && ((rows[i] >> bit) & 1)) rows[i] ^= rows[rank];
        ++rank;
    }
    return Edges.size() - rank;
}

TSiqsRelation Relation(uint64_t X, uint64_t L1, uint64_t L2) {
    TSiqsRelation r;
    r.X = FromWord(X);
    r.Large = L1;
    r.Large2 = L2;
    return r;
}

}  // namespace

TEST(SiqsRelations, CycleCountMatchesRankOnRandomGraphs) {
    // Vertex 0 is the 1 of single-large-prime relations, vertex i > 0 the
    // i-th large prime; fulls, singles, doubles (squares and parallel edges
    // included) and repeated X in random order.
    const uint64_t primes[] = {1, 1009, 1013, 1019, 1021, 1031, 1033, 1039, 1049};
    std::mt19937_64 rng(19);
    for (int trial = 0; trial < 300; ++trial) {
        const size_t vertices = 1 + rng() % 8;
        const size_t relations = rng() % 20;
        TRelationStore store(FromWord(1000000007));
        std::vector<std::pair<size_t, size_t>> edges;
        size_t fulls = 0;
        uint64_t nextX = 2;
        for (size_t i = 0; i < relations; ++i) {
            if (nextX > 2 && rng() % 6 == 0) {  // the X of an earlier relation again
                store.Add(Relation(2 + rng() % (nextX - 2), primes[1], 1));
            } else {
                const size_t kind = rng() % 3;
                const size_t a = kind == 0 ? 0 : 1 + rng() % vertices;
                const size_t b = kind == 2 ? 1 + rng() % vertices : 0;
                store.Add(Relation(nextX++, primes[a], primes[b]));
                if (a == 0 && b == 0)
                    ++fulls;
                else
                    edges.emplace_back(a, b);
            }
            ASSERT_EQ(store.Count(), fulls + CycleSpaceDimension(edges)) << "trial " << trial;
        }
        EXPECT_EQ(store.Relations().size(), store.Count());
        const auto stats = store.Stats();
        EXPECT_EQ(stats.Full + stats.Partial + stats.Duplicates, relations);
    }
}

TEST(SiqsRelations, CombinedRelationsAreCongruencesOfSquares) {
    // N prime (2^61 - 1, 3 mod 4) so a residue's square root is one power:
    // each relation is X^2 = -1^s * prod p * L1 * L2 (mod N) with a small
    // factor base and large primes from a pool small enough for many cycles.
    const uint64_t n = (uint64_t{1} << 61) - 1;
    const uint64_t base[] = {n - 1, 2, 3, 5, 7, 11, 13, 17, 19, 23};  // index 0: -1
    const uint64_t pool[] = {1, 1, 1, 1009, 1013, 1019, 1021, 1031, 1033, 1039, 1049, 1051};
    std::mt19937_64 rng(23);
    TRelationStore store(FromWord(n));
    size_t fulls = 0;
    while (store.Stats().Partial < 60) {
        TSiqsRelation r;
        uint64_t v = 1;
        for (int k = 0; k < 4; ++k) {
            const uint32_t i = static_cast<uint32_t>(rng() % std::size(base));
            r.Factors.push_back(i);
            v = MulModWord(v, base[i], n);
        }
        r.Large = pool[rng() % std::size(pool)];
        r.Large2 = pool[rng() % std::size(pool)];
        v = MulModWord(MulModWord(v, r.Large, n), r.Large2, n);
        const uint64_t x = SqrtModPrime(v, n);
        if (x == 0) continue;  // not a residue
        r.X = FromWord(x);
        fulls += r.Large == 1 && r.Large2 == 1;
        store.Add(std::move(r));
    }
    const auto rels = store.Relations();
    ASSERT_EQ(rels.size(), store.Count());
    EXPECT_GT(rels.size(), fulls + 20);
    for (const auto& r : rels) {
        EXPECT_EQ(r.Large, 1u);
        EXPECT_EQ(r.Large2, 1u);
        uint64_t rhs = 1;
        for (uint32_t i : r.Factors) rhs = MulModWord(rhs, base[i], n);
        for (uint64_t l : r.LargeRoot) rhs = MulModWord(rhs, MulModWord(l, l, n), n);
        const uint64_t x = LowWord(r.X);
        EXPECT_EQ(MulModWord(x, x, n), rhs);
    }
}

TEST(SiqsRelations, RepeatedXClosesNoCycle) {
    // The same partial twice would pair with itself into X^2 / X^2.
    TRelationStore store(FromWord(1000000007));
    EXPECT_EQ(store.Add(Relation(5, 1009, 1)), 0u);
    EXPECT_EQ(store.Add(Relation(5, 1009, 1)), 0u);
    EXPECT_EQ(store.Add(Relation(6, 1, 1009)), 1u);
    EXPECT_EQ(store.Add(Relation(6, 1009, 1)), 1u);
    EXPECT_EQ(store.Stats().Duplicates, 2u);
    ASSERT_EQ(store.Relations().size(), 1u);
    EXPECT_EQ(store.Relations()[0].LargeRoot, std::vector<uint64_t>{1009});
}

TEST(SiqsRelations, ClaimGivesEachAOnce) {
    TRelationStore store(FromWord(1000000007));
    EXPECT_TRUE(store.Claim(FromWord(77)));
    EXPECT_TRUE(store.Claim(FromWord(91)));
    EXPECT_FALSE(store.Claim(FromWord(77)));
}
