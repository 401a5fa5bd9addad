#include "CrtPower.h"

#include <algorithm>

#include "KeyRecovery.h"
#include "Prime.h"
#include "words/Words.h"
#include "words/WordsDiv.h"
#include "words/WordsMul.h"
#include "words/WordsPowMod.h"
#include "words/WordsPowModPair.h"

namespace {

std::vector<uint64_t> WordsOf(const TLongInteger& Value) {
    const auto Words = Value.Words();
    return std::vector<uint64_t>(Words.begin(), Words.end());
}

// D mod (Prime - 1), or Prime - 1 when that is 0: for D >= 1 and any M,
// M^D = M^result (mod Prime) by Fermat, also for M = 0 (mod Prime), where
// an exponent of 0 would give 1 instead of 0.
TLongInteger HalfExponent(const TLongInteger& D, const TLongInteger& Prime) {
    TLongInteger Order(Prime);
    Order.Subtract(TLongInteger().FromInteger(static_cast<uint8_t>(1)));
    TLongInteger Result(D);
    Result.Modulus(Order);
    return Result.IsZero() ? Order : Result;
}

// R[0..DN) := A[0..AN) mod D[0..DN), for any AN >= 1.
void Remainder(uint64_t* R, const uint64_t* A, size_t AN, const std::vector<uint64_t>& D) {
    const size_t DN = D.size();
    if (AN < DN) {
        std::copy(A, A + AN, R);
        std::fill(R + AN, R + DN, 0);
        return;
    }
    std::vector<uint64_t> Scratch(DivRemScratch(AN, DN));
    DivRemWords(nullptr, R, A, AN, D.data(), DN, Scratch.data());
}

}  // namespace

std::optional<TCrtPower> TCrtPower::Make(const TLongInteger& P, const TLongInteger& Q,
                                         const TLongInteger& N, const TLongInteger& D,
                                         const TWorkPoll& Poll) {
    if (D.IsZero() || !D.GreaterThan(TLongInteger()) || !P.IsOdd() || !Q.IsOdd() ||
        !IsPrimePairOf(P, Q, N, Poll))
        return std::nullopt;
    const std::optional<TLongInteger> QInv = ModularInverse(Q, P);
    if (!QInv) return std::nullopt;
    TCrtPower Power;
    Power.FP = WordsOf(P);
    Power.FQ = WordsOf(Q);
    Power.FDp = WordsOf(HalfExponent(D, P));
    Power.FDq = WordsOf(HalfExponent(D, Q));
    Power.FQInv = WordsOf(*QInv);
    Power.FQInv.resize(Power.FP.size(), 0);
    Power.FOddExponent = D.IsOdd();
    return Power;
}

void TCrtPower::Apply(TLongInteger& Value) const {
    if (Value.IsZero()) return;
    const bool ResultSign = !FOddExponent || Value.GreaterThan(TLongInteger());
    const auto M = Value.Words();
    const size_t PN = FP.size();
    const size_t QN = FQ.size();
    const size_t MaxN = std::max(PN, QN);

    std::vector<uint64_t> M1(PN), M2(MaxN, 0);
    // Both halves at once where the IFMA kernel takes them, else in turn.
    if (!PowModWordsPair(M1.data(), M2.data(), M.data(), M.size(), FDp.data(), FDp.size(),
                         FP.data(), PN, FDq.data(), FDq.size(), FQ.data(), QN)) {
        PowModWords(M1.data(), M.data(), M.size(), FDp.data(), FDp.size(), FP.data(), PN);
        PowModWords(M2.data(), M.data(), M.size(), FDq.data(), FDq.size(), FQ.data(), QN);
    }

    // Garner: H = (M1 - M2) * Q^-1 mod P, result M2 + H * Q, below P * Q.
    std::vector<uint64_t> Difference(PN);
    Remainder(Difference.data(), M2.data(), MaxN, FP);
    if (SubtractWords(Difference.data(), M1.data(), Difference.data(), PN) != 0)
        AddWords(Difference.data(), Difference.data(), FP.data(), PN);
    std::vector<uint64_t> Product(2 * PN);
    MulWords(Product.data(), Difference.data(), PN, FQInv.data(), PN);
    std::vector<uint64_t> H(PN);
    Remainder(H.data(), Product.data(), 2 * PN, FP);
    std::vector<uint64_t> Result(PN + QN + 1, 0);
    MulWords(Result.data(), H.data(), PN, FQ.data(), QN);
    AddWordsUnequal(Result.data(), Result.data(), PN + QN + 1, M2.data(), QN);
    Value.FromWords(Result, ResultSign);
}
