// One entry for each of the two front ends: a signature scheme or a padding
// chosen by value, run on a whole message.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "SchemeHash.h"
#include "SchemeKey.h"
#include "SchemeRandom.h"
#include "SchemeResult.h"

enum class TSignatureScheme { Pkcs1, Pss, Textbook };

struct TSignatureChoice {
    TSignatureScheme Scheme = TSignatureScheme::Pkcs1;
    THashKind Hash = THashKind::Sha256;
    // PSS: the salt's length; when signing, not given means the hash's
    // length; when verifying, any length.
    std::optional<size_t> SaltLength;
};

// The names "pkcs1", "pss", "textbook" and back.
std::string_view SignatureSchemeName(TSignatureScheme Scheme);
std::optional<TSignatureScheme> SignatureSchemeNamed(std::string_view Name);

// The signature of Message: its digest signed by PKCS#1 v1.5 or PSS, or for
// the textbook scheme Message itself read as a big-endian number.
TSchemeOutput SignMessage(const TSchemeKey& Key, const TSignatureChoice& Choice,
                          std::span<const uint8_t> Message,
                          const TRandomBytes& Random = SystemRandomBytes);

// Whether Signature signs Message under Choice.
TVerifyVerdict VerifyMessage(const TSchemeKey& Key, const TSignatureChoice& Choice,
                             std::span<const uint8_t> Message, std::span<const uint8_t> Signature);

enum class TPadding { None, Oaep, Pkcs1 };

struct TPaddingChoice {
    TPadding Padding = TPadding::Oaep;
    THashKind Hash = THashKind::Sha1;  // OAEP's hash and MGF1's, SHA-1 or SHA-256
    std::vector<uint8_t> Label;        // OAEP's label
};

// The names "none", "oaep", "pkcs1" and back.
std::string_view PaddingName(TPadding Padding);
std::optional<TPadding> PaddingNamed(std::string_view Name);

// The most message bytes one block carries under Choice (None: k - 1, so
// that every message is below N), or no value when N is too short.
std::optional<size_t> PaddedMessageLimit(const TSchemeKey& Key, const TPaddingChoice& Choice);

// One block encrypted or decrypted under Choice. None is the bare power on
// a block of N's byte length (a message up to PaddedMessageLimit bytes read
// as a big-endian number; decryption gives the number's k bytes without the
// leading zeros); it refuses a cipher not below N with DecryptionFailed.
TSchemeOutput EncryptPadded(const TSchemeKey& Key, const TPaddingChoice& Choice,
                            std::span<const uint8_t> Message,
                            const TRandomBytes& Random = SystemRandomBytes);
TSchemeOutput DecryptPadded(const TSchemeKey& Key, const TPaddingChoice& Choice,
                            std::span<const uint8_t> Cipher);
