// The file tasks of an encryption or decryption request: a whole file, block
// by block, into a destination file.
//
// Encrypted file format, for a modulus of B bits: plain block size
// P = (B - 1) div 8, cipher block size C = (B + 7) div 8. The source bytes
// and one marker byte FF are cut into full blocks of P bytes and one last
// block of 1 to P bytes. Each block, read as a little-endian number m, gives
// c = m^E mod N; full blocks are written as the little-endian bytes of c
// padded with 00 to C bytes, the last block as its bytes unpadded. No header.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "Long.h"

// Captured on the UI thread when the request starts.
struct TFileRequest {
    QString SourcePath;
    QString DestinationPath;
    QString ErrorFileErrorText;
};

// Block sizes for a modulus of BitLength bits (Digit; 1 for zero).
int32_t PlainBlockSize(int32_t BitLength);
int32_t CipherBlockSize(int32_t BitLength);

// Encrypts Plain (the source bytes, without the marker) with ValueE modulo
// ValueN into the format above. Returns false when a block's result needs
// more than C bytes, or when P is 0 (a modulus below 256, with which the
// blocks would hold no bytes). ValueM is left holding the result of the
// block where the work ended. Arithmetic errors propagate.
bool EncryptBuffer(const std::vector<uint8_t>& Plain, TLongInteger& ValueM,
                   const TLongInteger& ValueE, const TLongInteger& ValueN,
                   std::vector<uint8_t>& Output);

// Decrypts Cipher (the format above) with ValueD modulo ValueN. Returns false
// when a block's result needs more than P bytes, which is what a wrong key
// or another modulus usually leads to. The last block's final byte, the
// marker, is dropped whatever its value.
bool DecryptBuffer(const std::vector<uint8_t>& Cipher, TLongInteger& ValueM,
                   const TLongInteger& ValueD, const TLongInteger& ValueN,
                   std::vector<uint8_t>& Output);

// The tasks. A missing source file (a folder is none) or an empty destination
// path does nothing. The whole source is read first and the destination is
// written only after every block is done, in one piece, by WriteWholeFile
// (an existing destination keeps its permissions): a task that ends early
// leaves an existing destination untouched, and the destination may be the
// source. A block that does not fit sets Message to ErrorFileErrorText and
// writes nothing. A source that cannot be read raises EFOpenError, a
// destination that cannot be written EFCreateError; arithmetic errors
// propagate.
void EncryptFileTask(const TFileRequest& Request, TLongInteger& ValueM, const TLongInteger& ValueE,
                     const TLongInteger& ValueN, QString& Message);
void DecryptFileTask(const TFileRequest& Request, TLongInteger& ValueM, const TLongInteger& ValueD,
                     const TLongInteger& ValueN, QString& Message);
