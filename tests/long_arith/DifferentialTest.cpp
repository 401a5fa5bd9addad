// Division, modulus, modular powers and decimal text against the plain
// reference algorithms and against GMP, on random operands of both signs
// from one bit to 5,000 bits, with zero and one mixed in.
#include <gtest/gtest.h>

#include <random>

#include "ArithTestUtil.h"
#include "GmpOracle.h"
#include "Reference.h"

namespace {

// GMP's truncating division matches Divide; its tdiv remainder has the
// dividend's sign, as Modulus does.
mpz_class GmpQuotient(const mpz_class& A, const mpz_class& B) {
    mpz_class q;
    mpz_tdiv_q(q.get_mpz_t(), A.get_mpz_t(), B.get_mpz_t());
    return q;
}

mpz_class GmpRemainder(const mpz_class& A, const mpz_class& B) {
    mpz_class r;
    mpz_tdiv_r(r.get_mpz_t(), A.get_mpz_t(), B.get_mpz_t());
    return r;
}

// |A|^E mod |M| with the base's sign for an odd E.
mpz_class GmpPowAndMod(const mpz_class& A, const mpz_class& E, const mpz_class& M) {
    mpz_class r, absA = abs(A), absM = abs(M);
    mpz_powm(r.get_mpz_t(), absA.get_mpz_t(), E.get_mpz_t(), absM.get_mpz_t());
    if (sgn(A) < 0 && mpz_odd_p(E.get_mpz_t())) r = -r;
    return r;
}

// An operand of 0 to MaxBits bits: mostly random sizes, sometimes 0, 1, -1,
// a power of two or a run of ones, which stress the boundaries.
mpz_class Operand(std::mt19937_64& Rng, int MaxBits) {
    const int kind = static_cast<int>(Rng() % 16);
    const int bits = 1 + static_cast<int>(Rng() % static_cast<uint64_t>(MaxBits));
    const bool negative = Rng() & 1;
    mpz_class v;
    if (kind == 0) {
        v = 0;
    } else if (kind == 1) {
        v = 1;
    } else if (kind == 2) {
        mpz_ui_pow_ui(v.get_mpz_t(), 2, static_cast<unsigned long>(bits - 1));
    } else if (kind == 3) {
        mpz_ui_pow_ui(v.get_mpz_t(), 2, static_cast<unsigned long>(bits));
        v -= 1;
    } else {
        v = RandomMpz(Rng, bits);
    }
    return negative ? mpz_class(-v) : v;
}

// Structure of the sign checks: results are normal (canonical zero is
// non-negative) as GMP's values are.
void ExpectValue(const TLongInteger& Got, const mpz_class& Want, const char* What, int Trial) {
    ASSERT_TRUE(SameValue(ToMpz(Got), Want)) << What << " trial " << Trial;
    if (Want == 0) {
        ASSERT_TRUE(Got.Symb()) << What << ": negative zero, trial " << Trial;
        ASSERT_EQ(Got.Digit(), 1) << What << " trial " << Trial;
    } else {
        ASSERT_EQ(Got.Digit(), static_cast<int32_t>(mpz_sizeinbase(Want.get_mpz_t(), 2)))
            << What << " trial " << Trial;
    }
}

TEST(Differential, DivisionAgainstGmpAndReference) {
    std::mt19937_64 rng(21);
    for (int trial = 0; trial < 3000; ++trial) {
        // The slow reference runs on the smaller half of the trials.
        const bool withReference = trial % 2 == 0;
        const int maxBits = withReference ? 700 : 5000;
        const mpz_class a = Operand(rng, maxBits);
        mpz_class b = Operand(rng, trial % 3 == 0 ? 64 : maxBits);
        if (b == 0) b = (rng() & 1) ? 1 : -3;
        const TLongInteger ta = FromMpz(a), tb = FromMpz(b);

        TLongInteger q(ta), r(ta), dq(ta), dr;
        q.Divide(tb);
        r.Modulus(tb);
        dq.DivAndMod(tb, dr);
        ExpectValue(q, GmpQuotient(a, b), "Divide", trial);
        ExpectValue(r, GmpRemainder(a, b), "Modulus", trial);
        ExpectValue(dq, GmpQuotient(a, b), "DivAndMod quotient", trial);
        ExpectValue(dr, abs(GmpRemainder(a, b)), "DivAndMod remainder", trial);
        if (withReference) {
            ExpectValue(q, ToMpz(ReferenceDivide(ta, tb)), "reference Divide", trial);
            ExpectValue(r, ToMpz(ReferenceModulus(ta, tb)), "reference Modulus", trial);
        }
    }
}

TEST(Differential, PowAndModAgainstGmpAndReference) {
    std::mt19937_64 rng(22);
    for (int trial = 0; trial < 1500; ++trial) {
        const bool withReference = trial % 5 == 0;
        const int maxBits = withReference ? 160 : 2100;
        mpz_class m = Operand(rng, maxBits);
        if (m == 0) m = 7;
        // Even and odd moduli in equal parts.
        if (trial % 2 == 0) {
            if (mpz_even_p(m.get_mpz_t())) m += sgn(m);
        } else if (mpz_odd_p(m.get_mpz_t())) {
            m *= 2;
        }
        // Bases up to twice the modulus' size, so some exceed it.
        const mpz_class a =
            Operand(rng, 2 * static_cast<int>(mpz_sizeinbase(m.get_mpz_t(), 2)) + 2);
        mpz_class e = abs(Operand(rng, withReference ? 96 : (trial % 7 == 0 ? 5000 : 600)));
        if (e == 0) e = 65537;
        const TLongInteger tm = FromMpz(m), te = FromMpz(e);
        TLongInteger x = FromMpz(a);
        x.PowAndMod(te, tm);
        ExpectValue(x, GmpPowAndMod(a, e, m), "PowAndMod", trial);
        if (withReference) {
            ExpectValue(x, ToMpz(ReferencePowAndMod(FromMpz(a), te, tm)), "reference", trial);
        }
    }
}

TEST(Differential, DecimalTextAgainstGmpAndReference) {
    std::mt19937_64 rng(23);
    for (int trial = 0; trial < 2000; ++trial) {
        // The reference costs one division per digit: small values only.
        const bool withReference = trial % 10 == 0;
        const mpz_class a = Operand(rng, withReference ? 400 : 5000);
        const TLongInteger ta = FromMpz(a);
        const std::string text = ta.ToString10();
        ASSERT_EQ(text, a.get_str(10)) << trial;
        TLongInteger back;
        back.FromString10(text);
        ExpectValue(back, a, "FromString10", trial);
        if (withReference) {
            ASSERT_EQ(text, ReferenceToString10(ta)) << trial;
            // Spaces anywhere are ignored alike.
            const size_t cut = rng() % (text.size() + 1);
            std::string spaced(1, ' ');
            spaced.append(text, 0, cut).append(1, ' ').append(text, cut, std::string::npos);
            TLongInteger parsed;
            parsed.FromString10(spaced);
            ExpectValue(parsed, ToMpz(ReferenceFromString10(spaced)), "spaced text", trial);
        }
    }
}

TEST(Differential, PowerAgainstGmp) {
    std::mt19937_64 rng(24);
    for (int trial = 0; trial < 300; ++trial) {
        const mpz_class a = Operand(rng, 300);
        const unsigned long e = rng() % 40;
        mpz_class want;
        mpz_pow_ui(want.get_mpz_t(), a.get_mpz_t(), e);
        if (a == 0) want = 0;  // zero to any power, 0 included, is zero
        TLongInteger x = FromMpz(a);
        x.Power(TLongInteger(static_cast<int64_t>(e)));
        ExpectValue(x, want, "Power", trial);
    }
}

}  // namespace
