#include "StrongTest.h"

#include <algorithm>
#include <bit>

namespace {

__extension__ typedef unsigned __int128 u128;

int64_t BitLength(const uint64_t* W, size_t N) {
    for (size_t i = N; i-- > 0;) {
        if (W[i] != 0) return static_cast<int64_t>(i * 64 + 64 - std::countl_zero(W[i]));
    }
    return 0;
}

bool Bit(const uint64_t* W, int64_t Index) { return (W[Index / 64] >> (Index % 64)) & 1; }

// 128 bits of W[0..N) from bit Start on (zeros above the top word).
u128 Bits128(const uint64_t* W, size_t N, int64_t Start) {
    const size_t w = static_cast<size_t>(Start / 64);
    const unsigned b = static_cast<unsigned>(Start % 64);
    auto word = [W, N](size_t I) -> uint64_t { return I < N ? W[I] : 0; };
    u128 v = (static_cast<u128>(word(w + 1)) << 64) | word(w);
    if (b != 0) v = (v >> b) | (static_cast<u128>(word(w + 2)) << (128 - b));
    return v;
}

int Compare(const uint64_t* A, const uint64_t* B, size_t N) {
    for (size_t i = N; i-- > 0;) {
        if (A[i] != B[i]) return A[i] < B[i] ? -1 : 1;
    }
    return 0;
}

// A[0..N) -= B[0..N) modulo 2^(64 N).
void SubtractInPlace(uint64_t* A, const uint64_t* B, size_t N) {
    uint64_t borrow = 0;
    for (size_t i = 0; i < N; ++i) {
        const uint64_t a = A[i];
        const uint64_t d = a - B[i] - borrow;
        borrow = (a < B[i]) || (a == B[i] && borrow);
        A[i] = d;
    }
}

void AddInPlace(uint64_t* A, const uint64_t* B, size_t N) {
    uint64_t carry = 0;
    for (size_t i = 0; i < N; ++i) {
        const u128 t = static_cast<u128>(A[i]) + B[i] + carry;
        A[i] = static_cast<uint64_t>(t);
        carry = static_cast<uint64_t>(t >> 64);
    }
}

// One multiply-accumulate into the three-word column sum c2:c1:c0.
[[gnu::always_inline]] inline void Mac(uint64_t& C0, uint64_t& C1, uint64_t& C2, uint64_t A,
                                       uint64_t B) {
    const u128 p = static_cast<u128>(A) * B;
    const u128 t = ((static_cast<u128>(C1) << 64) | C0) + p;
    C2 += t < p;
    C0 = static_cast<uint64_t>(t);
    C1 = static_cast<uint64_t>(t >> 64);
}

// X := X^2 R^-1 mod N for X < N and n <= MaxFipsWords words: Montgomery
// squaring by product scanning with the reduction folded into the same
// columns (the FIPS method; Koc, Acar and Kaliski, "Analyzing and comparing
// Montgomery multiplication algorithms", IEEE Micro 16(3), 1996). Column k
// sums the products X[i] X[k-i] (the cross products once, doubled) and
// M[i] N[k-i]; the low columns choose M[k] to clear themselves, the high
// ones give the result words. X is overwritten only where no later column
// reads it. With Fixed non-zero the size is a constant and the loops unroll.
constexpr size_t MaxFipsWords = 32;

template <size_t Fixed>
[[gnu::always_inline]] inline void FipsSquare(uint64_t* X, const uint64_t* Np, uint64_t Inverse,
                                              size_t Size) {
    const size_t n = Fixed != 0 ? Fixed : Size;
    uint64_t m[MaxFipsWords];
    uint64_t c0 = 0, c1 = 0, c2 = 0;
#pragma GCC unroll 64
    for (size_t k = 0; k + 1 < 2 * n; ++k) {
        const size_t low = k < n ? 0 : k - n + 1;
        uint64_t d0 = 0, d1 = 0, d2 = 0;
#pragma GCC unroll 32
        for (size_t i = low; i < k - i; ++i) Mac(d0, d1, d2, X[i], X[k - i]);
        d2 = (d2 << 1) | (d1 >> 63);
        d1 = (d1 << 1) | (d0 >> 63);
        d0 <<= 1;
        u128 t = static_cast<u128>(c0) + d0;
        c0 = static_cast<uint64_t>(t);
        t = static_cast<u128>(c1) + d1 + static_cast<uint64_t>(t >> 64);
        c1 = static_cast<uint64_t>(t);
        c2 += d2 + static_cast<uint64_t>(t >> 64);
        if (k % 2 == 0) Mac(c0, c1, c2, X[k / 2], X[k / 2]);
        const size_t high = k < n ? k : n;
#pragma GCC unroll 32
        for (size_t i = low; i < high; ++i) Mac(c0, c1, c2, m[i], Np[k - i]);
        if (k < n) {
            m[k] = c0 * Inverse;
            Mac(c0, c1, c2, m[k], Np[0]);  // clears c0
        } else {
            X[k - n] = c0;
        }
        c0 = c1;
        c1 = c2;
        c2 = 0;
    }
    X[n - 1] = c0;
    if (c1 != 0 || Compare(X, Np, n) >= 0) SubtractInPlace(X, Np, n);
}

[[gnu::noinline]] void FipsSquare4(uint64_t* X, const uint64_t* N, uint64_t Inverse, size_t) {
    FipsSquare<4>(X, N, Inverse, 4);
}
[[gnu::noinline]] void FipsSquare8(uint64_t* X, const uint64_t* N, uint64_t Inverse, size_t) {
    FipsSquare<8>(X, N, Inverse, 8);
}
[[gnu::noinline]] void FipsSquare16(uint64_t* X, const uint64_t* N, uint64_t Inverse, size_t) {
    FipsSquare<16>(X, N, Inverse, 16);
}
[[gnu::noinline]] void FipsSquareAny(uint64_t* X, const uint64_t* N, uint64_t Inverse,
                                     size_t Size) {
    FipsSquare<0>(X, N, Inverse, Size);
}

}  // namespace

