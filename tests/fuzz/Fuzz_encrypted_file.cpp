// Any bytes as an encrypted file, decrypted with the fixed key; and the same
// bytes as a plain file, encrypted and decrypted again, which must give
// them back.
#include "FileTask.h"
#include "FuzzSupport.h"

// Pieces of a few blocks instead of a mebibyte: a small input then spans
// several pieces, and no input pays for a mebibyte buffer.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetPieceBytesForTesting(256);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size > MaxFuzzInput) return -1;
    const std::vector<uint8_t> Bytes(Data, Data + Size);
    const int32_t Bits = FuzzN().Digit();
    const size_t PlainBlock = static_cast<size_t>(PlainBlockSize(Bits));
    const size_t CipherBlock = static_cast<size_t>(CipherBlockSize(Bits));

    TLongInteger ValueM;
    std::vector<uint8_t> Output;
    if (DecryptBuffer(Bytes, ValueM, FuzzD(), FuzzN(), Output)) {
        // Each cipher block gives at most a plain block, less the marker.
        const size_t Blocks = (Size + CipherBlock - 1) / CipherBlock;
        FuzzCheck(Output.size() + 1 <= std::max<size_t>(Blocks * PlainBlock, 1),
                  "more plain bytes than the cipher blocks hold");
    }

    std::vector<uint8_t> Cipher, Back;
    FuzzCheck(EncryptBuffer(Bytes, ValueM, FuzzE(), FuzzN(), Cipher), "encryption refused");
    FuzzCheck(DecryptBuffer(Cipher, ValueM, FuzzD(), FuzzN(), Back), "decryption refused");
    FuzzCheck(Back == Bytes, "decryption does not undo encryption");
    return 0;
}
