#include "SchemeFiles.h"

#include "WholeFile.h"

namespace {

std::span<const uint8_t> View(const QByteArray& Bytes) {
    return {reinterpret_cast<const uint8_t*>(Bytes.constData()), static_cast<size_t>(Bytes.size())};
}

QByteArrayView View(const std::vector<uint8_t>& Bytes) {
    return QByteArrayView(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
}

}  // namespace

TSchemeKey SchemeKeyOf(const TKeyNumbers& Numbers) {
    return TSchemeKey(Numbers.N, Numbers.E, Numbers.D, Numbers.P, Numbers.Q);
}

TSchemeOutput SignFile(const TSchemeKey& Key, const TSignatureChoice& Choice,
                       const QString& SourcePath, const QString& SignaturePath) {
    const QByteArray Source = ReadWholeFile(SourcePath);
    TSchemeOutput Out = SignMessage(Key, Choice, View(Source));
    if (Out.Ok()) WriteWholeFile(SignaturePath, View(Out.Bytes), ModeForReplacing(SignaturePath));
    return Out;
}

TVerifyVerdict VerifyFile(const TSchemeKey& Key, const TSignatureChoice& Choice,
                          const QString& SourcePath, const QString& SignaturePath) {
    const QByteArray Source = ReadWholeFile(SourcePath);
    const QByteArray Signature = ReadWholeFile(SignaturePath);
    return VerifyMessage(Key, Choice, View(Source), View(Signature));
}

TSchemeOutput PaddedFile(bool Encrypt, const TSchemeKey& Key, const TPaddingChoice& Choice,
                         const QString& SourcePath, const QString& DestinationPath) {
    const QByteArray Source = ReadWholeFile(SourcePath);
    TSchemeOutput Out = Encrypt ? EncryptPadded(Key, Choice, View(Source))
                                : DecryptPadded(Key, Choice, View(Source));
    if (Out.Ok())
        WriteWholeFile(DestinationPath, View(Out.Bytes),
                       Encrypt ? ModeForReplacing(DestinationPath) : mode_t{0600});
    return Out;
}