TStrongTester::TStrongTester(std::span<const uint64_t> N)
    : FN(N.begin(), N.end()),
      FSize(N.size()),
      FBits(BitLength(N.data(), N.size())),
      FOne(N.size(), 0),
      FMinusOne(N.size(), 0),
      FT(2 * N.size() + 1, 0),
      FX(N.size(), 0),
      FBase(N.size(), 0) {
    // Newton's iteration for the inverse modulo 2^64; N0 itself is right to
    // three bits, and each step doubles the count.
    const uint64_t n0 = FN[0];
    uint64_t inverse = n0;
    for (int i = 0; i < 5; ++i) inverse *= 2 - n0 * inverse;
    FInverse = 0 - inverse;

    // R mod N: 2^(bits - 1) < N, doubled up to 2^(64 n).
    FOne[static_cast<size_t>((FBits - 1) / 64)] = uint64_t{1} << ((FBits - 1) % 64);
    for (int64_t i = FBits - 1; i < static_cast<int64_t>(64 * FSize); ++i) DoubleMod(FOne.data());
    FMinusOne = FN;
    SubtractInPlace(FMinusOne.data(), FOne.data(), FSize);

    // N - 1 = d 2^s: N is odd, so N - 1 is N with bit 0 cleared.
    std::vector<uint64_t> m = FN;
    m[0] &= ~uint64_t{1};
    FTwos = 0;
    while (!Bit(m.data(), FTwos)) ++FTwos;
    FOdd.assign(FSize, 0);
    const size_t wordShift = static_cast<size_t>(FTwos / 64);
    const unsigned bitShift = static_cast<unsigned>(FTwos % 64);
    for (size_t i = 0; i + wordShift < FSize; ++i) {
        uint64_t v = m[i + wordShift] >> bitShift;
        if (bitShift != 0 && i + wordShift + 1 < FSize)
            v |= m[i + wordShift + 1] << (64 - bitShift);
        FOdd[i] = v;
    }
    FOddBits = BitLength(FOdd.data(), FSize);
}

// X := 2 X mod N for X < N: one subtraction at most, the carry out of the
// top word included by working modulo 2^(64 n).
void TStrongTester::DoubleMod(uint64_t* X) const {
    const uint64_t carry = X[FSize - 1] >> 63;
    for (size_t i = FSize; i-- > 1;) X[i] = (X[i] << 1) | (X[i - 1] >> 63);
    X[0] <<= 1;
    if (carry || Compare(X, FN.data(), FSize) >= 0) SubtractInPlace(X, FN.data(), FSize);
}

