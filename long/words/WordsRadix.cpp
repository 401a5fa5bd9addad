#include "words/WordsRadix.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "words/Words.h"
#include "words/WordsDiv.h"
#include "words/WordsDivNewton.h"
#include "words/WordsMul.h"

namespace {

using TWords = std::vector<uint64_t>;

// Drops zero words on top, keeping at least one word.
void Trim(TWords& W) {
    while (W.size() > 1 && W.back() == 0) W.pop_back();
}

// 10^(19 2^i) = Odd 2^(64 Shift): the power without its zero low words
// (10^k = 5^k 2^k has k zero low bits, a third of its length), so that the
// products and divisions by it run on two thirds of the words.
// Large powers also keep their Newton reciprocal, made at the first
// division by them: every division of a level is by the same power, so the
// reciprocal is paid once per power rather than once per division.
struct TPower {
    TWords Odd;
    size_t Shift = 0;
    std::unique_ptr<TReciprocalDivisor> Reciprocal;

    const TReciprocalDivisor& Prepared() {
        if (!Reciprocal) Reciprocal = std::make_unique<TReciprocalDivisor>(Odd.data(), Odd.size());
        return *Reciprocal;
    }
};

// Powers[i] = 10^(19 2^i), each the square of the one before. A deque, so
// that a power handed out stays in place while larger ones are added.
struct TPowers {
    std::deque<TPower> Powers;

    TPowers() { Powers.push_back(TPower{TWords{RadixChunkBase}, 0, nullptr}); }

    TPower& Get(size_t Level) {
        while (Powers.size() <= Level) {
            const TPower& last = Powers.back();
            const size_t n = last.Odd.size();
            TWords square(2 * n);
            MulWords(square.data(), last.Odd.data(), n, last.Odd.data(), n);
            Trim(square);
            size_t zeros = 0;
            while (square[zeros] == 0) ++zeros;
            TPower next;
            next.Odd.assign(square.begin() + static_cast<ptrdiff_t>(zeros), square.end());
            next.Shift = 2 * last.Shift + zeros;
            Powers.push_back(std::move(next));
        }
        return Powers[Level];
    }
};

// The powers kept from one conversion to the next: squaring them up to half
// the value's length costs about a third of the product tree of the text
// conversion, and values of one size are usually converted many times. One
// table per thread, so that conversions in parallel share nothing; it holds
// about twice the largest value's words, and as much again for the large
// powers' reciprocals.
TPowers& KeptPowers() {
    thread_local TPowers powers;
    return powers;
}

// Chunks[0..Count) := the Count = 2^(Level + 1) chunks of A[0..N) < 10^(19
// Count), zero chunks on top included: A = high 10^(19 2^Level) + low,
// each half converted alone. With the power as Odd 2^(64 z), the high part
// is A[z..) div Odd and the low part (A[z..) mod Odd) 2^(64 z) + A[0..z).
void SplitToChunks(const uint64_t* A, size_t N, size_t Level, uint64_t* Chunks, TPowers& P) {
    const size_t count = size_t{2} << Level;
    size_t n = N;
    while (n > 1 && A[n - 1] == 0) --n;
    if (count <= WordsToChunksSplit) {
        const TWords chunks = WordsToChunksPlain(A, n);
        std::copy(chunks.begin(), chunks.end(), Chunks);
        std::fill(Chunks + chunks.size(), Chunks + count, 0);
        return;
    }
    TPower& power = P.Get(Level);
    const size_t half = count / 2;
    const size_t z = power.Shift;
    const size_t on = power.Odd.size();
    const bool below = n < z + on || (n == z + on && CompareWords(A + z, power.Odd.data(), on) < 0);
    if (below) {
        SplitToChunks(A, n, Level - 1, Chunks, P);
        std::fill(Chunks + half, Chunks + count, 0);
        return;
    }
    const size_t an = n - z;
    TWords q(an - on + 1), low(z + on);
    std::copy(A, A + z, low.begin());
    if (on >= RadixNewtonThreshold) {
        DivRemPrepared(q.data(), low.data() + z, A + z, an, power.Prepared());
    } else {
        TWords scratch(DivRemScratch(an, on));
        DivRemWords(q.data(), low.data() + z, A + z, an, power.Odd.data(), on, scratch.data());
    }
    SplitToChunks(low.data(), low.size(), Level - 1, Chunks, P);
    SplitToChunks(q.data(), q.size(), Level - 1, Chunks + half, P);
}

// The value of Chunks[0..Count): high chunks times 10^(19 h) plus the low
// h, with h the largest power of two below Count.
TWords SplitToWords(const uint64_t* Chunks, size_t Count, TPowers& P) {
    if (Count <= ChunksToWordsSplit) return ChunksToWordsPlain(Chunks, Count);
    size_t h = 1;
    size_t level = 0;
    while (2 * h < Count) {
        h *= 2;
        ++level;
    }
    const TWords low = SplitToWords(Chunks, h, P);
    const TWords high = SplitToWords(Chunks + h, Count - h, P);
    const TPower& power = P.Get(level);
    const size_t z = power.Shift;
    TWords result(z + high.size() + power.Odd.size() + 1, 0);
    MulWords(result.data() + z, high.data(), high.size(), power.Odd.data(), power.Odd.size());
    AddWordsUnequal(result.data(), result.data(), result.size(), low.data(), low.size());
    Trim(result);
    return result;
}

}  // namespace

