// A plain model of TLongInteger for differential tests: one bool per bit,
// least significant first, and every operation written step by step as
// the bit-serial algorithms of the value class describe it (normalisation
// points, sign rules, stored leading clear bits). Slow and obviously
// correct; the packed implementation must produce the same stored form.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Long.h"

struct TRefLong {
    bool Symb = true;
    std::vector<bool> Bits{false};

    bool operator==(const TRefLong&) const = default;
};

inline TRefLong ToRef(const TLongInteger& V) {
    TRefLong r;
    r.Symb = V.Symb();
    r.Bits.assign(static_cast<size_t>(V.Digit()), false);
    for (int32_t i = 0; i < V.Digit(); ++i) r.Bits[static_cast<size_t>(i)] = V.GetValue(i);
    return r;
}

inline TLongInteger FromRef(const TRefLong& R) { return TLongInteger::FromRawBits(R.Symb, R.Bits); }

namespace Ref {

inline void MakeZero(TRefLong& A) {
    A.Symb = true;
    A.Bits.assign(1, false);
}

inline void Normalize(TRefLong& A) {
    size_t i = A.Bits.size();
    while (i > 0) {
        if (A.Bits[i - 1]) {
            A.Bits.resize(i);
            return;
        }
        --i;
    }
    MakeZero(A);
}

inline bool Bit(const TRefLong& A, size_t I) { return I < A.Bits.size() && A.Bits[I]; }

inline bool MagnitudeEqual(TRefLong& A, TRefLong& B) {
    Normalize(A);
    Normalize(B);
    if (A.Bits.size() != B.Bits.size()) return false;
    for (size_t i = 0; i < A.Bits.size(); ++i)
        if (A.Bits[i] != B.Bits[i]) return false;
    return true;
}

inline bool MagnitudeGreater(TRefLong& A, TRefLong& B) {
    Normalize(A);
    Normalize(B);
    if (A.Bits.size() != B.Bits.size()) return A.Bits.size() > B.Bits.size();
    for (size_t i = A.Bits.size(); i-- > 0;) {
        if (A.Bits[i] && !B.Bits[i]) return true;
        if (!A.Bits[i] && B.Bits[i]) return false;
    }
    return false;
}

inline bool MagnitudeLess(TRefLong& A, TRefLong& B) {
    Normalize(A);
    Normalize(B);
    if (A.Bits.size() != B.Bits.size()) return A.Bits.size() < B.Bits.size();
    for (size_t i = A.Bits.size(); i-- > 0;) {
        if (!A.Bits[i] && B.Bits[i]) return true;
        if (A.Bits[i] && !B.Bits[i]) return false;
    }
    return false;
}

inline bool Equal(TRefLong& A, TRefLong& B) {
    if (A.Bits.size() != B.Bits.size()) return false;
    return MagnitudeEqual(A, B);
}

inline bool LessThan(TRefLong& A, TRefLong& B) {
    if (!A.Symb && B.Symb) return true;
    if (A.Symb && !B.Symb) return false;
    return A.Symb ? MagnitudeLess(A, B) : MagnitudeGreater(A, B);
}

inline bool GreaterThan(TRefLong& A, TRefLong& B) {
    if (A.Symb && !B.Symb) return true;
    if (!A.Symb && B.Symb) return false;
    return A.Symb ? MagnitudeGreater(A, B) : MagnitudeLess(A, B);
}

inline bool IsZero(TRefLong& A) {
    Normalize(A);
    return A.Symb && A.Bits.size() == 1 && !A.Bits[0];
}

inline void Negative(TRefLong& A) {
    A.Symb = !A.Symb;
    Normalize(A);
}

// Ripple-carry adder; B may be A (both bits are read before the write).
inline void AddMagnitude(TRefLong& A, const TRefLong& B) {
    size_t n = std::max(A.Bits.size(), B.Bits.size());
    A.Bits.resize(n + 1, false);
    bool carry = false;
    for (size_t i = 0; i < n; ++i) {
        bool a = A.Bits[i];
        bool b = Bit(B, i);
        A.Bits[i] = a ^ b ^ carry;
        carry = (a && b) || (carry && (a || b));
    }
    A.Bits[n] = carry;
    Normalize(A);
}

// Ripple-borrow subtractor, larger magnitude minus smaller.
inline void SubtractMagnitude(TRefLong& A, TRefLong& B, bool InvertSign) {
    bool receiverLarger = MagnitudeGreater(A, B);
    if (!receiverLarger && InvertSign) A.Symb = !A.Symb;
    size_t n = std::max(A.Bits.size(), B.Bits.size());
    A.Bits.resize(n, false);
    bool borrow = false;
    for (size_t i = 0; i < n; ++i) {
        bool m = receiverLarger ? A.Bits[i] : Bit(B, i);
        bool s = receiverLarger ? Bit(B, i) : A.Bits[i];
        A.Bits[i] = m ^ s ^ borrow;
        borrow = (borrow && s) || (!m && (s || borrow));
    }
    Normalize(A);
}

inline void Add(TRefLong& A, TRefLong& B) {
    Normalize(A);
    Normalize(B);
    if (IsZero(A)) {
        A = TRefLong(B);
        return;
    }
    if (IsZero(B)) return;
    if (A.Symb == B.Symb) {
        AddMagnitude(A, B);
    } else {
        SubtractMagnitude(A, B, true);
    }
}

inline void Subtract(TRefLong& A, TRefLong& B) {
    Normalize(A);
    Normalize(B);
    if (IsZero(A)) {
        bool symb = !B.Symb;
        A.Bits = std::vector<bool>(B.Bits);
        A.Symb = symb;
        Normalize(A);
        return;
    }
    if (IsZero(B)) return;
    if (A.Symb == B.Symb) {
        SubtractMagnitude(A, B, true);
    } else {
        AddMagnitude(A, B);
    }
}

inline void ShiftL(TRefLong& A, int32_t Shift) {
    if (Shift <= 0) return;
    A.Bits.insert(A.Bits.begin(), static_cast<size_t>(Shift), false);
    Normalize(A);
}

inline void ShiftR(TRefLong& A, int32_t Shift) {
    if (Shift <= 0) return;
    if (A.Bits.size() <= static_cast<size_t>(Shift)) {
        MakeZero(A);
    } else {
        A.Bits.erase(A.Bits.begin(), A.Bits.begin() + Shift);
    }
    Normalize(A);
}

inline void LogicalAnd(TRefLong& A, TRefLong& B) {
    Normalize(A);
    Normalize(B);
    size_t n = std::min(A.Bits.size(), B.Bits.size());
    for (size_t i = 0; i < n; ++i) A.Bits[i] = A.Bits[i] && B.Bits[i];
    for (size_t i = B.Bits.size(); i < A.Bits.size(); ++i) A.Bits[i] = false;
    Normalize(A);
}

inline void LogicalOrXor(TRefLong& A, TRefLong& B, bool Xor) {
    Normalize(A);
    Normalize(B);
    if (B.Bits.size() >= A.Bits.size()) A.Bits.resize(B.Bits.size(), false);
    size_t n = B.Bits.size();
    for (size_t i = 0; i < n; ++i) {
        bool b = B.Bits[i];
        A.Bits[i] = Xor ? (A.Bits[i] != b) : (A.Bits[i] || b);
    }
    Normalize(A);
}

inline void LogicalNot(TRefLong& A) {
    for (size_t i = 0; i < A.Bits.size(); ++i) A.Bits[i] = !A.Bits[i];
    Normalize(A);
}

inline std::string ToString16(const TRefLong& A) {
    if (A.Bits.empty()) return "0";
    size_t g = (A.Bits.size() - 1) / 4 + 1;
    std::string text;
    for (size_t d = 0; d < g; ++d) {
        int v = 0;
        for (size_t k = 0; k < 4; ++k)
            if (Bit(A, 4 * d + k)) v += 1 << k;
        text.insert(text.begin(), "0123456789ABCDEF"[v]);
    }
    if (!A.Symb) text.insert(text.begin(), '-');
    return text;
}

inline std::string ToString2(const TRefLong& A) {
    if (A.Bits.empty()) return "0";
    std::string text = A.Symb ? "" : "-";
    for (size_t i = A.Bits.size(); i-- > 0;) text += A.Bits[i] ? '1' : '0';
    return text;
}

inline std::vector<uint8_t> ToBytes(const TRefLong& A) {
    size_t n = A.Bits.empty() ? 1 : (A.Bits.size() - 1) / 8 + 1;
    std::vector<uint8_t> bytes(n, 0);
    for (size_t j = 0; j < n; ++j)
        for (size_t k = 0; k < 8; ++k)
            if (Bit(A, 8 * j + k)) bytes[j] = static_cast<uint8_t>(bytes[j] | (1 << k));
    return bytes;
}

// FromString16 (Hex) or FromString2, step by step.
inline TRefLong FromString(std::string Str, bool Hex) {
    TRefLong r;
    if (Str.empty()) return r;
    if (Hex)
        for (char& ch : Str)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    std::string text;
    for (char ch : Str)
        if (ch != ' ') text += ch;
    if (text.empty()) return r;
    bool symb = true;
    if (text[0] == '-') {
        symb = false;
        text.erase(0, 1);
    }
    size_t l = text.size();
    if (l == 0) return r;
    int width = Hex ? 4 : 1;
    for (char ch : text) {
        int v = Hex ? HexDigitValue(ch) : (ch == '0' ? 0 : ch == '1' ? 1 : 255);
        if (v == 255) return r;
    }
    r.Bits.assign(l * width, false);
    for (size_t k = 0; k < l; ++k) {
        int v = Hex ? HexDigitValue(text[l - 1 - k]) : text[l - 1 - k] - '0';
        for (int b = 0; b < width; ++b) r.Bits[k * width + b] = (v >> b) & 1;
    }
    r.Symb = symb;
    Normalize(r);
    return r;
}

inline TRefLong FromBytes(const std::vector<uint8_t>& B) {
    TRefLong r;
    r.Bits.assign(B.size() * 8, false);
    for (size_t j = 0; j < B.size(); ++j)
        for (size_t k = 0; k < 8; ++k) r.Bits[8 * j + k] = (B[j] >> k) & 1;
    Normalize(r);
    return r;
}

}  // namespace Ref