bool TStrongTester::Equals(const uint64_t* X, const std::vector<uint64_t>& Y) const {
    return std::equal(X, X + FSize, Y.begin());
}

// Montgomery reduction of FT[0..2n) (HAC 14.32): adds multiples of N that
// clear the low words one at a time, then one conditional subtraction. For
// FT < N^2 the sum divided by R lies below 2N.
void TStrongTester::Reduce(uint64_t* X) {
    const size_t n = FSize;
    const uint64_t* np = FN.data();
    uint64_t* t = FT.data();
    uint64_t extra = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint64_t m = t[i] * FInverse;
        uint64_t carry = 0;
        for (size_t j = 0; j < n; ++j) {
            const u128 p = static_cast<u128>(m) * np[j] + t[i + j] + carry;
            t[i + j] = static_cast<uint64_t>(p);
            carry = static_cast<uint64_t>(p >> 64);
        }
        const u128 s = static_cast<u128>(t[i + n]) + carry + extra;
        t[i + n] = static_cast<uint64_t>(s);
        extra = static_cast<uint64_t>(s >> 64);
    }
    if (extra || Compare(t + n, np, n) >= 0) SubtractInPlace(t + n, np, n);
    std::copy(t + n, t + 2 * n, X);
}

// X := X^2 R^-1 mod N: the cross products once, doubled, plus the squares on
// the diagonal, then the reduction.
void TStrongTester::MontgomerySquare(uint64_t* X) {
    const size_t n = FSize;
    switch (n) {
        case 4:
            return FipsSquare4(X, FN.data(), FInverse, n);
        case 8:
            return FipsSquare8(X, FN.data(), FInverse, n);
        case 16:
            return FipsSquare16(X, FN.data(), FInverse, n);
        default:
            if (n <= MaxFipsWords) return FipsSquareAny(X, FN.data(), FInverse, n);
    }
    uint64_t* t = FT.data();
    std::fill(t, t + 2 * n, 0);
    for (size_t i = 0; i + 1 < n; ++i) {
        uint64_t carry = 0;
        const uint64_t xi = X[i];
        for (size_t j = i + 1; j < n; ++j) {
            const u128 p = static_cast<u128>(xi) * X[j] + t[i + j] + carry;
            t[i + j] = static_cast<uint64_t>(p);
            carry = static_cast<uint64_t>(p >> 64);
        }
        t[i + n] = carry;
    }
    uint64_t carry = 0;
    for (size_t i = 0; i < n; ++i) {
        const u128 sq = static_cast<u128>(X[i]) * X[i];
        const uint64_t lo = t[2 * i];
        const uint64_t hi = t[2 * i + 1];
        // (hi:lo) * 2 + sq + carry; the doubled pair's top bit goes on.
        const u128 low = static_cast<u128>(lo << 1) + static_cast<uint64_t>(sq) + carry;
        t[2 * i] = static_cast<uint64_t>(low);
        const u128 high = (static_cast<u128>(hi) << 1) + (lo >> 63) +
                          static_cast<uint64_t>(sq >> 64) + static_cast<uint64_t>(low >> 64);
        t[2 * i + 1] = static_cast<uint64_t>(high);
        carry = static_cast<uint64_t>(high >> 64);
    }
    Reduce(X);
}

void TStrongTester::MontgomeryMultiply(uint64_t* X, const uint64_t* Y) {
    const size_t n = FSize;
    uint64_t* t = FT.data();
    std::fill(t, t + 2 * n, 0);
    for (size_t i = 0; i < n; ++i) {
        uint64_t carry = 0;
        const uint64_t xi = X[i];
        for (size_t j = 0; j < n; ++j) {
            const u128 p = static_cast<u128>(xi) * Y[j] + t[i + j] + carry;
            t[i + j] = static_cast<uint64_t>(p);
            carry = static_cast<uint64_t>(p >> 64);
        }
        t[i + n] = carry;
    }
    Reduce(X);
}

