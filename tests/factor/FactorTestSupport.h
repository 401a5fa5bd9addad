// Helpers of the factoring tests: decimal values, the factor list as text,
// and the check that a factorisation is complete, sorted and proven.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Factorize.h"
#include "GmpOracle.h"

inline TLongInteger Dec(const std::string& S) {
    TLongInteger V;
    V.FromString10(S);
    return V;
}

// The factors as decimal strings, in the order given.
inline std::vector<std::string> FactorTexts(const TFactorization& F) {
    std::vector<std::string> out;
    for (const auto& f : F.Factors) out.push_back(f.Prime.ToString10());
    return out;
}

// Complete, increasing, every factor prime (GMP's own test), product N.
inline void ExpectProvenFactorisation(const TLongInteger& N, const TFactorization& F) {
    EXPECT_TRUE(F.Complete);
    mpz_class product = 1;
    for (size_t i = 0; i < F.Factors.size(); ++i) {
        const mpz_class p = ToMpz(F.Factors[i].Prime);
        EXPECT_NE(mpz_probab_prime_p(p.get_mpz_t(), 30), 0) << p.get_str();
        if (i > 0) {
            EXPECT_LE(ToMpz(F.Factors[i - 1].Prime), p);
        }
        product *= p;
    }
    EXPECT_EQ(product, ToMpz(N)) << N.ToString10();
}
