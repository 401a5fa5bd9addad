// Any bytes through the entry point that decodes a standard key (PEM, DER,
// JWK, OpenSSH), with a prompt that answers with the seeds' passphrase once.
#include "FuzzSupport.h"
#include "KeyFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size > MaxFuzzInput) return -1;
    const QByteArray Bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    int Asked = 0;
    const TPassphrasePrompt Ask = [&Asked]() -> std::optional<QByteArray> {
        if (++Asked > 1) return std::nullopt;
        return FuzzPassphrase();
    };
    const TStandardKey Key = DecodeStandardKey(Bytes, Ask);
    FuzzCheck(Asked <= 1, "the passphrase was asked for more than once");
    if (Key.Status == TStandardDecoding::Decoded) {
        // Numbers come out non-negative, and N round-trips through its bytes.
        FuzzCheck(Key.Numbers.N.Symb(), "negative N");
        FuzzCheck(FromBigEndianBytes(BigEndianBytes(Key.Numbers.N)).Equal(Key.Numbers.N),
                  "N does not round-trip through big-endian bytes");
        for (const auto* Part : {&Key.Numbers.E, &Key.Numbers.D, &Key.Numbers.P, &Key.Numbers.Q})
            FuzzCheck(!*Part || (*Part)->Symb(), "negative key part");
    }
    return 0;
}
