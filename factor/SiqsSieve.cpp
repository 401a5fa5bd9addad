#include "SiqsSieve.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CofactorSplit.h"
#include "FactorRun.h"
#include "SiqsRootHits.h"
#include "WordMath.h"
#include "words/ProcessorKernels.h"

namespace {

// 32 KiB: the sieve block and its small primes' work stay in the first-level
// cache. A bucket entry packs the offset in the block (low bits) and the
// prime's index.
constexpr uint32_t BlockBits = 15;
constexpr uint32_t BlockBytes = uint32_t{1} << BlockBits;
constexpr uint32_t BlockMask = BlockBytes - 1;
// Primes from here on hit a block a few times at most: they go by buckets.
constexpr uint32_t LargeFrom = BlockBytes / 4;
// The bucket primes with at most this many sure hits a root go without a
// loop that ends by a mispredicted branch.
constexpr uint32_t MostSureHits = 8;
// Likewise the block primes with BlockBytes / p from FewestBlockHits (the
// smallest the block primes have) to MostBlockHits: a root hits a whole
// block that many times or once more.
constexpr uint32_t FewestBlockHits = BlockBytes / LargeFrom;
constexpr uint32_t MostBlockHits = 16;

}  // namespace

void CollectCandidates(const uint8_t* Sieve, uint32_t Len, uint32_t Lo,
                       std::vector<uint32_t>& Out) {
    constexpr uint64_t Tops = 0x8080808080808080ULL;
    Out.clear();
    for (uint32_t at = 0; at < Len && Out.size() < 0xFFFF; at += 64) {
        uint64_t any = 0;
        for (uint32_t k = 0; k < 64; k += 8) {
            uint64_t word;
            std::memcpy(&word, Sieve + at + k, 8);
            any |= word;
        }
        if ((any & Tops) == 0) continue;
        for (uint32_t j = at; j < std::min(at + 64, Len); ++j)
            if ((Sieve[j] & 0x80) != 0 && Out.size() < 0xFFFF) Out.push_back(Lo + j);
    }
}

TSiqsSieve::TSiqsSieve(const TSiqsSetup& Setup, uint64_t Seed)
    : S(Setup), FRng(Seed), FSieve(BlockBytes + 8) {
    const size_t f = S.Primes.size();
    FSkip.resize(f);
    FRoot1.resize(f);
    FRoot2.resize(f);
    FNext1.resize(f);
    FNext2.resize(f);
    FLogs.resize(f);
    FFirstLarge = f;
    while (FFirstLarge > 1 && S.Primes[FFirstLarge - 1] >= LargeFrom) --FFirstLarge;
    FBarrett.resize(f);
    for (size_t i = 2; i < f; ++i) FBarrett[i] = UINT64_MAX / S.Primes[i];
    FInverse64.resize(f);
    for (size_t i = 1; i < f; ++i)
        FInverse64[i] = S.Primes[i] % 2 != 0 ? InverseMod2To64(S.Primes[i]) : 0;
    FInverse.resize(f);
    FLimit.resize(f);
    FRootHits.resize(f);
    // HasIfma() vouches for AVX-512 F, BW and VL too, with the system saving
    // their registers.
    FWide = HasIfma();
    for (size_t i = 1; i < f; ++i) {
        const uint32_t p = S.Primes[i];
        FInverse[i] = p % 2 != 0 ? InverseMod2To32(p) : 0;
        FLimit[i] = p % 2 != 0 ? UINT32_MAX / p : 0;
    }
    // The runs of equal logs among the bucket primes, each ended by the
    // first bucket entry past it (the last by no entry).
    for (size_t i = FFirstLarge; i < f; ++i) {
        if (i + 1 < f && S.Logs[i + 1] == S.Logs[i]) continue;
        FLogRunEnd.push_back(i + 1 < f ? static_cast<uint32_t>(i + 1) << BlockBits : UINT32_MAX);
        FLogRunLog.push_back(S.Logs[i]);
    }
    // Room for every hit of the large primes in one block.
    FBucketRoom = 1;  // one spare slot for the unconditional stores below
    for (size_t i = FFirstLarge; i < f; ++i) FBucketRoom += 2 * (BlockBytes / S.Primes[i] + 1);
    FBlocks = static_cast<uint32_t>((2 * size_t{S.SieveHalf} + BlockMask) >> BlockBits);
    FFirstHuge = FFirstLarge;
    while (FFirstHuge < f && S.Primes[FFirstHuge] < 2 * S.SieveHalf) ++FFirstHuge;
    FHitsFrom[0] = FFirstHuge;
    for (uint32_t h = 1; h <= MostSureHits; ++h) {
        FHitsFrom[h] = FHitsFrom[h - 1];
        while (FHitsFrom[h] > FFirstLarge &&
               uint64_t{S.Primes[FHitsFrom[h] - 1]} * (h + 1) >= 2 * uint64_t{S.SieveHalf})
            --FHitsFrom[h];
    }
    FBlockHitsFrom[FewestBlockHits - 1] = FFirstLarge;
    for (uint32_t h = FewestBlockHits; h <= MostBlockHits; ++h) {
        FBlockHitsFrom[h] = FBlockHitsFrom[h - 1];
        while (FBlockHitsFrom[h] > S.FirstSieved &&
               S.Primes[FBlockHitsFrom[h] - 1] * (h + 1) > BlockBytes)
            --FBlockHitsFrom[h];
    }
    // One more bucket catches the misses of the huge primes.
    FBuckets.resize((FBlocks + 1) * FBucketRoom);
    FBucketFill.resize(FBlocks + 1);
    FBucketEnd.resize(FBlocks + 1);
    FSlot.assign(BlockBytes, 0);
}

