// Standard RSA key encodings in and out: PEM and DER (PKCS#1 RSAPrivateKey
// and RSAPublicKey, PKCS#8 PrivateKeyInfo and EncryptedPrivateKeyInfo, X.509
// SubjectPublicKeyInfo) through OpenSSL's libcrypto, OpenSSH "ssh-rsa"
// public keys and "openssh-key-v1" private keys (OpenSshKey.h) and JSON Web
// Keys (RFC 7517/7518). Only the encodings come from libcrypto; every number
// written is one the caller computed.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "BigEndian.h"
#include "Long.h"

// The numbers of an RSA key; a part the encoding does not carry is empty.
struct TKeyNumbers {
    TLongInteger N;
    std::optional<TLongInteger> E, D, P, Q;
};

// All eight numbers of a PKCS#1 private key: P and Q the primes, DP = D mod
// (P - 1), DQ = D mod (Q - 1), QInv = Q^-1 mod P.
struct TPrivateKeyNumbers {
    TLongInteger N, E, D, P, Q, DP, DQ, QInv;
};

enum class TStandardDecoding {
    NotStandard,       // no PEM, DER, OpenSSH or JWK key at all
    Decoded,           // Numbers holds the key
    Cancelled,         // the user gave no passphrase
    WrongPassphrase,   // an encrypted key that the passphrase did not open
    Damaged,           // looks like a key of a standard kind but cannot be read
    NotRsa,            // a key, but not an RSA key
    OtherSshType,      // an OpenSSH key of another type (Detail: its name, "ssh-ed25519")
    OtherCipher,       // an OpenSSH key encrypted with a cipher not read here (Detail: its name)
    CostTooHigh,       // a key derivation asks for more rounds than MaxBcryptRounds or
                       // MaxPbkdf2Iterations (Detail: the count asked for)
    ModulusTooLarge,   // N has more than MaxStandardModulusBits bits
    ExponentTooLarge,  // E or D is not below N
};

// OpenSSL's own limit on an RSA modulus (OPENSSL_RSA_MAX_MODULUS_BITS): a
// standard key above it is no key any peer uses, and the work on it would
// have no bound worth waiting for.
constexpr int MaxStandardModulusBits = 16384;

// The most PBKDF2 iterations an encrypted PKCS#8 key may ask for: OpenSSL
// writes 2048, the strongest common advice is 600,000 (1,300,000 for SHA-1);
// ten million still opens in a few seconds, 2^31 - 1 would take minutes.
constexpr quint64 MaxPbkdf2Iterations = 10'000'000;

struct TStandardKey {
    TStandardDecoding Status = TStandardDecoding::NotStandard;
    TKeyNumbers Numbers;
    QString Detail;
    // The key carried primes whose product is not N: they are left out of
    // Numbers, N, E and D stand.
    bool PrimesDropped = false;
};

// Asked for an encrypted key: the passphrase, or nothing when the user
// cancels. PEM and DER keys ask once; an OpenSSH key asks again after a
// wrong passphrase, at most MaxPassphraseTries times.
using TPassphrasePrompt = std::function<std::optional<QByteArray>()>;

// Recognises the key in Bytes by its content (PEM armour, an OpenSSH private
// key, a DER SEQUENCE, "ssh-rsa ", a JSON object) and reads its numbers. A
// key above MaxStandardModulusBits, or with E or D not below N, is refused;
// primes that do not multiply to N are dropped (PrimesDropped).
TStandardKey DecodeStandardKey(const QByteArray& Bytes, const TPassphrasePrompt& Ask);

enum class TStandardFormat { Pem, Der, Jwk };

// A public key: X.509 SubjectPublicKeyInfo (PEM "PUBLIC KEY" or DER), or a
// JWK with "kty", "n" and "e".
QByteArray EncodePublicKey(TStandardFormat Format, const TLongInteger& N, const TLongInteger& E);
// A private key: PKCS#1 RSAPrivateKey (PEM "RSA PRIVATE KEY" or DER) with
// all eight numbers, or a JWK with n, e, d, p, q, dp, dq and qi.
QByteArray EncodePrivateKey(TStandardFormat Format, const TPrivateKeyNumbers& Key);
