#include "GmpOracle.h"

#include <vector>

mpz_class ToMpz(const TLongInteger& V) {
    auto words = V.Words();
    mpz_class result;
    mpz_import(result.get_mpz_t(), words.size(), -1, sizeof(uint64_t), 0, 0, words.data());
    if (!V.Symb()) result = -result;
    return result;
}

TLongInteger FromMpz(const mpz_class& V) {
    std::vector<uint64_t> words((mpz_sizeinbase(V.get_mpz_t(), 2) + 63) / 64 + 1, 0);
    size_t count = 0;
    mpz_export(words.data(), &count, -1, sizeof(uint64_t), 0, 0, V.get_mpz_t());
    words.resize(count == 0 ? 1 : count);
    TLongInteger result;
    result.FromWords(words, sgn(V) >= 0);
    return result;
}

mpz_class RandomMpz(std::mt19937_64& Rng, int Bits, bool Signed) {
    if (Bits <= 0) return 0;
    mpz_class result = 0;
    for (int i = 0; i < Bits; i += 64) {
        result <<= 64;
        result += mpz_class(std::to_string(Rng()));
    }
    result >>= ((Bits + 63) / 64) * 64 - Bits;
    mpz_setbit(result.get_mpz_t(), Bits - 1);
    if (Signed && (Rng() & 1)) result = -result;
    return result;
}

mpz_class MpzOfWords(const std::vector<uint64_t>& W) {
    mpz_class r;
    mpz_import(r.get_mpz_t(), W.size(), -1, sizeof(uint64_t), 0, 0, W.data());
    return r;
}

std::vector<uint64_t> WordsOf(const mpz_class& V, size_t N) {
    std::vector<uint64_t> w(N, 0);
    mpz_export(w.data(), nullptr, -1, sizeof(uint64_t), 0, 0, V.get_mpz_t());
    return w;
}
