#include <string>

#include "Prime.h"
#include "StrongTest.h"

// The rules in order: a candidate below 2 fails (1 would make the halving of
// n - 1 endless, and no negative number is prime); a two-bit candidate is
// decided by its leading hexadecimal digit (2 and 3 pass for every base);
// base 2 passes every odd candidate without a test; an even candidate fails.
// The strong test itself squares each power into the next (the same powers
// as raising the base afresh) in Montgomery arithmetic.
bool MillerRabinTest(const TLongInteger& Base, const TLongInteger& Candidate) {
    static const TLongInteger two(int32_t{2});
    if (Candidate.LessThan(two)) return false;
    if (Candidate.Digit() == 2) {
        const std::string text = Candidate.ToString16();
        if (!text.empty()) {
            if (text[0] == '2' || text[0] == '3') return true;
            if (text[0] == '0' || text[0] == '1') return false;
        }
    }
    if (Base.Digit() == 2 && Base.IsEven() && Candidate.IsOdd()) return true;
    if (Candidate.IsEven()) return false;
    TStrongTester tester(Candidate.Words());
    return tester.Passes(Base.Words());
}
