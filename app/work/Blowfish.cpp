#include "Blowfish.h"

#include <algorithm>

TBlowfish::TBlowfish() {
    std::copy_n(BlowfishPiWords.begin(), P.size(), P.begin());
    for (size_t Box = 0; Box < S.size(); ++Box)
        std::copy_n(BlowfishPiWords.begin() + P.size() + Box * 256, 256, S[Box].begin());
}

uint32_t StreamWord(const uint8_t* Data, size_t Size, size_t& At) {
    uint32_t Word = 0;
    for (int i = 0; i < 4; ++i) {
        if (At >= Size) At = 0;
        Word = (Word << 8) | Data[At++];
    }
    return Word;
}

uint32_t TBlowfish::F(uint32_t X) const {
    return ((S[0][X >> 24] + S[1][(X >> 16) & 0xFF]) ^ S[2][(X >> 8) & 0xFF]) + S[3][X & 0xFF];
}

void TBlowfish::Encrypt(uint32_t& Left, uint32_t& Right) const {
    uint32_t L = Left, R = Right;
    for (size_t Round = 0; Round < 16; Round += 2) {
        L ^= P[Round];
        R ^= F(L);
        R ^= P[Round + 1];
        L ^= F(R);
    }
    Left = R ^ P[17];
    Right = L ^ P[16];
}

void TBlowfish::Expand(const uint8_t* Salt, size_t SaltSize, const uint8_t* Key, size_t KeySize) {
    size_t At = 0;
    for (uint32_t& Word : P) Word ^= StreamWord(Key, KeySize, At);
    At = 0;
    uint32_t L = 0, R = 0;
    auto Next = [&](uint32_t& A, uint32_t& B) {
        if (Salt) {
            L ^= StreamWord(Salt, SaltSize, At);
            R ^= StreamWord(Salt, SaltSize, At);
        }
        Encrypt(L, R);
        A = L;
        B = R;
    };
    for (size_t i = 0; i < P.size(); i += 2) Next(P[i], P[i + 1]);
    for (auto& Box : S)
        for (size_t i = 0; i < Box.size(); i += 2) Next(Box[i], Box[i + 1]);
}

void TBlowfish::Expand(const uint8_t* Key, size_t KeySize) { Expand(nullptr, 0, Key, KeySize); }
