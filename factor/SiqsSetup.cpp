#include "SiqsSetup.h"

#include <algorithm>
#include <cmath>

#include "FactorRun.h"
#include "Methods.h"
#include "WordMath.h"

namespace {

// Factor-base size and half interval by the bits of kN, interpolated.
struct TSize {
    int Bits;
    double Primes;
    double Half;
};
// Measured on random semiprimes: above 200 bits a larger factor base pays
// as long as the sieve skips through its large primes by buckets and the
// linear algebra shrinks the matrix first.
constexpr TSize Sizes[] = {
    {40, 40, 4096},       {64, 90, 8192},        {96, 180, 16384},     {128, 380, 32768},
    {160, 1000, 32768},   {192, 2500, 32768},    {208, 5000, 49152},   {224, 9000, 65536},
    {240, 15000, 98304},  {260, 25000, 98304},   {288, 42000, 131072}, {320, 60000, 131072},
    {352, 80000, 196608}, {400, 100000, 262144},
};

// Measured at 224 and 256 bits: with a second large prime the sieve needs
// about 0.7 of the polynomial families (the cycles of two large primes
// join), each about a tenth to a sixth dearer for the candidates let
// through; below 220 bits that is not measured.
constexpr int DoubleLargeFrom = 220;

TSize SizeFor(int Bits) {
    if (Bits <= Sizes[0].Bits) return Sizes[0];
    for (size_t i = 1; i < std::size(Sizes); ++i) {
        if (Bits <= Sizes[i].Bits) {
            const TSize& a = Sizes[i - 1];
            const TSize& b = Sizes[i];
            const double t = double(Bits - a.Bits) / (b.Bits - a.Bits);
            return {Bits, a.Primes + t * (b.Primes - a.Primes), a.Half + t * (b.Half - a.Half)};
        }
    }
    return Sizes[std::size(Sizes) - 1];
}

}  // namespace

uint32_t ChooseMultiplier(const TLongInteger& N) {
    const auto table = PrimesBelow(1 << 12);
    const auto& primes = *table;
    // Per odd prime p < 1000: N mod p, the two terms of the sum, and which
    // residues are squares; every k then costs a product and a look-up.
    struct TOddPrime {
        uint32_t P, NModP;
        double Divides, Square;  // the contributions for p | kN and for kN a square
        size_t SquaresFrom;      // first entry of its squares table
    };
    std::vector<TOddPrime> odd;
    std::vector<uint8_t> squares;
    odd.reserve(168);
    squares.reserve(80000);
    for (size_t i = 1; i < primes.size() && primes[i] < 1000; ++i) {
        const uint32_t p = primes[i];
        odd.push_back({p, static_cast<uint32_t>(ModWord(N, p)), std::log(double(p)) / p,
                       2 * std::log(double(p)) / (p - 1), squares.size()});
        squares.resize(squares.size() + p, 0);
        // y^2 from (y - 1)^2 + 2 y - 1, reduced by one subtraction.
        for (uint32_t y = 1, square = 0; y <= p / 2; ++y) {
            square += 2 * y - 1;
            if (square >= p) square -= p;
            squares[odd.back().SquaresFrom + square] = 1;
        }
    }
    const uint64_t n8 = ModWord(N, 8);
    double best = -1e9;
    uint32_t bestK = 1;
    for (uint32_t k = 1; k < 100; ++k) {
        bool squareFree = true;
        for (uint32_t d = 2; d * d <= k; ++d)
            if (k % (d * d) == 0) squareFree = false;
        if (!squareFree) continue;
        const uint64_t kn8 = (n8 * k) % 8;
        double f = -0.5 * std::log(double(k));
        if (kn8 == 1)
            f += 2 * std::log(2.0);
        else if (kn8 == 5)
            f += std::log(2.0);
        else if (kn8 == 3 || kn8 == 7)
            f += 0.5 * std::log(2.0);
        for (const TOddPrime& q : odd) {
            const uint32_t r = static_cast<uint32_t>(uint64_t{q.NModP} * k % q.P);
            if (r == 0)
                f += q.Divides;
            else if (squares[q.SquaresFrom + r] != 0)
                f += q.Square;
        }
        if (f > best) {
            best = f;
            bestK = k;
        }
    }
    return bestK;
}

