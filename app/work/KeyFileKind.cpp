#include "KeyFileKind.h"

#include <QFile>

#include "KeyImport.h"

std::optional<TKeyFileKind> DetectKeyFileKind(const QString& Path) {
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly)) return std::nullopt;
    // The longest header with its mark and line break is 29 bytes; anything
    // past the first line is of no interest, however large the file.
    const QByteArray Start = File.read(256);
    const QStringList Lines = SplitKeyFileLines(Start);
    if (Lines.isEmpty()) return std::nullopt;
    for (TKeyFileKind Kind : {TKeyFileKind::Public, TKeyFileKind::Private, TKeyFileKind::Both})
        if (Lines[0] == KeyFileHeader(Kind)) return Kind;
    // A standard key: with D (or encrypted, which only private keys are) it
    // is both keys, without D a public key.
    bool Encrypted = false;
    const TPassphrasePrompt NoPassphrase = [&Encrypted]() -> std::optional<QByteArray> {
        Encrypted = true;
        return std::nullopt;
    };
    try {
        if (LoadKey(Path, TKeyFileKind::Both, NoPassphrase) || Encrypted) return TKeyFileKind::Both;
    } catch (const EKeyFileRefused& Refused) {
        if (Refused.Reason == TKeyRefusal::NoPrivateExponent) return TKeyFileKind::Public;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}
