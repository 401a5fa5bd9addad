// Division of word arrays of any lengths: by one word, by algorithm D, or
// recursively in blocks of the divisor's length.
#include <algorithm>
#include <bit>

#include "words/Words.h"
#include "words/WordsDiv.h"
#include "words/WordsDivRecursive.h"

size_t DivRemScratch(size_t AN, size_t DN) {
    // The shifted dividend and divisor, then a quotient (when the caller
    // wants none) and the recursion's product.
    return (AN + 1) + DN + (AN + 2) + (DN + 2);
}

// The quotient's words are found from the top in blocks of DN (the first
// block takes what is left over), each a division of 2 DN words by DN
// (Burnikel and Ziegler's blockwise scheme); below the threshold, algorithm
// D over the whole.
void DivRemWords(uint64_t* Q, uint64_t* R, const uint64_t* A, size_t AN, const uint64_t* D,
                 size_t DN, uint64_t* Scratch) {
    if (DN == 1) {
        const TWordDivisor divisor(D[0]);
        const uint64_t r = DivRemWord(Q, A, AN, divisor);
        if (R != nullptr) R[0] = r;
        return;
    }
    const unsigned s = static_cast<unsigned>(std::countl_zero(D[DN - 1]));
    uint64_t* u = Scratch;
    uint64_t* d = u + AN + 1;
    u[AN] = ShiftWordsLeft(u, A, AN, s);
    ShiftWordsLeft(d, D, DN, s);
    const uint64_t dInv = TwoWordReciprocal(d[DN - 1], d[DN - 2]);
    const size_t m = AN + 1 - DN;  // quotient words; u's top DN words are below d
    if (DN < DivRecursiveThreshold || m < DivRecursiveThreshold) {
        DivRemNormalised(Q, u, AN + 1, d, DN, dInv);
    } else {
        uint64_t* q = Q != nullptr ? Q : d + DN;
        uint64_t* product = d + DN + AN + 2;
        size_t position = m - ((m - 1) % DN + 1);
        DivRemRecursive(q + position, u + position, m - position, d, DN, dInv, product);
        while (position > 0) {
            position -= DN;
            DivRemRecursive(q + position, u + position, DN, d, DN, dInv, product);
        }
    }
    if (R != nullptr) ShiftWordsRight(R, u, DN, s);
}