bool TSiqsSieve::ChooseA(const std::function<bool(const TLongInteger&)>& Claim) {
    // A near sqrt(2 kN) / SieveHalf keeps |Q(x)| smallest over the interval.
    const double target = (S.KN.Digit() + 1) / 2.0 - std::log2(double(S.SieveHalf));
    const size_t f = S.Primes.size();
    // Usable primes: odd, not dividing kN, above the unsieved ones.
    size_t lo = std::max<size_t>(S.FirstSieved, 2);
    while (lo < f && S.Roots[lo] == 0) ++lo;
    if (lo + 2 >= f) return false;
    int s = std::max(1, static_cast<int>(std::lround(target / 11)));
    // Fewer primes when the factor base does not reach the size each needs.
    while (target / s > std::log2(double(S.Primes[f - 1])) - 1) ++s;
    while (s > 1 && std::pow(2.0, target / s) < S.Primes[lo] * 1.5) --s;
    const double each = target / s;
    // The random primes come from a window of half a bit either side of
    // 2^each (widened when it holds too few), so the last prime can bring A
    // close to the target: every bit A misses by costs a bit of |Q(x)|.
    auto firstAbove = [&](double Bits) {
        size_t i = lo;
        while (i + 1 < f && std::log2(double(S.Primes[i])) < Bits) ++i;
        return i;
    };
    size_t from = firstAbove(each - 0.5), to = firstAbove(each + 0.5);
    while (to - from < 2 * size_t(s) + 8 && (from > lo || to + 1 < f)) {
        if (from > lo) --from;
        if (to + 1 < f) ++to;
    }
    for (int attempt = 0; attempt < 200; ++attempt) {
        FQ.clear();
        double logA = 0;
        bool ok = true;
        for (int i = 0; i + 1 < s && ok; ++i) {
            const size_t idx = from + FRng() % (to - from + 1);
            if (S.Roots[idx] == 0 || std::find(FQ.begin(), FQ.end(), idx) != FQ.end()) {
                ok = false;
                break;
            }
            FQ.push_back(static_cast<uint32_t>(idx));
            logA += std::log2(double(S.Primes[idx]));
        }
        if (!ok) continue;
        // The last prime brings A nearest the target.
        const double rest = target - logA;
        size_t best = 0;
        double bestGap = 1e9;
        for (size_t idx = lo; idx < f; ++idx) {
            if (S.Roots[idx] == 0 || std::find(FQ.begin(), FQ.end(), idx) != FQ.end()) continue;
            const double gap = std::fabs(std::log2(double(S.Primes[idx])) - rest);
            if (gap < bestGap) {
                bestGap = gap;
                best = idx;
            }
        }
        if (best == 0 || (bestGap > 0.5 && attempt < 150)) continue;
        FQ.push_back(static_cast<uint32_t>(best));
        std::sort(FQ.begin(), FQ.end());
        FA = TLongInteger(int32_t{1});
        for (uint32_t idx : FQ) FA.Multiply(TLongInteger(int64_t{S.Primes[idx]}));
        if (Claim(FA)) return true;
    }
    return false;
}

