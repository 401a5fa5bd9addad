// The polar-form transform product (TransformProduct.h), the reference that
// TLongInteger::Multiply is tested against: a radix-2 complex fast Fourier
// transform over base-256 digits whose points are kept in polar form
// (TComplexMA). Each butterfly goes to cartesian form (TComplexXY), adds and
// subtracts there, and returns to polar form.
#pragma once

#include <cstdint>
#include <vector>

// A complex number in polar form. The angle is never reduced to a fixed
// range, so products may carry angles beyond +-pi.
struct TComplexMA {
    double FM = 0.0;  // modulus
    double FA = 0.0;  // argument in radians

    static TComplexMA Create(double Modulus, double Argument) { return {Modulus, Argument}; }

    friend TComplexMA operator*(const TComplexMA& C1, const TComplexMA& C2) {
        return {C1.FM * C2.FM, C1.FA + C2.FA};
    }
    friend TComplexMA operator*(const TComplexMA& C1, double C2) { return {C1.FM * C2, C1.FA}; }
    friend TComplexMA operator/(const TComplexMA& C1, const TComplexMA& C2) {
        return {C1.FM / C2.FM, C1.FA - C2.FA};
    }
    friend TComplexMA operator/(const TComplexMA& C1, double C2) { return {C1.FM / C2, C1.FA}; }
    // Sum and difference through cartesian form.
    friend TComplexMA operator+(const TComplexMA& C1, const TComplexMA& C2);
    friend TComplexMA operator-(const TComplexMA& C1, const TComplexMA& C2);

    double Modulus() const { return FM; }
    double Argument() const { return FA; }
    double Real() const;
    double Imaginary() const;
    TComplexMA Conjugate() const { return {FM, -FA}; }
};

// A complex number in cartesian form, used inside a butterfly.
struct TComplexXY {
    double FX = 0.0;  // real part
    double FY = 0.0;  // imaginary part

    friend TComplexXY operator+(const TComplexXY& C1, const TComplexXY& C2) {
        return {C1.FX + C2.FX, C1.FY + C2.FY};
    }
    friend TComplexXY operator-(const TComplexXY& C1, const TComplexXY& C2) {
        return {C1.FX - C2.FX, C1.FY - C2.FY};
    }
    double Modulus() const;
    double Argument() const;
};

// Table := the 2^K indexes 0 .. 2^K - 1, each with its K low bits reversed.
// Returns false, doing nothing, when K is outside 0..31.
bool BitReverseTable(std::vector<int32_t>& Table, int32_t K);

// In-place decimation-in-time transform of Data[0..Count) with the factor
// e^(+i*pi*m/Half). Count must be a power of two with Table its bit-reversal
// table. Returns false, doing nothing, when Data or Table is empty, Count < 1,
// or Count does not fit the arrays (not a power of two, Data shorter than
// Count, Table not of Count entries).
bool FFT(std::vector<TComplexMA>& Data, const std::vector<int32_t>& Table, int32_t Count);

// The inverse of FFT (negative exponent), including the division by Count.
// Returns false, doing nothing, under the guards of FFT or when Data's length
// differs from Count.
bool InverseFFT(std::vector<TComplexMA>& Data, const std::vector<int32_t>& Table, int32_t Count);

// Data := the transform of the digits Bytes, zero-padded to Count points.
// Returns false, doing nothing, when Data (which the caller must already have
// sized) or Table is empty, Count < 1, Bytes has more than Count digits, or
// the transform refuses Count.
bool BytesToFFT(const std::vector<uint8_t>& Bytes, std::vector<TComplexMA>& Data,
                const std::vector<int32_t>& Table, int32_t Count);

// Bytes := the base-256 digits of the inverse transform of Data (consumed):
// real parts rounded to the nearest integer (halves to even), carried in 64
// bits. When MaxError is given it receives the largest distance of a real
// part from its rounded value; a coefficient that is negative or too large
// for exact carrying gives an infinite distance. Returns false, leaving Bytes
// unchanged, only when the inverse transform refuses its inputs.
bool FFTToBytes(std::vector<uint8_t>& Bytes, std::vector<TComplexMA>& Data,
                const std::vector<int32_t>& Table, int32_t Count, double* MaxError = nullptr);

// The transform size for a product with Positions digit positions: the
// smallest Count = 2^K not below Positions, and at least 2 (K >= 1).
void TransformSize(int64_t Positions, int32_t& K, int64_t& Count);

// A rounded coefficient farther than this from its real part means the
// transform has lost too much precision to be trusted.
inline constexpr double MaxRoundingError = 0.125;

// Product := the base-256 digits of A * B (both non-empty) by two forward
// transforms, the pointwise product and the inverse transform, with Count
// from TransformSize(len A + len B - 1). MaxError receives the largest
// rounding distance (see FFTToBytes). Returns false when the size is beyond
// 2^30 points.
bool FFTMultiplyBytes(const std::vector<uint8_t>& A, const std::vector<uint8_t>& B,
                      std::vector<uint8_t>& Product, double& MaxError);
