#include "PowerSteps.h"

#include <stdexcept>

namespace {

TLongInteger Mod(const TLongInteger& Value, const TLongInteger& M) {
    TLongInteger Result(Value);
    Result.Modulus(M);
    // The remainder takes the dividend's sign; a reader expects [0, M).
    if (!Result.Symb() && !Result.IsZero()) Result.Add(M);
    return Result;
}

TLongInteger MulMod(const TLongInteger& A, const TLongInteger& B, const TLongInteger& M) {
    TLongInteger Product(A);
    Product.Multiply(B);
    return Mod(Product, M);
}

TLongInteger Power(const TLongInteger& Base, const TLongInteger& Exponent, const TLongInteger& M) {
    if (Exponent.IsZero()) return Mod(TLongInteger(int32_t{1}), M);
    TLongInteger Result(Base);
    Result.PowAndMod(Exponent, M);
    return Mod(Result, M);
}

}  // namespace

TPowerSteps PowerStepsOf(const TLongInteger& Base, const TLongInteger& Exponent,
                         const TLongInteger& Modulus) {
    if (!Modulus.Symb() || Modulus.LessThan(TLongInteger(int32_t{2})) || !Exponent.Symb())
        throw std::invalid_argument("PowerStepsOf: modulus below 2 or negative exponent");
    TPowerSteps Steps;
    Steps.Base = Mod(Base, Modulus);
    Steps.Exponent = Exponent;
    Steps.Modulus = Modulus;
    TLongInteger Value(int32_t{1});
    const int32_t Bits = Exponent.IsZero() ? 0 : Exponent.Digit();
    const auto Step = [&](int32_t Index) {
        TPowerRow Row;
        Row.BitIndex = Index;
        Row.Bit = Exponent.GetValue(Index);
        Row.Square = MulMod(Value, Value, Modulus);
        if (Row.Bit) Row.Multiply = MulMod(Row.Square, Steps.Base, Modulus);
        Value = Row.Multiply ? *Row.Multiply : Row.Square;
        Row.Value = Value;
        Steps.Rows.push_back(std::move(Row));
    };
    if (Bits <= PowerRowsMaxBits) {
        for (int32_t Index = Bits - 1; Index >= 0; --Index) Step(Index);
    } else {
        const int32_t Edge = int32_t(PowerEdgeRows);
        for (int32_t Index = Bits - 1; Index >= Bits - Edge; --Index) Step(Index);
        // The rows between are not kept: the value before the last rows is
        // the base to the exponent without its last Edge bits, in one power.
        TLongInteger Top(Exponent);
        Top.ShiftR(Edge);
        Value = Power(Steps.Base, Top, Modulus);
        for (int32_t Index = Edge - 1; Index >= 0; --Index) Step(Index);
        Steps.RowsLeftOut = size_t(Bits) - 2 * PowerEdgeRows;
    }
    // One squaring per bit, one multiplication per bit set.
    Steps.Squares = Bits;
    for (int32_t Index = 0; Index < Bits; ++Index) Steps.Multiplies += Exponent.GetValue(Index);
    Steps.Result = Bits == 0 ? Mod(TLongInteger(int32_t{1}), Modulus) : Value;
    return Steps;
}

TCrtSteps CrtStepsOf(const TLongInteger& C, const TLongInteger& P, const TLongInteger& Q,
                     const TCrtValues& Crt) {
    TCrtSteps Steps;
    Steps.C = C;
    Steps.Cp = Mod(C, P);
    Steps.Cq = Mod(C, Q);
    // Fermat's reduction of D holds for a base coprime to the prime; a base
    // of 0 stays 0 under any positive D (dP is 0 for P = 2, where 0^0 would
    // give 1).
    Steps.Mp = Steps.Cp.IsZero() ? Steps.Cp : Power(Steps.Cp, Crt.DP, P);
    Steps.Mq = Steps.Cq.IsZero() ? Steps.Cq : Power(Steps.Cq, Crt.DQ, Q);
    Steps.Difference = Steps.Mp;
    Steps.Difference.Subtract(Steps.Mq);
    Steps.H = MulMod(Crt.QInv, Mod(Steps.Difference, P), P);
    Steps.M = Steps.H;
    Steps.M.Multiply(Q).Add(Steps.Mq);
    return Steps;
}

TBlockWorking BlockWorkingOf(const TWorkKey& Key, const TLongInteger& M) {
    if (!M.Symb() || !M.LessThan(Key.N))
        throw std::invalid_argument("BlockWorkingOf: the block is not in [0, N)");
    TBlockWorking Working;
    Working.M = M;
    Working.Encrypt = PowerStepsOf(M, Key.E, Key.N);
    const TLongInteger& C = Working.Encrypt.Result;
    Working.DecryptPlain = PowerStepsOf(C, Key.DLambda, Key.N);
    Working.DecryptPrimes = CrtStepsOf(C, Key);
    Working.BothGiveM = Working.DecryptPlain.Result.Equal(M) && Working.DecryptPrimes.M.Equal(M);
    Working.Sign = PowerStepsOf(M, Key.DLambda, Key.N);
    Working.Verify = PowerStepsOf(Working.Sign.Result, Key.E, Key.N);
    Working.SignatureHolds = Working.Verify.Result.Equal(M);
    return Working;
}

const char* StepSentenceKey(TStepSentence Step) {
    switch (Step) {
        case TStepSentence::Encrypt:
            return "$WbSayEncrypt";
        case TStepSentence::DecryptPlain:
            return "$WbSayDecryptPlain";
        case TStepSentence::DecryptPrimes:
            return "$WbSayDecryptPrimes";
        case TStepSentence::Sign:
            return "$WbSaySign";
        case TStepSentence::Verify:
            break;
    }
    return "$WbSayVerify";
}
