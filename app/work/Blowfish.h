// Blowfish (Schneier, 1993) with the expensive key schedule of bcrypt
// (Provos and Mazieres, "A Future-Adaptable Password Scheme", 1999), as the
// OpenBSD bcrypt_pbkdf uses it. Only what bcrypt_pbkdf needs: encryption of
// 64-bit blocks and the two key expansions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The digits of pi that start every key schedule (BlowfishPi.cpp).
extern const std::array<uint32_t, 18 + 4 * 256> BlowfishPiWords;

class TBlowfish {
public:
    // The start state: P and S from the digits of pi.
    TBlowfish();

    // Encrypts the block (Left, Right) in place: 16 Feistel rounds.
    void Encrypt(uint32_t& Left, uint32_t& Right) const;

    // bcrypt's ExpandKey(state, salt, key): XORs P with the key bytes taken
    // cyclically, then replaces P and every S-box by the chained encryption
    // of a block that is XORed with the salt bytes, taken cyclically, before
    // each step. Salt and Key must not be empty.
    void Expand(const uint8_t* Salt, size_t SaltSize, const uint8_t* Key, size_t KeySize);
    // The same without a salt: the key schedule of plain Blowfish.
    void Expand(const uint8_t* Key, size_t KeySize);

private:
    uint32_t F(uint32_t X) const;
    std::array<uint32_t, 18> P;
    std::array<std::array<uint32_t, 256>, 4> S;
};

// Four bytes of Data from At as a big-endian word, wrapping to the start of
// Data at its end; At moves on. The byte order of every Blowfish key stream.
uint32_t StreamWord(const uint8_t* Data, size_t Size, size_t& At);