bool TSiqsSieve::SieveFamily(const std::function<bool(const TLongInteger&)>& Claim,
                             const std::function<void(TSiqsRelation&&)>& Emit,
                             const std::function<bool()>& Stop) {
    if (!ChooseA(Claim)) return false;
    const size_t f = S.Primes.size();
    const size_t s = FQ.size();
    // B_l = (A / q_l) gamma_l with gamma_l = t_l (A / q_l)^-1 mod q_l, the
    // smaller choice; B = sum B_l then has B^2 = kN (mod A).
    FBl.assign(s, TLongInteger());
    FGamma.resize(s);
    FWithout.resize(s);
    FB = TLongInteger(int32_t{0});
    for (size_t l = 0; l < s; ++l) {
        const uint64_t q = S.Primes[FQ[l]];
        TLongInteger Al(FA);
        Al.Divide(TLongInteger(int64_t(q)));
        uint64_t gamma = MulModWord(S.Roots[FQ[l]], InvModWord(ModWord(Al, q), q), q);
        if (gamma > q / 2) gamma = q - gamma;
        FGamma[l] = static_cast<uint32_t>(gamma);
        FBl[l] = Al;
        FBl[l].Multiply(TLongInteger(int64_t(gamma)));
        FB.Add(FBl[l]);
    }
    FDelta.assign(s, std::vector<uint32_t>(f, 0));
    FSkippedLarge.clear();
    for (size_t i = 1; i < f; ++i) {
        const uint32_t p = S.Primes[i];
        // The small primes below FirstSieved are not sieved but keep their
        // roots, so that a candidate tries only those that divide. Skipped:
        // 2 (no two roots), the primes dividing kN, and A's own.
        FSkip[i] = p == 2 || S.Roots[i] == 0 || std::find(FQ.begin(), FQ.end(), i) != FQ.end();
        FLogs[i] = FSkip[i] || i < S.FirstSieved ? 0 : S.Logs[i];
        if (FSkip[i]) {
            // Sieved with log 0 and roots that stay put: the loops need no test.
            FRoot1[i] = FRoot2[i] = 0;
            if (i >= FFirstLarge) FSkippedLarge.push_back(static_cast<uint32_t>(i));
            continue;
        }
        // A mod p and B_l mod p = (A / q_l) gamma_l mod p from the q_l mod p:
        // the products without q_l from a prefix and a suffix pass, every
        // step a product of two words below 2^32 (q_l and gamma_l need no
        // reduction first), so no division.
        const uint64_t r = FBarrett[i];
        uint32_t product = 1;
        for (size_t l = 0; l < s; ++l) {
            FWithout[l] = product;
            product = MulModBarrett(product, S.Primes[FQ[l]], p, r);
        }
        const uint64_t ainv = InvModWord(product, p);
        uint32_t suffix = 1, b = 0;
        for (size_t l = s; l-- > 0;) {
            const uint32_t bl =
                MulModBarrett(MulModBarrett(FWithout[l], suffix, p, r), FGamma[l], p, r);
            suffix = MulModBarrett(suffix, S.Primes[FQ[l]], p, r);
            const uint32_t twice = 2 * bl >= p ? 2 * bl - p : 2 * bl;
            FDelta[l][i] = MulModBarrett(twice, static_cast<uint32_t>(ainv), p, r);
            b = b + bl >= p ? b + bl - p : b + bl;
        }
        // The roots (t - b) / A and (-t - b) / A, shifted by the half interval.
        const uint32_t t = S.Roots[i], m = MulModBarrett(S.SieveHalf, 1, p, r);
        const uint32_t sum = t + b >= p ? t + b - p : t + b;
        const uint32_t r1 =
            MulModBarrett(static_cast<uint32_t>(ainv), t >= b ? t - b : t + p - b, p, r);
        const uint32_t r2 =
            MulModBarrett(static_cast<uint32_t>(ainv), sum == 0 ? 0 : p - sum, p, r);
        FRoot1[i] = r1 + m >= p ? r1 + m - p : r1 + m;
        FRoot2[i] = r2 + m >= p ? r2 + m - p : r2 + m;
    }
    const uint64_t family = uint64_t{1} << (s - 1);
    for (uint64_t poly = 0; poly < family; ++poly) {
        if (poly > 0) {
            // Gray code: one sign of B changes, and every root moves by 2 B_v / A.
            const int v = __builtin_ctzll(poly);
            const bool minus = ((poly ^ (poly >> 1)) >> v) & 1;
            TLongInteger twice(FBl[v]);
            twice.ShiftL(1);
            if (minus)
                FB.Subtract(twice);
            else
                FB.Add(twice);
            MoveRoots(FDelta[v], minus);
        }
        FPoly.Set(FA, FB, S.KN);
        if (Stop()) return true;
        FillBuckets();
        // Only the primes sieved block by block walk their next offsets.
        const auto blockPrimes = static_cast<std::ptrdiff_t>(FFirstLarge);
        std::copy(FRoot1.begin(), FRoot1.begin() + blockPrimes, FNext1.begin());
        std::copy(FRoot2.begin(), FRoot2.begin() + blockPrimes, FNext2.begin());
        for (uint32_t block = 0; block < FBlocks; ++block) {
            SieveBlock(block);
            const uint32_t lo = block << BlockBits;
            const uint32_t len = std::min(BlockBytes, 2 * S.SieveHalf - lo);
            CollectCandidates(FSieve.data(), len, lo, FCandidates);
            if (!FCandidates.empty()) CheckBlock(block, Emit);
        }
    }
    return true;
}

