#include "CliSchemes.h"

#include "SchemeTexts.h"

namespace {

void Option(TCliParser& Parser, const char* Name, const char* Value, const QString& Help) {
    Parser.Add(QCommandLineOption(QLatin1String(Name), Help, QLatin1String(Value)));
}

}  // namespace

void AddSignatureOptions(TCliParser& Parser, bool Verify) {
    Option(Parser, "scheme", "pkcs1|pss|textbook",
           QStringLiteral("The signature scheme: RSASSA-PKCS1-v1_5 (the default), RSASSA-PSS, "
                          "or the textbook s = m^D mod N of the file's bytes read as one "
                          "big-endian number below N."));
    Option(Parser, "hash", Verify ? "sha256|sha384|sha512|sha1" : "sha256|sha384|sha512",
           Verify ? QStringLiteral("The hash (default sha256); sha1 for old signatures.")
                  : QStringLiteral("The hash (default sha256)."));
    Option(Parser, "salt-length", Verify ? "N|auto" : "N",
           Verify ? QStringLiteral("PSS: the salt's length in bytes, or auto (the default) for "
                                   "any length.")
                  : QStringLiteral("PSS: the salt's length in bytes (default: the hash's "
                                   "length)."));
}

TSignatureChoice ReadSignatureChoice(const TCliParser& Parser, bool Verify) {
    TSignatureChoice Choice;
    if (Parser.IsSet(QStringLiteral("scheme"))) {
        const QString Name = Parser.Value(QStringLiteral("scheme"));
        const auto Scheme = SignatureSchemeNamed(Name.toStdString());
        if (!Scheme)
            throw ECliUsage(
                QStringLiteral("Unknown scheme '%1' (pkcs1, pss or textbook).").arg(Name));
        Choice.Scheme = *Scheme;
    }
    if (Parser.IsSet(QStringLiteral("hash"))) {
        if (Choice.Scheme == TSignatureScheme::Textbook)
            throw ECliUsage(QStringLiteral("--hash does not go with the textbook scheme."));
        const QString Name = Parser.Value(QStringLiteral("hash"));
        const auto Hash = HashKindNamed(Name.toStdString());
        if (!Hash || (*Hash == THashKind::Sha1 && !Verify))
            throw ECliUsage(Verify ? QStringLiteral("Unknown hash '%1' (sha256, sha384, sha512 "
                                                    "or sha1).")
                                         .arg(Name)
                                   : QStringLiteral("Unknown hash '%1' for signing (sha256, "
                                                    "sha384 or sha512).")
                                         .arg(Name));
        Choice.Hash = *Hash;
    }
    if (Parser.IsSet(QStringLiteral("salt-length"))) {
        if (Choice.Scheme != TSignatureScheme::Pss)
            throw ECliUsage(QStringLiteral("--salt-length goes with --scheme pss."));
        const QString Text = Parser.Value(QStringLiteral("salt-length"));
        bool Number = false;
        const uint Length = Text.toUInt(&Number);
        if (Verify && Text == QLatin1String("auto")) return Choice;
        // Digits only: toUInt takes a sign and spaces.
        for (QChar Ch : Text)
            if (!Ch.isDigit()) Number = false;
        if (!Number || Length > 65536)
            throw ECliUsage(QStringLiteral("--salt-length '%1' is no length in bytes%2.")
                                .arg(Text, Verify ? QStringLiteral(" (or auto)") : QString()));
        Choice.SaltLength = Length;
    }
    return Choice;
}

void AddPaddingOptions(TCliParser& Parser) {
    Option(Parser, "padding", "oaep|pkcs1|none",
           QStringLiteral("none (the default): the window's block format. oaep or pkcs1: one "
                          "message that fits one block (--in, --out), RSAES-OAEP or "
                          "RSAES-PKCS1-v1_5 as openssl pkeyutl pads it."));
    Option(Parser, "hash", "sha1|sha256",
           QStringLiteral("OAEP: the hash of OAEP and MGF1 (default sha1, as openssl's)."));
    Option(Parser, "label", "HEX",
           QStringLiteral("OAEP: the label, in hexadecimal (default none)."));
}

TPaddingChoice ReadPaddingChoice(const TCliParser& Parser) {
    TPaddingChoice Choice;
    Choice.Padding = TPadding::None;
    if (Parser.IsSet(QStringLiteral("padding"))) {
        const QString Name = Parser.Value(QStringLiteral("padding"));
        const auto Padding = PaddingNamed(Name.toStdString());
        if (!Padding)
            throw ECliUsage(
                QStringLiteral("Unknown padding '%1' (oaep, pkcs1 or none).").arg(Name));
        Choice.Padding = *Padding;
    }
    const bool Oaep = Choice.Padding == TPadding::Oaep;
    if (!Oaep && (Parser.IsSet(QStringLiteral("hash")) || Parser.IsSet(QStringLiteral("label"))))
        throw ECliUsage(QStringLiteral("--hash and --label go with --padding oaep."));
    if (Parser.IsSet(QStringLiteral("hash"))) {
        const QString Name = Parser.Value(QStringLiteral("hash"));
        const auto Hash = HashKindNamed(Name.toStdString());
        if (Hash != THashKind::Sha1 && Hash != THashKind::Sha256)
            throw ECliUsage(
                QStringLiteral("Unknown hash '%1' for OAEP (sha1 or sha256).").arg(Name));
        Choice.Hash = *Hash;
    }
    if (Parser.IsSet(QStringLiteral("label"))) {
        const QString Text = Parser.Value(QStringLiteral("label"));
        bool Hex = Text.size() % 2 == 0;
        for (QChar Ch : Text)
            if (!Ch.isDigit() && !QStringLiteral("abcdefABCDEF").contains(Ch)) Hex = false;
        if (!Hex)
            throw ECliUsage(
                QStringLiteral("--label '%1' is no even count of hexadecimal digits.").arg(Text));
        const QByteArray Bytes = QByteArray::fromHex(Text.toLatin1());
        Choice.Label.assign(Bytes.begin(), Bytes.end());
    }
    return Choice;
}

void ThrowSchemeFault(const QString& Path, const TSchemeOutput& Out, bool NeedsPublic) {
    throw ECliFailure(
        QStringLiteral("%1: %2").arg(Path, SchemeFaultTextOf(CliText, Out, NeedsPublic)));
}
