// Saving a key in a standard encoding, chosen by the file name: the
// program's own text format stays the default for every other name.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>

#include "KeyFiles.h"
#include "KeyFormats.h"

enum class TKeyFileFormat { Text, Pem, Der, Jwk };

// By the name's ending, in any letter case: ".pem" PEM, ".der" DER, ".jwk"
// and ".json" JWK; every other name the program's text format.
TKeyFileFormat KeyFileFormatOf(const QString& Path);

enum class TKeySaveRefusal {
    ModulusBelowTwo,    // N < 2
    NoPublicExponent,   // E is zero and cannot be found from D and the primes
    NoPrivateExponent,  // D is zero
    PrimesUnknown,      // a private key needs P and Q: not shown for N, E unknown or not matching
};

class EKeySaveRefused : public std::runtime_error {
public:
    explicit EKeySaveRefused(TKeySaveRefusal Reason)
        : std::runtime_error("key save refused"), Reason(Reason) {}
    TKeySaveRefusal Reason;
};

// The key set as the window holds it: P1 and P2 only when shown.
struct TKeySetValues {
    TLongInteger N, E, D;
    std::optional<TLongInteger> P1, P2;
};

// The bytes of a standard key file of Kind: the public kind as an X.509
// public key (or a public JWK); the private and both kinds as a PKCS#1
// private key with all eight numbers (or a private JWK). The primes are the
// shown ones when they multiply to N, else recovered from N, E and D; a
// zero E is found as D^-1 mod lambda(N) from known primes. Throws
// EKeySaveRefused.
QByteArray StandardKeyFileBytes(TStandardFormat Format, TKeyFileKind Kind,
                                const TKeySetValues& Values);