void TSiqsSieve::MoveRoots(const std::vector<uint32_t>& Delta, bool Minus) {
    // Both roots move by Delta (Minus) or by p - Delta; a root of a skipped
    // prime stays 0 since its Delta is 0. No branch, so the loop vectorises.
    const size_t f = S.Primes.size();
    const uint32_t* primes = S.Primes.data();
    uint32_t* r1 = FRoot1.data();
    uint32_t* r2 = FRoot2.data();
    const uint32_t* delta = Delta.data();
    for (size_t i = 1; i < f; ++i) {
        const uint32_t p = primes[i];
        const uint32_t d = Minus ? delta[i] : p - delta[i];
        const uint32_t a = r1[i] + d, b = r2[i] + d;
        r1[i] = a >= p ? a - p : a;
        r2[i] = b >= p ? b - p : b;
    }
}

void TSiqsSieve::FillBuckets() {
    const uint32_t len = 2 * S.SieveHalf;
    uint32_t* buckets = FBuckets.data();
    const size_t room = FBucketRoom;
    const size_t f = S.Primes.size();
    // Each bucket's next free slot kept as a pointer: a store then needs no
    // multiplication by the room and no reload of a count.
    uint32_t** end = FBucketEnd.data();
    for (uint32_t b = 0; b <= FBlocks; ++b) end[b] = buckets + b * room;
    for (size_t i = FFirstLarge; i < FHitsFrom[MostSureHits]; ++i) {
        const uint32_t p = S.Primes[i];
        const uint32_t tag = static_cast<uint32_t>(i) << BlockBits;
        for (uint32_t j = FRoot1[i]; j < len; j += p)
            *end[j >> BlockBits]++ = tag | (j & BlockMask);
        for (uint32_t j = FRoot2[i]; j < len; j += p)
            *end[j >> BlockBits]++ = tag | (j & BlockMask);
    }
    // A prime p with h p < len <= (h + 1) p hits the interval h or h + 1
    // times from each root (a root lies below p): h sure stores and one, like
    // those of the huge primes below, counted only when it hits. The loop
    // over h keeps one length through a range, so its branch is predicted.
    const uint32_t spare = FBlocks;
    for (uint32_t h = MostSureHits; h >= 1; --h) {
        for (size_t i = FHitsFrom[h]; i < FHitsFrom[h - 1]; ++i) {
            const uint32_t p = S.Primes[i];
            const uint32_t tag = static_cast<uint32_t>(i) << BlockBits;
            for (uint32_t j : {FRoot1[i], FRoot2[i]}) {
                for (uint32_t m = 0; m < h; ++m, j += p)
                    *end[j >> BlockBits]++ = tag | (j & BlockMask);
                const uint32_t c = std::min(j >> BlockBits, spare);
                *end[c] = tag | (j & BlockMask);
                end[c] += j < len;
            }
        }
    }
    // A prime above the interval's length hits it once or not at all: store
    // always and count only the hits, so no branch is mispredicted; a miss
    // lands in the spare bucket FBlocks or in a spare slot.
    for (size_t i = FFirstHuge; i < f; ++i) {
        const uint32_t tag = static_cast<uint32_t>(i) << BlockBits;
        for (uint32_t j : {FRoot1[i], FRoot2[i]}) {
            const uint32_t c = std::min(j >> BlockBits, spare);
            *end[c] = tag | (j & BlockMask);
            end[c] += j < len;
        }
    }
    uint32_t* fill = FBucketFill.data();
    for (uint32_t b = 0; b <= FBlocks; ++b)
        fill[b] = static_cast<uint32_t>(end[b] - (buckets + b * room));
}

