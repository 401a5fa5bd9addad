#include "SiqsSieve.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "FactorRun.h"
#include "WordMath.h"
#include "words/WordsDiv.h"

TSiqsSieve::TSiqsSieve(const TSiqsSetup& Setup, uint64_t Seed)
    : S(Setup), FRng(Seed), FSieve(2 * size_t{Setup.SieveHalf} + 8) {
    const size_t f = S.Primes.size();
    FSkip.resize(f);
    FRoot1.resize(f);
    FRoot2.resize(f);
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
    // The index whose prime is nearest 2^each, and a window around it.
    size_t mid = lo;
    while (mid + 1 < f && std::log2(double(S.Primes[mid])) < each) ++mid;
    const size_t width = std::max<size_t>(8, (f - lo) / 8);
    const size_t from = mid > lo + width ? mid - width : lo;
    const size_t to = std::min(f - 1, mid + width);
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
        if (best == 0) continue;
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
    FB = TLongInteger(int32_t{0});
    for (size_t l = 0; l < s; ++l) {
        const uint64_t q = S.Primes[FQ[l]];
        TLongInteger Al(FA);
        Al.Divide(TLongInteger(int64_t(q)));
        uint64_t gamma = MulModWord(S.Roots[FQ[l]], InvModWord(ModWord(Al, q), q), q);
        if (gamma > q / 2) gamma = q - gamma;
        FBl[l] = Al;
        FBl[l].Multiply(TLongInteger(int64_t(gamma)));
        FB.Add(FBl[l]);
    }
    FDelta.assign(s, std::vector<uint32_t>(f, 0));
    for (size_t i = 1; i < f; ++i) {
        const uint32_t p = S.Primes[i];
        FSkip[i] =
            i < S.FirstSieved || S.Roots[i] == 0 || std::find(FQ.begin(), FQ.end(), i) != FQ.end();
        if (FSkip[i]) continue;
        const uint64_t ainv = InvModWord(ModWord(FA, p), p);
        for (size_t l = 0; l < s; ++l)
            FDelta[l][i] = static_cast<uint32_t>(MulModWord(2 * ModWord(FBl[l], p), ainv, p));
        const uint64_t b = ModWord(FB, p), t = S.Roots[i], m = S.SieveHalf % p;
        FRoot1[i] = static_cast<uint32_t>((MulModWord(ainv, (t + p - b) % p, p) + m) % p);
        FRoot2[i] = static_cast<uint32_t>((MulModWord(ainv, (2 * p - t - b) % p, p) + m) % p);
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
            const auto& delta = FDelta[v];
            for (size_t i = S.FirstSieved; i < f; ++i) {
                if (FSkip[i]) continue;
                const uint32_t p = S.Primes[i];
                uint32_t d = minus ? delta[i] : (delta[i] == 0 ? 0 : p - delta[i]);
                uint32_t r1 = FRoot1[i] + d, r2 = FRoot2[i] + d;
                FRoot1[i] = r1 >= p ? r1 - p : r1;
                FRoot2[i] = r2 >= p ? r2 - p : r2;
            }
        }
        if (Stop()) return true;
        SievePolynomial();
        const uint32_t len = 2 * S.SieveHalf;
        const uint64_t* words = reinterpret_cast<const uint64_t*>(FSieve.data());
        for (uint32_t w = 0; w < len / 8; ++w) {
            uint64_t word;
            std::memcpy(&word, words + w, 8);
            if ((word & 0x8080808080808080ULL) == 0) continue;
            for (uint32_t j = 0; j < 8; ++j)
                if (FSieve[8 * w + j] & 0x80) CheckCandidate(8 * w + j, Emit);
        }
    }
    return true;
}

void TSiqsSieve::SievePolynomial() {
    const uint32_t len = 2 * S.SieveHalf;
    uint8_t* a = FSieve.data();
    std::memset(a, S.Threshold, len);
    const size_t f = S.Primes.size();
    for (size_t i = S.FirstSieved; i < f; ++i) {
        if (FSkip[i]) continue;
        const uint32_t p = S.Primes[i];
        const uint8_t lg = S.Logs[i];
        uint32_t j1 = FRoot1[i], j2 = FRoot2[i];
        if (j1 > j2) std::swap(j1, j2);
        const uint32_t diff = j2 - j1;
        // Both roots in one pass while both stay inside.
        for (; j2 < len; j1 += p, j2 += p) {
            a[j1] += lg;
            a[j1 + diff] += lg;
        }
        if (j1 < len) a[j1] += lg;
    }
}

void TSiqsSieve::CheckCandidate(uint32_t Index, const std::function<void(TSiqsRelation&&)>& Emit) {
    const int64_t x = int64_t{Index} - int64_t{S.SieveHalf};
    TSiqsRelation rel;
    rel.X = FA;
    rel.X.Multiply(TLongInteger(x)).Add(FB);
    TLongInteger q(rel.X);
    q.Multiply(rel.X).Subtract(S.KN).Divide(FA);
    rel.X.AbsoluteVal();
    if (q.IsZero()) return;
    if (!q.Symb()) rel.Factors.push_back(0);
    for (uint32_t idx : FQ) rel.Factors.push_back(idx);
    auto w = q.Words();
    FWords.assign(w.begin(), w.end());
    FQuot.resize(FWords.size());
    const size_t f = S.Primes.size();
    for (size_t i = 1; i < f; ++i) {
        const uint32_t p = S.Primes[i];
        if (!FSkip[i]) {
            const uint32_t r = Index % p;
            if (r != FRoot1[i] && r != FRoot2[i]) continue;
        }
        const TWordDivisor d(p);
        for (;;) {
            if (DivRemWord(FQuot.data(), FWords.data(), FWords.size(), d) != 0) break;
            rel.Factors.push_back(static_cast<uint32_t>(i));
            std::copy(FQuot.begin(), FQuot.begin() + static_cast<std::ptrdiff_t>(FWords.size()),
                      FWords.begin());
            while (FWords.size() > 1 && FWords.back() == 0) FWords.pop_back();
        }
        if (FWords.size() == 1 && FWords[0] == 1) break;
    }
    if (FWords.size() != 1) return;
    if (FWords[0] == 1) {
        Emit(std::move(rel));
    } else if (FWords[0] <= S.LargeBound) {
        rel.Large = FWords[0];
        Emit(std::move(rel));
    }
}
