// GMP as an independent oracle for the tests: conversions between
// TLongInteger and mpz_class through the packed words, and random operands.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <random>

#include "Long.h"

mpz_class ToMpz(const TLongInteger& V);
TLongInteger FromMpz(const mpz_class& V);

// A uniformly random value of exactly Bits bits (top bit set; 0 bits gives
// zero), negative with probability one half when Signed.
mpz_class RandomMpz(std::mt19937_64& Rng, int Bits, bool Signed = false);
