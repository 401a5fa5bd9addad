// OpenSSH's own key encodings: the public key line ("ssh-rsa AAAA... comment",
// RFC 4253, 6.6) and the "openssh-key-v1" private key that ssh-keygen writes
// (OpenSSH's PROTOCOL.key), plain or encrypted with bcrypt_pbkdf and AES.
#pragma once

#include <QByteArray>

#include "KeyFormats.h"

// A hostile file may ask for any number of bcrypt_pbkdf rounds (2^32 - 1
// would take years); ssh-keygen writes 16 unless told otherwise, advice goes
// up to about 100. 1024 rounds, 64 times the default, take about eight
// seconds of one core: the wait that a user who chose them accepts in ssh.
constexpr quint32 MaxBcryptRounds = 1024;

// An encrypted private key asks again after a wrong passphrase, this many
// times in all (as ssh does); a prompt that always gives the same answer
// cannot loop.
constexpr int MaxPassphraseTries = 3;

// Reads a public key line. "ssh-rsa" gives N and E; a line of another type
// ("ssh-ed25519", "ecdsa-sha2-nistp256") gives OtherSshType with the type.
TStandardKey DecodeOpenSshPublicLine(const QByteArray& Line);

// True when Bytes holds the armour of an OpenSSH private key.
bool IsOpenSshPrivateKey(const QByteArray& Bytes);

// Reads an OpenSSH private key: an RSA key gives N, E, D, P and Q; another
// type is refused with its name before any passphrase is asked. An encrypted
// key asks Ask for the passphrase until the check words match (at most
// MaxPassphraseTries times) and refuses a cipher it does not know and more
// than MaxBcryptRounds rounds before asking.
TStandardKey DecodeOpenSshPrivateKey(const QByteArray& Bytes, const TPassphrasePrompt& Ask);
