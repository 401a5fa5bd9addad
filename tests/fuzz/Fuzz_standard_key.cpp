// Any bytes through the entry point that decodes a standard key (PEM, DER,
// JWK, OpenSSH), with a prompt that answers with the seeds' passphrase once
// and cancels after that.
#include "FuzzSupport.h"
#include "KeyFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size > MaxFuzzInput) return -1;
    const QByteArray Bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    // The passphrase once; any later question is cancelled, and after a
    // cancel nothing may be asked again.
    int Asked = 0;
    bool AskedAfterCancel = false;
    const TPassphrasePrompt Ask = [&]() -> std::optional<QByteArray> {
        AskedAfterCancel = AskedAfterCancel || Asked >= 2;
        if (++Asked > 1) return std::nullopt;
        return FuzzPassphrase();
    };
    const TStandardKey Key = DecodeStandardKey(Bytes, Ask);
    FuzzCheck(!AskedAfterCancel, "the passphrase was asked for again after a cancel");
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
