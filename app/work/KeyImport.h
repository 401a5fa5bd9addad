// Reading a key for one of the three load requests, from the program's own
// key files or from a standard encoding (KeyFormats.h), and refusing, with
// the reason, whatever is no key, no number or no usable modulus.
#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

#include "KeyFiles.h"
#include "KeyFormats.h"

// The largest key file read: no key of any supported kind comes near it.
constexpr qint64 MaxKeyFileSize = 1 << 20;

enum class TKeyRefusal {
    NotRegularFile,     // a FIFO, a device, a socket
    TooLarge,           // more than MaxKeyFileSize bytes
    NotAKey,            // no key of any supported kind
    OtherKind,          // one of the program's key files, of another kind (Detail: its header)
    NotHexadecimal,     // a value line with a character that is no hexadecimal digit
    ModulusBelowTwo,    // N < 2
    NoPrivateExponent,  // a standard key without D for a private load
    NoPublicExponent,   // a standard key without E for a public load
    NotRsa,             // a key, but not RSA
    WrongPassphrase,    // an encrypted key that the passphrase did not open
    Damaged,            // a standard key that cannot be decoded
    OtherSshType,       // an OpenSSH key of another type (Detail: its name)
    OtherCipher,        // an OpenSSH key under a cipher or derivation not read (Detail: its name)
    CostTooHigh,        // a passphrase derivation beyond its bound (Detail: the count)
    ModulusTooLarge,    // a standard key with N above MaxStandardModulusBits bits
    ExponentTooLarge,   // a standard key with E or D not below N
};

// A refused key file. Line and Column (from 1) place the first bad
// character of a value line; Detail holds the other kind's header.
class EKeyFileRefused : public std::runtime_error {
public:
    EKeyFileRefused(TKeyRefusal Reason, QString Detail = QString(), int Line = 0, int Column = 0)
        : std::runtime_error("key file refused"),
          Reason(Reason),
          Detail(std::move(Detail)),
          Line(Line),
          Column(Column) {}
    TKeyRefusal Reason;
    QString Detail;
    int Line;
    int Column;
};

// The values a load request takes: N always; E for the public and both
// kinds; D for the private and both kinds; P and Q when a standard private
// key carries them, they multiply to N and the kind is private or both.
// PrimesDropped: the file carried primes that do not belong to N.
struct TLoadedKey : TKeyNumbers {
    bool PrimesDropped = false;
};

// The whole content of a key file: only a regular file of at most
// MaxKeyFileSize bytes is read. Throws EFOpenError as ReadWholeFile does (a
// missing file, a folder) and EKeyFileRefused.
QByteArray ReadKeyFileBytes(const QString& Path);

// Reads the key at Path for Kind. The program's own format, recognised by its
// header line, is read as KeyFiles.h says (EStringListError for a missing
// line, the empty file included); a header of another kind is refused.
// Anything else is tried as a standard key. Throws EFOpenError,
// EStringListError and EKeyFileRefused; gives no value when the user
// cancelled the passphrase prompt.
std::optional<TLoadedKey> LoadKey(const QString& Path, TKeyFileKind Kind,
                                  const TPassphrasePrompt& Ask);
