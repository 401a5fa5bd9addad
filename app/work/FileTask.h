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

#include "BlockPower.h"
#include "Long.h"

class TTaskControl;

// Captured on the UI thread when the request starts.
struct TFileRequest {
    QString SourcePath;
    QString DestinationPath;
    QString ErrorFileErrorText;
    // The reason given for a source that is no regular file.
    QString NotRegularText = QStringLiteral("Not a regular file");
    // Threads the blocks are spread over; 0 for every core of the machine.
    unsigned Threads = 0;
};

// What a file task that wrote its destination reports.
struct TFileTaskDone {
    bool Written = false;
    int64_t Bytes = 0;  // the destination's size
    // A task that ended at a block whose result did not fit: that block's
    // number in the file, from 0 (ValueM holds its result); else -1.
    int64_t MisfitBlock = -1;
};

// Block sizes for a modulus of BitLength bits (Digit; 1 for zero).
int32_t PlainBlockSize(int32_t BitLength);
int32_t CipherBlockSize(int32_t BitLength);

// The blocks of InBlock bytes read, transformed and written as one piece:
// about a mebibyte of input (SetPieceBytesForTesting changes that, 0
// restores it), at least a few blocks per thread.
size_t PieceBlockCount(size_t InBlock);
void SetPieceBytesForTesting(size_t Bytes);

// The threads a task uses for Requested (0: hardware_concurrency, at least 1).
unsigned FileTaskThreads(unsigned Requested);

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

// The tasks. A missing source path or a folder does nothing; any other
// source that is no regular file raises EFOpenError with NotRegularText. The
// source is read, transformed on Threads threads and written in pieces of
// about a mebibyte, into a temporary file beside the destination that
// replaces it only once every block is done (TAtomicFileWriter; an existing
// destination keeps its permissions): a task that ends early, by a failure
// or a cancel, leaves an existing destination untouched and no temporary
// file, and the destination may be the source. A block that does not fit
// sets Message to ErrorFileErrorText and writes nothing; the first such
// block in file order decides, whatever the threads. A source that cannot
// be read raises EFOpenError, a destination that cannot be written
// EFCreateError; arithmetic errors propagate. With a Control, its cancel
// request raises ETaskCancelled within a block per thread, and its count
// advances by the blocks done (its total set from the source's size).
TFileTaskDone EncryptFileTask(const TFileRequest& Request, TLongInteger& ValueM,
                              const TBlockPower& Power, QString& Message,
                              TTaskControl* Control = nullptr);
TFileTaskDone DecryptFileTask(const TFileRequest& Request, TLongInteger& ValueM,
                              const TBlockPower& Power, QString& Message,
                              TTaskControl* Control = nullptr);

// The same with the plain power of the key.
void EncryptFileTask(const TFileRequest& Request, TLongInteger& ValueM, const TLongInteger& ValueE,
                     const TLongInteger& ValueN, QString& Message);
void DecryptFileTask(const TFileRequest& Request, TLongInteger& ValueM, const TLongInteger& ValueD,
                     const TLongInteger& ValueN, QString& Message);
