#include "FFT.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr double Pi = 3.141592653589793;

bool IsPowerOfTwo(int32_t Count) { return Count > 0 && (Count & (Count - 1)) == 0; }

// The guards shared by both directions: besides the empty arrays and a count
// below one, a count the butterflies or the table would overrun is refused.
bool TransformFits(const std::vector<TComplexMA>& Data, const std::vector<int32_t>& Table,
                   int32_t Count) {
    if (Data.empty() || Table.empty() || Count < 1) return false;
    return IsPowerOfTwo(Count) && Data.size() >= static_cast<size_t>(Count) &&
           Table.size() == static_cast<size_t>(Count);
}

// Bit-reversal permutation followed by the butterflies; Sign is +1 for the
// forward transform and -1 for the inverse.
void Transform(std::vector<TComplexMA>& Data, const std::vector<int32_t>& Table, int32_t Count,
               int Sign) {
    for (int32_t i = 0; i < Count; ++i) {
        if (i < Table[i]) std::swap(Data[i], Data[Table[i]]);
    }
    for (int32_t half = 1; half < Count; half *= 2) {
        for (int32_t start = 0; start < Count; start += 2 * half) {
            for (int32_t j = start; j < start + half; ++j) {
                const double m =
                    Sign > 0 ? static_cast<double>(j - start) : static_cast<double>(start - j);
                const TComplexMA w = TComplexMA::Create(1.0, (m * Pi) / half);
                const TComplexXY u{Data[j].Real(), Data[j].Imaginary()};
                const TComplexMA t = w * Data[j + half];
                const TComplexXY v{t.Real(), t.Imaginary()};
                const TComplexXY s = u + v;
                const TComplexXY d = u - v;
                Data[j] = TComplexMA::Create(s.Modulus(), s.Argument());
                Data[j + half] = TComplexMA::Create(d.Modulus(), d.Argument());
            }
        }
    }
}

}  // namespace

TComplexMA operator+(const TComplexMA& C1, const TComplexMA& C2) {
    const TComplexXY s =
        TComplexXY{C1.Real(), C1.Imaginary()} + TComplexXY{C2.Real(), C2.Imaginary()};
    return {s.Modulus(), s.Argument()};
}

TComplexMA operator-(const TComplexMA& C1, const TComplexMA& C2) {
    const TComplexXY d =
        TComplexXY{C1.Real(), C1.Imaginary()} - TComplexXY{C2.Real(), C2.Imaginary()};
    return {d.Modulus(), d.Argument()};
}

double TComplexMA::Real() const { return FM * std::cos(FA); }

double TComplexMA::Imaginary() const { return FM * std::sin(FA); }

double TComplexXY::Modulus() const { return std::sqrt(FX * FX + FY * FY); }

double TComplexXY::Argument() const { return std::atan2(FY, FX); }

bool BitReverseTable(std::vector<int32_t>& Table, int32_t K) {
    if (K < 0 || K > 31) return false;
    const size_t n = size_t{1} << K;
    Table.assign(n, 0);
    if (K == 0) return true;  // one point: nothing to reverse
    for (size_t i = 1; i < n; ++i) {
        const uint32_t high = static_cast<uint32_t>(i & 1) << (K - 1);
        Table[i] = static_cast<int32_t>((static_cast<uint32_t>(Table[i / 2]) >> 1) | high);
    }
    return true;
}

bool FFT(std::vector<TComplexMA>& Data, const std::vector<int32_t>& Table, int32_t Count) {
    if (!TransformFits(Data, Table, Count)) return false;
    Transform(Data, Table, Count, +1);
    return true;
}

bool InverseFFT(std::vector<TComplexMA>& Data, const std::vector<int32_t>& Table, int32_t Count) {
    if (!TransformFits(Data, Table, Count) || Data.size() != static_cast<size_t>(Count)) {
        return false;
    }
    Transform(Data, Table, Count, -1);
    for (auto& point : Data) point = point / static_cast<double>(Count);
    return true;
}

bool BytesToFFT(const std::vector<uint8_t>& Bytes, std::vector<TComplexMA>& Data,
                const std::vector<int32_t>& Table, int32_t Count) {
    if (Data.empty() || Table.empty() || Count < 1) return false;
    if (Bytes.size() > static_cast<size_t>(Count)) return false;
    if (!IsPowerOfTwo(Count) || Table.size() != static_cast<size_t>(Count)) return false;
    Data.resize(static_cast<size_t>(Count));
    for (size_t i = 0; i < Bytes.size(); ++i) Data[i] = TComplexMA::Create(Bytes[i], 0.0);
    for (size_t i = Bytes.size(); i < Data.size(); ++i) Data[i] = TComplexMA::Create(0.0, 0.0);
    return FFT(Data, Table, Count);
}

bool FFTToBytes(std::vector<uint8_t>& Bytes, std::vector<TComplexMA>& Data,
                const std::vector<int32_t>& Table, int32_t Count, double* MaxError) {
    if (!InverseFFT(Data, Table, Count)) return false;
    // Coefficients are below 2^53 whenever the transform is exact at all, so
    // the 64-bit carry never overflows for a value that passes the check.
    constexpr double Limit = 9007199254740992.0;  // 2^53
    double maxError = 0.0;
    Bytes.assign(static_cast<size_t>(Count), 0);
    uint64_t carry = 0;
    for (int32_t i = 0; i < Count; ++i) {
        const double real = Data[i].Real();
        const double rounded = std::nearbyint(real);  // default mode: halves to even
        uint64_t v = 0;
        if (rounded >= 0.0 && rounded < Limit) {
            v = static_cast<uint64_t>(rounded);
            maxError = std::max(maxError, std::fabs(real - rounded));
        } else {
            maxError = std::numeric_limits<double>::infinity();
        }
        const uint64_t sum = v + carry;
        Bytes[i] = static_cast<uint8_t>(sum & 255);
        carry = sum >> 8;
    }
    while (carry > 0) {
        Bytes.push_back(static_cast<uint8_t>(carry & 255));
        carry >>= 8;
    }
    if (MaxError != nullptr) *MaxError = maxError;
    return true;
}

void TransformSize(int64_t Positions, int32_t& K, int64_t& Count) {
    K = 1;
    Count = 2;
    while (Count < Positions) {
        ++K;
        Count *= 2;
    }
}

bool FFTMultiplyBytes(const std::vector<uint8_t>& A, const std::vector<uint8_t>& B,
                      std::vector<uint8_t>& Product, double& MaxError) {
    int32_t k = 0;
    int64_t count = 0;
    TransformSize(static_cast<int64_t>(A.size() + B.size()) - 1, k, count);
    if (k > 30) return false;
    const int32_t n = static_cast<int32_t>(count);
    std::vector<TComplexMA> first(static_cast<size_t>(n));
    std::vector<TComplexMA> second(static_cast<size_t>(n));
    std::vector<int32_t> table;
    BitReverseTable(table, k);
    BytesToFFT(A, first, table, n);
    // Equal digits transform to equal points: a square needs one transform.
    if (&A == &B || A == B) {
        second = first;
    } else {
        BytesToFFT(B, second, table, n);
    }
    for (int32_t i = 0; i < n; ++i) first[i] = first[i] * second[i];
    return FFTToBytes(Product, first, table, n, &MaxError);
}