// X := X A mod N for X < N and A < 2^32 (A < N when N has one word). The
// quotient is estimated from the top 64 bits of N: with k = bits - 64 the
// estimate floor((T >> k) / (N >> k)) is the true quotient or one more,
// because T / (N >> k) exceeds T / N by less than A / 2^63 < 1.
void TStrongTester::MultiplySmall(uint64_t* X, uint64_t A) const {
    const size_t n = FSize;
    if (FBits <= 64) {
        X[0] = static_cast<uint64_t>(static_cast<u128>(X[0]) * A % FN[0]);
        return;
    }
    uint64_t hi = 0;
    for (size_t i = 0; i < n; ++i) {
        const u128 p = static_cast<u128>(X[i]) * A + hi;
        X[i] = static_cast<uint64_t>(p);
        hi = static_cast<uint64_t>(p >> 64);
    }
    const int64_t k = FBits - 64;
    const uint64_t nTop = static_cast<uint64_t>(Bits128(FN.data(), n, k));
    // T >> k for T = hi:X, built without a temporary: T has n + 1 words.
    u128 tTop = Bits128(X, n, k);
    const int64_t hiStart = static_cast<int64_t>(64 * n) - k;  // where hi lands in T >> k
    if (hiStart < 128) tTop |= static_cast<u128>(hi) << hiStart;
    const uint64_t q = static_cast<uint64_t>(tTop / nTop);
    uint64_t borrow = 0;
    for (size_t i = 0; i < n; ++i) {
        const u128 p = static_cast<u128>(FN[i]) * q + borrow;
        const uint64_t low = static_cast<uint64_t>(p);
        const uint64_t x = X[i];
        X[i] = x - low;
        borrow = static_cast<uint64_t>(p >> 64) + (x < low);
    }
    if (borrow != hi) AddInPlace(X, FN.data(), n);  // the estimate was one too large
}

bool TStrongTester::Passes(std::span<const uint64_t> Base) {
    const size_t n = FSize;
    uint64_t* x = FX.data();
    const bool small =
        Base.size() == 1 && Base[0] < (uint64_t{1} << 32) && (FBits > 64 || Base[0] < FN[0]);
    if (small) {
        // x := a^d in Montgomery form, left to right; the top bit of d is
        // set, so the first step is 1 * a.
        const uint64_t a = Base[0];
        std::copy(FOne.begin(), FOne.end(), x);
        MultiplySmall(x, a);
        for (int64_t i = FOddBits - 2; i >= 0; --i) {
            MontgomerySquare(x);
            if (Bit(FOdd.data(), i)) MultiplySmall(x, a);
        }
    } else {
        // a mod N by Horner's rule over the bits of the base, then times R
        // by doubling, so that any base can be taken into Montgomery form.
        uint64_t* b = FBase.data();
        std::fill(b, b + n, 0);
        const int64_t baseBits = BitLength(Base.data(), Base.size());
        for (int64_t i = baseBits - 1; i >= 0; --i) {
            DoubleMod(b);
            if (Bit(Base.data(), i)) {
                // b + 1 <= N after the doubling; N itself wraps to zero.
                uint64_t carry = 1;
                for (size_t j = 0; j < n && carry; ++j) carry = ++b[j] == 0;
                if (Compare(b, FN.data(), n) >= 0) SubtractInPlace(b, FN.data(), n);
            }
        }
        for (size_t i = 0; i < 64 * n; ++i) DoubleMod(b);
        std::copy(b, b + n, x);
        for (int64_t i = FOddBits - 2; i >= 0; --i) {
            MontgomerySquare(x);
            if (Bit(FOdd.data(), i)) MontgomeryMultiply(x, b);
        }
    }
    if (Equals(x, FOne) || Equals(x, FMinusOne)) return true;
    // The further powers a^(d 2^r), r = 1 .. s - 1, each the square of the
    // one before. Once a power is 1 every later one is 1 too, and 1 is not
    // N - 1, so the answer is already false then.
    for (int64_t r = 1; r < FTwos; ++r) {
        MontgomerySquare(x);
        if (Equals(x, FMinusOne)) return true;
        if (Equals(x, FOne)) return false;
    }
    return false;
}