TSiqsSetup MakeSiqsSetup(const TLongInteger& N) {
    TSiqsSetup s;
    s.Multiplier = ChooseMultiplier(N);
    s.KN = N;
    s.KN.Multiply(TLongInteger(int64_t{s.Multiplier}));
    const int bits = s.KN.Digit();
    const TSize size = SizeFor(bits);
    // A bucket entry holds a prime's index in 17 bits.
    const size_t want = std::min<size_t>(static_cast<size_t>(size.Primes), 120000);
    s.SieveHalf = static_cast<uint32_t>(size.Half) / 64 * 64;

    s.Primes.push_back(1);  // -1
    s.Roots.push_back(0);
    uint32_t bound = 1 << 16;
    for (;;) {
        const auto table = PrimesBelow(bound);
        const auto& primes = *table;
        for (size_t i = 0; i < primes.size() && s.Primes.size() <= want; ++i) {
            const uint32_t p = primes[i];
            if (p <= (s.Primes.size() > 1 ? s.Primes.back() : 0)) continue;
            const uint64_t r = ModWord(s.KN, p);
            if (p == 2) {
                s.Primes.push_back(2);
                s.Roots.push_back(static_cast<uint32_t>(r & 1));
                continue;
            }
            if (r == 0) {
                s.Primes.push_back(p);
                s.Roots.push_back(0);
            } else if (JacobiWord(r, p) == 1) {
                s.Primes.push_back(p);
                s.Roots.push_back(static_cast<uint32_t>(SqrtModPrime(r, p)));
            }
        }
        if (s.Primes.size() > want) break;
        bound *= 4;
    }
    const double pmax = s.Primes.back();
    // Below pmax^2 a cofactor left by the factor base is prime.
    s.LargeBound = std::min(static_cast<uint64_t>(pmax) * std::min<uint64_t>(100, 10 + bits / 4),
                            static_cast<uint64_t>(pmax * pmax) - 1);
    // |Q(x)| is at most about SieveHalf sqrt(kN / 2); the sieve must reach
    // its size less the large prime and the primes it leaves out.
    const double logQ = std::log2(double(s.SieveHalf)) + (bits - 1) / 2.0;
    // Measured: a threshold well below the bound of one large prime pays,
    // as the checks of candidates cost little beside the sieve. Below 200
    // bits the margin shrinks with kN: there the sieve passes are short, and
    // the checks of the many candidates a wide margin lets through cost more
    // than the relations they add (best measured: about 6 bits at 96, 11 at
    // 128, 16 at 160, 20 at 192).
    // With a second large prime the sieve must let through values that
    // carry both.
    s.LargeBound2 =
        bits >= DoubleLargeFrom ? static_cast<uint64_t>(std::pow(double(s.LargeBound), 1.75)) : 0;
    const double fudge = bits <= 200          ? std::clamp(10 + (bits - 128) / 6.0, 4.0, 20.0)
                         : s.LargeBound2 == 0 ? 24
                                              : 28;
    const double thresh = std::max(8.0, logQ - std::log2(double(s.LargeBound)) - fudge);
    s.LogScale = thresh > 100 ? 100 / thresh : 1;
    s.Logs.resize(s.Primes.size());
    for (size_t i = 0; i < s.Primes.size(); ++i)
        s.Logs[i] = static_cast<uint8_t>(std::lround(std::log2(double(s.Primes[i])) * s.LogScale));
    s.Logs[0] = 0;
    s.Threshold = static_cast<uint8_t>(128 - std::lround(thresh * s.LogScale));
    s.FirstSieved = 1;
    const uint32_t smallCut = 80;
    while (s.FirstSieved < s.Primes.size() && s.Primes[s.FirstSieved] < smallCut) ++s.FirstSieved;
    return s;
}
