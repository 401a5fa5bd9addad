// Internal: the prime walk of RandomPrime from a chosen start, so that tests
// (and anything else that must repeat a search) can fix r.
#pragma once

#include <vector>

#include "Long.h"
#include "WalkSieve.h"

// The first candidate of the walk 6R + 1, 6R + 5, 6R + 7, 6R + 11, ... that
// the table accepts (see RandomPrime). SieveWidth is the number of walk
// pairs sieved at a time with the table of the first 32 primes (0: chosen
// by the size of the start, TWalkSieve::WidthFor; any width gives the same
// result).
TLongInteger RandomPrimeFrom(const TLongInteger& R, const std::vector<TLongInteger>& Table,
                             size_t SieveWidth = 0);

// True when Table holds exactly the first 32 primes, 2 to 131, in order and
// non-negative: the table for which the walk may sieve.
bool IsSmallPrimeTable(const std::vector<TLongInteger>& Table);
