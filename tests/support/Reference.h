// Plain, slow versions of the division and modular power of TLongInteger,
// written step by step as the operations are defined: bit-by-bit long
// division and square-and-multiply with a full product and a full division
// per exponent bit. The fast operations are compared against them.
#pragma once

#include <string>

#include "Long.h"

// Quotient and remainder magnitudes of |A| by |B| (B non-zero) by shifting
// the divisor under the dividend's top bit and subtracting where it fits,
// one quotient bit per step.
void ReferenceLongDivision(const TLongInteger& A, const TLongInteger& B, TLongInteger& Quotient,
                           TLongInteger& Remainder);

// The signed results of Divide, Modulus and DivAndMod (B non-zero).
TLongInteger ReferenceDivide(const TLongInteger& A, const TLongInteger& B);
TLongInteger ReferenceModulus(const TLongInteger& A, const TLongInteger& B);
void ReferenceDivAndMod(const TLongInteger& A, const TLongInteger& B, TLongInteger& Quotient,
                        TLongInteger& Remainder);

// Decimal text by repeated division by ten (one digit per division, written
// through ToString16), and its value by multiplying by ten and adding each
// digit; spaces ignored, one leading "-", anything else gives zero.
std::string ReferenceToString10(const TLongInteger& V);
TLongInteger ReferenceFromString10(const std::string& Text);

// Base ^ Exp mod M (Exp > 0, M non-zero) by square-and-multiply from the
// lowest exponent bit, each product followed by ReferenceModulus; signs as
// PowAndMod gives them.
TLongInteger ReferencePowAndMod(const TLongInteger& Base, const TLongInteger& Exp,
                                const TLongInteger& M);
