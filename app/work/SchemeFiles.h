// The signature and padding workflows on files, for the window and the
// command line: read the source whole, run the scheme, write the result whole
// (WriteWholeFile) only when the scheme gave one.
#pragma once

#include <QString>

#include "KeyFormats.h"
#include "SchemeChoice.h"

// The schemes' key of a loaded key set: N with what it holds of E, D and
// the primes.
TSchemeKey SchemeKeyOf(const TKeyNumbers& Numbers);

// Signs the content of SourcePath into SignaturePath (a raw block of N's
// byte length). Nothing is written when the result is not Ok. Throws
// EFOpenError (the source) and EFCreateError (the signature).
TSchemeOutput SignFile(const TSchemeKey& Key, const TSignatureChoice& Choice,
                       const QString& SourcePath, const QString& SignaturePath);

// Whether the signature in SignaturePath signs the content of SourcePath.
// Throws EFOpenError for either file.
TVerifyVerdict VerifyFile(const TSchemeKey& Key, const TSignatureChoice& Choice,
                          const QString& SourcePath, const QString& SignaturePath);

// Encrypts (Encrypt) or decrypts the one block in SourcePath into
// DestinationPath under Choice; nothing is written unless the result is Ok.
// A decrypted file gets the owner-only mode 0600, a cipher the usual mode.
TSchemeOutput PaddedFile(bool Encrypt, const TSchemeKey& Key, const TPaddingChoice& Choice,
                         const QString& SourcePath, const QString& DestinationPath);
