// Algorithm D when only the quotient is wanted, and that within one of the
// truth: the words of each row below a fixed position, two words under the
// divisor's length (one for the guarded form), are never computed, so the
// rows of the last quotient words shrink to the divisor's top words (the
// triangle under the rows is skipped: about half the products when the
// quotient is as long as the divisor). The borrows that this leaves out
// stay below one unit of the divisor (Mulders, "On short multiplications
// and divisions", AAECC 11, 2000; Brent and Zimmermann, "Modern Computer
// Arithmetic", on computing only the quotient).
#pragma once

#include <cstddef>
#include <cstdint>

// U[0..UN) (UN > DN) divided by the normalised D[0..DN) (DN >= 2, top bit
// set, DInv its TwoWordReciprocal), with U's top DN words below D. Q
// receives UN - DN words Q' with Q <= Q' <= Q + 1 for Q = U div D, and true
// is returned; U is left as scratch (its words below DN - 2 untouched).
// Returns false, Q undefined, in the rare case that a shortened row meets a
// window whose top pair equals D's (the estimate could overflow there);
// the caller then divides exactly.
bool DivApproxNormalised(uint64_t* Q, uint64_t* U, size_t UN, const uint64_t* D, size_t DN,
                         uint64_t DInv);

// The quotient of a dividend taken times B = 2^64: U[0] is a zero guard
// word below it, UN >= DN + 2, DN >= 3, other conditions as above. Q
// receives the UN - DN - 1 quotient words above the guard word, exactly
// (U div D) div B, and true is returned; or false, Q undefined, when the
// estimate cannot tell them (its guard word below 2 DN - 1, as for a
// divisor of the dividend, or a window meeting D's top pair; about 2 DN
// times in 2^64 for random operands).
bool DivApproxGuarded(uint64_t* Q, uint64_t* U, size_t UN, const uint64_t* D, size_t DN,
                      uint64_t DInv);
