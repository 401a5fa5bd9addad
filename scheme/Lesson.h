// Why textbook RSA is not used bare, as three computations whose values a
// window can show side by side: it is deterministic, it is malleable, and
// its signatures multiply into forgeries. Each needs a key with E and D.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "Long.h"
#include "SchemeHash.h"
#include "SchemeKey.h"
#include "SchemeRandom.h"
#include "SchemeResult.h"

// Each lesson has a textbook half and a padded half. The padded half is
// missing when N is too short for the padding or the message too long for
// one block: PaddedRefusal then says why (KeyTooShort or MessageTooLong with
// its Limit); the textbook half is there whenever the lesson is.

// The same message encrypted twice, textbook (M^E mod N both times) and
// with OAEP (a fresh seed each time).
struct TDeterminismLesson {
    TLongInteger Message;  // M, the message's bytes as a big-endian number
    TLongInteger TextbookFirst, TextbookSecond;
    bool TextbookSame = false;  // true: the two textbook ciphers are one
    std::vector<uint8_t> OaepFirst, OaepSecond;
    bool OaepSame = false;  // false: the two OAEP ciphers differ
    TSchemeOutput PaddedRefusal;
};

// No lesson when the key lacks E or D (Refusal NoKey) or M is not below N
// (NotBelowN).
struct TDeterminismOutcome {
    std::optional<TDeterminismLesson> Lesson;
    TSchemeOutput Refusal;
};
TDeterminismOutcome ShowDeterminism(const TSchemeKey& Key, std::span<const uint8_t> Message,
                                    THashKind OaepHash = THashKind::Sha256,
                                    const TRandomBytes& Random = SystemRandomBytes);

// Textbook: C = M^E, C' = C * 2^E mod N decrypts to 2M mod N without D ever
// being used to make C'. OAEP: the same doubling of an OAEP cipher is
// refused when decrypted.
struct TMalleabilityLesson {
    TLongInteger Message, Cipher, Altered, Decrypted, Doubled;  // Doubled = 2M mod N
    bool TextbookDoubled = false;                               // Decrypted == Doubled
    std::vector<uint8_t> OaepCipher, OaepAltered;
    bool OaepRefused = false;  // DecryptOaep of OaepAltered failed
    TSchemeOutput PaddedRefusal;
};
struct TMalleabilityOutcome {
    std::optional<TMalleabilityLesson> Lesson;
    TSchemeOutput Refusal;
};
TMalleabilityOutcome ShowMalleability(const TSchemeKey& Key, std::span<const uint8_t> Message,
                                      THashKind OaepHash = THashKind::Sha256,
                                      const TRandomBytes& Random = SystemRandomBytes);

// Textbook: S = S1 * S2 mod N of the signatures of M1 and M2 verifies as the
// signature of M = M1 * M2 mod N, forged without D. PKCS#1 v1.5 and PSS: the
// product of the signatures of M1's and M2's bytes is refused as a signature
// of M's bytes, with the verdict that says why.
struct TForgeryLesson {
    TLongInteger Message1, Message2, Signature1, Signature2;
    TLongInteger Product, Forged;  // M1 * M2 mod N and S1 * S2 mod N
    bool TextbookAccepted = false;
    TVerifyVerdict Pkcs1Verdict = TVerifyVerdict::Valid;
    TVerifyVerdict PssVerdict = TVerifyVerdict::Valid;
    TSchemeOutput PaddedRefusal;  // for PKCS#1 v1.5 and PSS with Hash
};
struct TForgeryOutcome {
    std::optional<TForgeryLesson> Lesson;
    TSchemeOutput Refusal;
};
TForgeryOutcome ShowForgery(const TSchemeKey& Key, const TLongInteger& Message1,
                            const TLongInteger& Message2, THashKind Hash = THashKind::Sha256,
                            const TRandomBytes& Random = SystemRandomBytes);
