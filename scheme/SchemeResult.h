// What a scheme's operation gives back: bytes or the reason there are none,
// and a verification's verdict.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum class TSchemeFault {
    None,
    NoKey,            // the key lacks the exponent the operation needs
    VerifyOnlyHash,   // SHA-1 checks old signatures but makes no new one
    KeyTooShort,      // N is too short for the encoding; Limit = the least byte length of N
    MessageTooLong,   // Limit = the most bytes one block carries
    SaltTooLong,      // PSS: Limit = the longest salt N and the hash leave room for
    NotBelowN,        // a textbook value not below N
    DecryptionFailed  // one and the same answer for every way a cipher is wrong
};

struct TSchemeOutput {
    std::vector<uint8_t> Bytes;
    TSchemeFault Fault = TSchemeFault::None;
    size_t Limit = 0;
    bool Ok() const { return Fault == TSchemeFault::None; }
};

// A verification's verdict. The reasons are derived only after the whole
// comparison failed, to tell the user why; they never decide validity.
enum class TVerifyVerdict {
    Valid,
    NoKey,        // the key has no public exponent
    WrongLength,  // the signature is not N's byte length
    NotBelowN,    // the signature's number is not below N
    BadPadding,   // the decoded block is not of the scheme's form
    WrongHash,    // the block names another hash than the one asked for
    WrongDigest   // the block is well formed but for another message
};
