#include "Reference.h"

#include <vector>

#include "LongAccess.h"

void ReferenceLongDivision(const TLongInteger& A, const TLongInteger& B, TLongInteger& Quotient,
                           TLongInteger& Remainder) {
    Remainder.CopyVal(A).AbsoluteVal();
    TLongInteger divisor(B);
    divisor.AbsoluteVal();
    if (Remainder.IsZero() || Remainder.LessThan(divisor)) {
        Quotient.Zero();
        return;
    }
    const int32_t diff = Remainder.Digit() - divisor.Digit();
    std::vector<bool> bits(static_cast<size_t>(diff) + 1, false);
    divisor.ShiftL(diff);
    for (int32_t i = diff; i >= 0; --i) {
        if (!Remainder.LessThan(divisor)) {
            TLongIntegerAccess::SubtractMagnitude(Remainder, divisor);
            bits[static_cast<size_t>(i)] = true;
        }
        divisor.ShiftR(1);
    }
    Quotient = TLongInteger::FromRawBits(true, bits);
    TLongIntegerAccess::Normalize(Quotient);
}

TLongInteger ReferenceDivide(const TLongInteger& A, const TLongInteger& B) {
    TLongInteger q, r;
    ReferenceLongDivision(A, B, q, r);
    if (!q.IsZero() && A.Symb() != B.Symb()) q.Negative();
    return q;
}

TLongInteger ReferenceModulus(const TLongInteger& A, const TLongInteger& B) {
    TLongInteger q, r;
    ReferenceLongDivision(A, B, q, r);
    if (!r.IsZero() && !A.Symb()) r.Negative();
    return r;
}

void ReferenceDivAndMod(const TLongInteger& A, const TLongInteger& B, TLongInteger& Quotient,
                        TLongInteger& Remainder) {
    ReferenceLongDivision(A, B, Quotient, Remainder);
    if (!Quotient.IsZero() && A.Symb() != B.Symb()) Quotient.Negative();
}

TLongInteger ReferencePowAndMod(const TLongInteger& Base, const TLongInteger& Exp,
                                const TLongInteger& M) {
    TLongInteger result;
    if (Base.IsZero()) return result;
    const bool resultSign = Exp.IsEven() ? true : Base.Symb();
    TLongInteger base(Base);
    base.AbsoluteVal();
    TLongInteger exponent(Exp);
    result.FromInteger(static_cast<uint8_t>(1));
    while (exponent.Symb() && !exponent.IsZero()) {
        if (exponent.IsOdd()) result = ReferenceModulus(result.Multiply(base), M);
        exponent.ShiftR(1);
        base = ReferenceModulus(TLongInteger(base).Multiply(base), M);
    }
    if (!resultSign && !result.IsZero()) result.Negative();
    return result;
}

std::string ReferenceToString10(const TLongInteger& V) {
    if (V.Digit() == 0) return "0";
    TLongInteger rest(V);
    rest.AbsoluteVal();
    const TLongInteger ten(int32_t{10});
    std::string reversed;  // least significant digit first
    do {
        TLongInteger q, r;
        ReferenceDivAndMod(rest, ten, q, r);
        reversed += r.ToString16();
        rest = q;
    } while (!rest.IsZero());
    if (!V.Symb()) reversed += '-';
    return std::string(reversed.rbegin(), reversed.rend());
}

TLongInteger ReferenceFromString10(const std::string& Text) {
    std::string digits;
    for (char c : Text) {
        if (c != ' ') digits += c;
    }
    bool negative = false;
    size_t first = 0;
    if (!digits.empty() && digits[0] == '-') {
        negative = true;
        first = 1;
    }
    TLongInteger value;
    if (first == digits.size()) return value;
    for (size_t i = first; i < digits.size(); ++i) {
        if (digits[i] < '0' || digits[i] > '9') return TLongInteger();
    }
    const TLongInteger ten(int32_t{10});
    for (size_t i = first; i < digits.size(); ++i) {
        const char c = digits[i];
        value.Multiply(ten);
        value.Add(TLongInteger(static_cast<uint8_t>(c - '0')));
    }
    if (negative) value.Negative();
    return value;
}
