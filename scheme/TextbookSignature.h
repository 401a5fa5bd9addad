// The textbook signature of a number: s = m^D mod N, checked by s^E mod N = m.
// No hash and no padding, so it is deterministic and malleable (Lesson.h).
#pragma once

#include <cstdint>
#include <span>

#include "SchemeKey.h"
#include "SchemeResult.h"

// The signature of Message read as a big-endian number, as a block of N's
// byte length. Faults: NoKey, NotBelowN (the number is not below N).
TSchemeOutput SignTextbook(const TSchemeKey& Key, std::span<const uint8_t> Message);

// Whether Signature^E mod N is Message's number. WrongDigest when it is
// another number; WrongLength and NotBelowN for the signature itself.
TVerifyVerdict VerifyTextbook(const TSchemeKey& Key, std::span<const uint8_t> Message,
                              std::span<const uint8_t> Signature);