void TSiqsSieve::SieveBlock(uint32_t Block) {
    const uint32_t lo = Block << BlockBits;
    const uint32_t hi = std::min(lo + BlockBytes, 2 * S.SieveHalf);
    uint8_t* a = FSieve.data();
    std::memset(a, S.Threshold, BlockBytes);
    const uint32_t* primes = S.Primes.data();
    const uint8_t* logs = FLogs.data();
    // A short last block takes every block prime by the loop below.
    const bool whole = hi - lo == BlockBytes;
    const size_t loopTo = whole ? FBlockHitsFrom[MostBlockHits] : FFirstLarge;
    for (size_t i = S.FirstSieved; i < loopTo; ++i) {
        const uint32_t p = primes[i];
        const uint8_t lg = logs[i];
        // Both roots in one loop: with j1 <= j2 < j1 + p, j1 hits at most
        // once more after j2 has left the block.
        uint32_t j1 = std::min(FNext1[i], FNext2[i]), j2 = std::max(FNext1[i], FNext2[i]);
        for (; j2 < hi; j1 += p, j2 += p) {
            a[j1 - lo] += lg;
            a[j2 - lo] += lg;
        }
        if (j1 < hi) {
            a[j1 - lo] += lg;
            j1 += p;
        }
        FNext1[i] = j1;
        FNext2[i] = j2;
    }
    // A prime with h p <= BlockBytes < (h + 1) p and a root below lo + p
    // hits a whole block h sure times and once more when the root allows:
    // that one goes to the spare byte past the block when it misses. The
    // loop over h keeps one length through a range, so its branch is
    // predicted.
    for (uint32_t h = whole ? MostBlockHits : 0; h >= FewestBlockHits; --h) {
        for (size_t i = FBlockHitsFrom[h]; i < FBlockHitsFrom[h - 1]; ++i) {
            const uint32_t p = primes[i];
            const uint8_t lg = logs[i];
            for (uint32_t* next : {&FNext1[i], &FNext2[i]}) {
                uint32_t j = *next - lo;
                for (uint32_t m = 0; m < h; ++m, j += p) a[j] += lg;
                a[std::min(j, BlockBytes)] += lg;
                j += j < BlockBytes ? p : 0;
                *next = lo + j;
            }
        }
    }
    // A bucket lists its primes in increasing order, so one run of equal
    // logs after another: no log looked up per entry, and each run's end
    // found by a binary search, so the loop over a run tests only its count.
    // A prime skipped for this A adds its log too, at offsets its roots of 0
    // give; that only lets a few more candidates through to the check.
    const uint32_t* bucket = FBuckets.data() + size_t{Block} * FBucketRoom;
    const uint32_t* const last = bucket + FBucketFill[Block];
    for (size_t run = 0; run < FLogRunEnd.size() && bucket != last; ++run) {
        const uint32_t* const end = std::lower_bound(bucket, last, FLogRunEnd[run]);
        const uint8_t lg = FLogRunLog[run];
        for (; bucket != end; ++bucket) a[*bucket & BlockMask] += lg;
    }
}

