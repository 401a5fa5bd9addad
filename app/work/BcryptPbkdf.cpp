#include "BcryptPbkdf.h"

#include <openssl/sha.h>

#include <array>

#include "Blowfish.h"

namespace {

using TDigest = std::array<uint8_t, SHA512_DIGEST_LENGTH>;
using THash = std::array<uint8_t, 32>;

TDigest Sha512(const uint8_t* Data, size_t Size) {
    TDigest Digest;
    SHA512(Data, Size, Digest.data());
    return Digest;
}

// bcrypt_hash: a state expanded from the collapsed salt and passphrase, then
// 64 times with each alone, encrypts "OxychromaticBlowfishSwatDynamite" 64
// times; the words come out little-endian.
THash BcryptHash(const TDigest& Pass, const TDigest& Salt) {
    TBlowfish State;
    State.Expand(Salt.data(), Salt.size(), Pass.data(), Pass.size());
    for (int i = 0; i < 64; ++i) {
        State.Expand(Salt.data(), Salt.size());
        State.Expand(Pass.data(), Pass.size());
    }
    static const char Text[] = "OxychromaticBlowfishSwatDynamite";
    std::array<uint32_t, 8> Words;
    size_t At = 0;
    for (uint32_t& Word : Words) Word = StreamWord(reinterpret_cast<const uint8_t*>(Text), 32, At);
    for (int i = 0; i < 64; ++i)
        for (size_t w = 0; w < Words.size(); w += 2) State.Encrypt(Words[w], Words[w + 1]);
    THash Out;
    for (size_t w = 0; w < Words.size(); ++w)
        for (int b = 0; b < 4; ++b) Out[4 * w + b] = static_cast<uint8_t>(Words[w] >> (8 * b));
    return Out;
}

}  // namespace

QByteArray BcryptPbkdf(const QByteArray& Passphrase, const QByteArray& Salt, uint32_t Rounds,
                       int KeySize) {
    constexpr int HashSize = 32;
    if (Passphrase.isEmpty() || Salt.isEmpty() || Rounds < 1 || KeySize < 1 ||
        KeySize > HashSize * HashSize)
        return QByteArray();
    const int Stride = (KeySize + HashSize - 1) / HashSize;
    const int Amount = (KeySize + Stride - 1) / Stride;
    const TDigest Pass =
        Sha512(reinterpret_cast<const uint8_t*>(Passphrase.constData()), Passphrase.size());
    QByteArray Key(KeySize, '\0');
    for (uint32_t Count = 1; Count <= uint32_t(Stride); ++Count) {
        QByteArray CountSalt = Salt;
        for (int Shift : {24, 16, 8, 0}) CountSalt.append(static_cast<char>(Count >> Shift));
        THash Hash = BcryptHash(
            Pass,
            Sha512(reinterpret_cast<const uint8_t*>(CountSalt.constData()), CountSalt.size()));
        THash Out = Hash;
        for (uint32_t Round = 1; Round < Rounds; ++Round) {
            Hash = BcryptHash(Pass, Sha512(Hash.data(), Hash.size()));
            for (size_t j = 0; j < Out.size(); ++j) Out[j] ^= Hash[j];
        }
        // Byte i of this block goes to i * Stride + (Count - 1).
        for (int i = 0; i < Amount; ++i) {
            const int Dest = i * Stride + int(Count) - 1;
            if (Dest >= KeySize) break;
            Key[Dest] = static_cast<char>(Out[size_t(i)]);
        }
    }
    return Key;
}
