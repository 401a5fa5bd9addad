// The signature window's texts for what the schemes give back: a refusal
// (TSchemeFault) and a verification's verdict, in the installed language.
#pragma once

#include <QString>
#include <cstddef>

#include "SchemeResult.h"

// Why an operation gave no bytes. Private tells which exponent a missing
// key lacks (D for signing and decrypting, E for the others); Salt, that a
// PSS signature's salt is what does not fit.
QString SchemeFaultText(TSchemeFault Fault, size_t Limit, bool Private, bool Salt = false);

// The answer of a verification: valid, or invalid with the reason. For a
// signature of the wrong length, SignatureLength and KeyLength are given.
QString VerdictText(TVerifyVerdict Verdict, size_t SignatureLength, size_t KeyLength);
