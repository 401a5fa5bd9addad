// GMP as an independent oracle for the tests: conversions between
// TLongInteger and mpz_class through the packed words, and random operands.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Long.h"

mpz_class ToMpz(const TLongInteger& V);
TLongInteger FromMpz(const mpz_class& V);

// Little-endian 64-bit words, as the word kernels take them, and mpz_class
// both ways; WordsOf gives exactly N words (V must fit).
mpz_class MpzOfWords(const std::vector<uint64_t>& W);
std::vector<uint64_t> WordsOf(const mpz_class& V, size_t N);

// A uniformly random value of exactly Bits bits (top bit set; 0 bits gives
// zero), negative with probability one half when Signed.
mpz_class RandomMpz(std::mt19937_64& Rng, int Bits, bool Signed = false);
