// bcrypt_pbkdf, the key derivation of OpenSSH's private key files (OpenBSD,
// Ted Unangst, 2013): PBKDF2 in shape, with SHA-512 to collapse the inputs
// and bcrypt's expensive Blowfish key schedule as the pseudo-random function.
#pragma once

#include <QByteArray>
#include <cstdint>

// Derives KeySize bytes (1 to 1024) from Passphrase and Salt with Rounds
// rounds (at least 1); the output bytes are spread over the blocks as the
// OpenBSD function does. An empty passphrase or salt gives an empty result,
// as the original refuses them.
QByteArray BcryptPbkdf(const QByteArray& Passphrase, const QByteArray& Salt, uint32_t Rounds,
                       int KeySize);