void TSiqsSieve::CheckBlock(uint32_t Block, const std::function<void(TSiqsRelation&&)>& Emit) {
    // Measured from 160 to 256 bits: the AVX-512 test of the roots of a few
    // bucket primes per candidate costs what a pass over one bucket entry
    // does. Below 200 bits that favours the roots by far, above 220 bits
    // (many primes, full buckets) the bucket by a little.
    constexpr size_t RootTestsPerEntry = 4;
    const size_t bucketPrimes = S.Primes.size() - FFirstLarge;
    const bool byRoots =
        FLargePrimeCheck == TLargePrimeCheck::Roots ||
        (FLargePrimeCheck == TLargePrimeCheck::ByCost && FWide &&
         FCandidates.size() * bucketPrimes <= RootTestsPerEntry * FBucketFill[Block]);
    if (byRoots) {
        for (uint32_t c : FCandidates) CheckCandidate(c, nullptr, Emit);
        return;
    }
    // The large primes of every candidate from one pass over the bucket:
    // FSlot marks each candidate's offset with its number + 1.
    if (FHits.size() < FCandidates.size()) FHits.resize(FCandidates.size());
    for (size_t k = 0; k < FCandidates.size(); ++k) {
        FSlot[FCandidates[k] & BlockMask] = static_cast<uint16_t>(k + 1);
        FHits[k].clear();
    }
    // The sieve block (in the first-level cache, its top bits marking the
    // candidates) filters the entries before the larger FSlot is read.
    const uint32_t* bucket = FBuckets.data() + size_t{Block} * FBucketRoom;
    const uint8_t* sieve = FSieve.data();
    for (uint32_t k = 0; k < FBucketFill[Block]; ++k) {
        if ((sieve[bucket[k] & BlockMask] & 0x80) == 0) continue;
        const uint16_t slot = FSlot[bucket[k] & BlockMask];
        if (slot != 0) FHits[slot - 1].push_back(bucket[k] >> BlockBits);
    }
    for (uint32_t c : FCandidates) FSlot[c & BlockMask] = 0;
    for (size_t k = 0; k < FCandidates.size(); ++k) CheckCandidate(FCandidates[k], &FHits[k], Emit);
}

void TSiqsSieve::DivideOut(size_t I, TSiqsRelation& Rel) {
    const uint64_t p = S.Primes[I];
    if (p == 2) {
        while ((FWords[0] & 1) == 0) {
            Rel.Factors.push_back(static_cast<uint32_t>(I));
            const size_t n = FWords.size();
            for (size_t k = 0; k + 1 < n; ++k) FWords[k] = (FWords[k] >> 1) | (FWords[k + 1] << 63);
            FWords[n - 1] >>= 1;
            if (n > 1 && FWords[n - 1] == 0) FWords.pop_back();
        }
        return;
    }
    FQuot.resize(FWords.size());
    while (DivideExactWords(FQuot.data(), FWords.data(), FWords.size(), p, FInverse64[I])) {
        Rel.Factors.push_back(static_cast<uint32_t>(I));
        std::swap(FWords, FQuot);
        if (FWords.size() > 1 && FWords.back() == 0) {
            FWords.pop_back();
            FQuot.pop_back();
        }
    }
}

void TSiqsSieve::CheckCandidate(uint32_t Index, const std::vector<uint32_t>* LargeHits,
                                const std::function<void(TSiqsRelation&&)>& Emit) {
    const int64_t x = int64_t{Index} - int64_t{S.SieveHalf};
    TSiqsRelation rel;
    const bool nonNegative = FPoly.Value(x, FWords);
    if (FWords.size() == 1 && FWords[0] == 0) return;
    if (!nonNegative) rel.Factors.push_back(0);
    for (uint32_t idx : FQ) rel.Factors.push_back(idx);
    // The primes that divide are found by their roots (the skipped ones
    // always tried), the bucket primes too or else from the bucket's hits
    // at Index.
    const size_t last = LargeHits != nullptr ? FFirstLarge : S.Primes.size();
    const TRootTable table{S.Primes.data(), FRoot1.data(), FRoot2.data(),
                           FInverse.data(), FLimit.data(), FSkip.data()};
    const size_t hits = CollectRootHits(Index, table, 1, last, FRootHits.data(), FWide);
    for (size_t k = 0; k < hits; ++k) DivideOut(FRootHits[k], rel);
    if (LargeHits != nullptr) {
        for (uint32_t i : *LargeHits) DivideOut(i, rel);
        for (uint32_t i : FSkippedLarge) DivideOut(i, rel);
    }
    if (FWords.size() != 1) return;
    // X = |A x + B| only for the candidates kept.
    const auto emit = [&] {
        rel.X = FA;
        rel.X.Multiply(TLongInteger(x)).Add(FB).AbsoluteVal();
        Emit(std::move(rel));
    };
    if (FWords[0] == 1) {
        emit();
    } else if (FWords[0] <= S.LargeBound) {
        rel.Large = FWords[0];
        emit();
    } else if (FWords[0] <= S.LargeBound2 &&
               SplitCofactor(FWords[0], S.LargeBound, rel.Large, rel.Large2)) {
        emit();
    }
}
