// The words an encryption or decryption request adds to its messages: what
// a file request lacks before it can start, and below a fixed message what
// happened, from the working values the task left.
#pragma once

#include <QString>
#include <cstdint>

#include "Long.h"

// What keeps a file request from starting, one line per fault: no source
// chosen, a source that is no file or a folder, no destination chosen.
// Empty when the request can start.
QString MissingFileText(const QString& Source, const QString& Destination);

// Below the text "too big" message: no key yet (N is zero), a zero
// exponent (E when encrypting, D when decrypting), or the bit lengths of
// Value and N.
QString TooBigDetail(const TLongInteger& Value, const TLongInteger& N, const TLongInteger& Key,
                     bool Encrypt);

// Below the file-encoding error: a modulus too small for a block of one
// byte when encrypting, or the block (from 0) whose Result needs more
// bytes than the key allows, and for decryption the likely cause.
QString FileErrorDetail(const TLongInteger& Result, const TLongInteger& N, int64_t Block,
                        bool Encrypt);