// Measured on the benchmark machine (AMD EPYC, GCC 12 -O3) with the
// ToString10 and FromString10 rows of bench/bench_long.cpp, median CPU time
// of five repetitions. The text's plain conversion takes two chunks per
// sweep, and splitting only above 32 chunks (the split at 40) took 0.75 to
// 0.85 of the time of a split above 16 at 2,048 and 4,096 bits and no more
// at 16,384; above 64 it lost at 2,048 and 4,096. The value's split at 32
// held against 16 and 64 with the powers kept between calls (0.81 against
// 1.18 us at 2,048 bits, 2.0 against 2.1 and 2.3 us at 4,096).
const size_t WordsToChunksSplit = 40;
// Measured with the ToString10 rows, median CPU time of three repetitions,
// twice, a loaded machine: from 160 power words the kept reciprocal took
// 0.63 to 0.65 of the time of the recursive division at 2^20 bits, 0.75 to
// 0.95 at 262,144 and 0.93 at 65,536; from 512 it lost the 65,536 row's
// gain and part of the larger rows'.
const size_t RadixNewtonThreshold = 160;
const size_t ChunksToWordsSplit = 32;

std::vector<uint64_t> WordsToChunksPlain(const uint64_t* A, size_t N) {
    TWords words(A, A + N);
    size_t n = N;
    while (n > 1 && words[n - 1] == 0) --n;
    TWords chunks;
    chunks.reserve(n * 64 / 63 + 1);
    const TWordDivisor divisor(RadixChunkBase);
    // Two divisions by 10^19 in one sweep: the second takes each quotient
    // word as the first makes it, and the two remainder chains, each a
    // multiplication's latency per word, overlap. 10^19 has its top bit set,
    // so no shift. From three words on the value is above 10^38, so both
    // chunks lie below a non-zero rest.
    static_assert(RadixChunkBase >> 63 == 1);
    while (n >= 3) {
        uint64_t low = 0, high = 0;
        for (size_t i = n; i-- > 0;) {
            const uint64_t q = DivTwoByOne(low, words[i], divisor.Normalised, divisor.Inverse, low);
            words[i] = DivTwoByOne(high, q, divisor.Normalised, divisor.Inverse, high);
        }
        chunks.push_back(low);
        chunks.push_back(high);
        while (n > 1 && words[n - 1] == 0) --n;
    }
    while (n > 1 || words[0] >= RadixChunkBase) {
        chunks.push_back(DivRemWord(words.data(), words.data(), n, divisor));
        if (words[n - 1] == 0) --n;
    }
    chunks.push_back(words[0]);
    return chunks;
}

std::vector<uint64_t> ChunksToWordsPlain(const uint64_t* Chunks, size_t Count) {
    TWords words;
    words.reserve(Count + 1);
    for (size_t i = Count; i-- > 0;) {
        // words := words 10^19 + chunk; the sum fits one more word.
        words.push_back(MulWordRow(words.data(), words.data(), words.size(), RadixChunkBase));
        uint64_t carry = Chunks[i];
        for (size_t j = 0; carry != 0; ++j) {
            words[j] += carry;
            carry = words[j] < carry;
        }
        if (words.back() == 0) words.pop_back();
    }
    if (words.empty()) words.push_back(0);
    return words;
}

std::vector<uint64_t> WordsToChunks(const uint64_t* A, size_t N) {
    size_t n = N;
    while (n > 1 && A[n - 1] == 0) --n;
    // 64 n bits need at most 64 n / 63 + 1 chunks; the smallest count 2^(L+1)
    // above that holds the value.
    const size_t needed = n * 64 / 63 + 1;
    if (needed <= WordsToChunksSplit) return WordsToChunksPlain(A, n);
    size_t level = 0;
    while ((size_t{2} << level) < needed) ++level;
    TWords chunks(size_t{2} << level);
    SplitToChunks(A, n, level, chunks.data(), KeptPowers());
    Trim(chunks);
    return chunks;
}

std::vector<uint64_t> ChunksToWords(const uint64_t* Chunks, size_t Count) {
    if (Count <= ChunksToWordsSplit) return ChunksToWordsPlain(Chunks, Count);
    TWords words = SplitToWords(Chunks, Count, KeptPowers());
    Trim(words);
    return words;
}
