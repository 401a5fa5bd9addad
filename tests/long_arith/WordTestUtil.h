// Word arrays for the kernel tests: GMP values of them, and random operands.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <random>
#include <vector>

using Words = std::vector<uint64_t>;

inline mpz_class MpzOf(const uint64_t* W, size_t N) {
    mpz_class r;
    mpz_import(r.get_mpz_t(), N, -1, sizeof(uint64_t), 0, 0, W);
    return r;
}

inline mpz_class MpzOf(const Words& W) { return MpzOf(W.data(), W.size()); }

// Random words, biased towards runs of all-ones and zeros that exercise the
// rare carry and correction paths.
inline Words RandomWords(std::mt19937_64& Rng, size_t N, bool TopNonZero = true) {
    Words w(N);
    const int style = static_cast<int>(Rng() % 4);
    for (auto& x : w) {
        const uint64_t r = Rng();
        if (style == 0) {
            x = (r & 1) ? ~uint64_t{0} : 0;
        } else if (style == 1) {
            x = (r & 3) == 0 ? r : ~uint64_t{0} - (r & 7);
        } else {
            x = r;
        }
    }
    if (TopNonZero && w[N - 1] == 0) w[N - 1] = 1 + (Rng() >> 1);
    return w;
}
