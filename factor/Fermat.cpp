#include "Methods.h"

TSplit FermatSplit(const TLongInteger& N, uint64_t Steps, TFactorRun& Run) {
    if (N.IsEven()) return TLongInteger(int32_t{2});
    // x from ceil(sqrt(N)); x^2 - N is tracked as R and grows by 2x + 1.
    TLongInteger X = IntegerRoot(N, 2);
    TLongInteger R(X);
    R.Multiply(X);
    if (R.Equal(N)) return X;
    X.Add(TLongInteger(int32_t{1}));
    R = X;
    R.Multiply(X).Subtract(N);
    const TLongInteger one(int32_t{1});
    for (uint64_t i = 0; i < Steps; ++i) {
        if ((i & 4095) == 0) {
            Run.Poll();
            Run.Report(TFactorMethod::Fermat, "fermat", i, Steps);
        }
        // Squares modulo 64 end in few patterns: skip the root for the rest.
        const uint64_t low = LowWord(R) & 63;
        if (((0x0202021202030213ULL >> low) & 1) != 0) {
            TLongInteger Y = IntegerRoot(R, 2);
            TLongInteger Back(Y);
            Back.Multiply(Y);
            if (Back.Equal(R)) {
                TLongInteger F(X);
                F.Subtract(Y);
                if (F.GreaterThan(one) && F.LessThan(N)) return F;
                return std::nullopt;
            }
        }
        TLongInteger Step(X);
        Step.ShiftL(1).Add(one);
        R.Add(Step);
        X.Add(one);
    }
    return std::nullopt;
}
