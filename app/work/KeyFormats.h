// Standard RSA key encodings in and out: PEM and DER (PKCS#1 RSAPrivateKey
// and RSAPublicKey, PKCS#8 PrivateKeyInfo and EncryptedPrivateKeyInfo, X.509
// SubjectPublicKeyInfo) through OpenSSL's libcrypto, OpenSSH "ssh-rsa"
// public keys and JSON Web Keys (RFC 7517/7518). Only the encodings come
// from libcrypto; every number written is one the caller computed.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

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
    NotStandard,      // no PEM, DER, OpenSSH or JWK key at all
    Decoded,          // Numbers holds the key
    Cancelled,        // the user gave no passphrase
    WrongPassphrase,  // an encrypted key that the passphrase did not open
    Damaged,          // looks like a key of a standard kind but cannot be read
    NotRsa,           // a key, but not an RSA key
};

struct TStandardKey {
    TStandardDecoding Status = TStandardDecoding::NotStandard;
    TKeyNumbers Numbers;
};

// Asked once, only for an encrypted key: the passphrase, or nothing when the
// user cancels.
using TPassphrasePrompt = std::function<std::optional<QByteArray>()>;

// Recognises the key in Bytes by its content (PEM armour, a DER SEQUENCE,
// "ssh-rsa ", a JSON object) and reads its numbers.
TStandardKey DecodeStandardKey(const QByteArray& Bytes, const TPassphrasePrompt& Ask);

enum class TStandardFormat { Pem, Der, Jwk };

// A public key: X.509 SubjectPublicKeyInfo (PEM "PUBLIC KEY" or DER), or a
// JWK with "kty", "n" and "e".
QByteArray EncodePublicKey(TStandardFormat Format, const TLongInteger& N, const TLongInteger& E);
// A private key: PKCS#1 RSAPrivateKey (PEM "RSA PRIVATE KEY" or DER) with
// all eight numbers, or a JWK with n, e, d, p, q, dp, dq and qi.
QByteArray EncodePrivateKey(TStandardFormat Format, const TPrivateKeyNumbers& Key);

// Big-endian unsigned bytes without leading zeros (zero gives one 00 byte),
// and back; the byte order of DER integers, JWK and OpenSSH.
QByteArray BigEndianBytes(const TLongInteger& Value);
TLongInteger FromBigEndianBytes(const QByteArray& Bytes);
