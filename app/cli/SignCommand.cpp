// sign: a file's signature with the private key, written as the raw
// big-endian block of N's byte length that openssl dgst -sign writes.
#include <QJsonObject>

#include "CliCommands.h"
#include "CliCommon.h"
#include "CliKeys.h"
#include "CliSchemes.h"
#include "SchemeFiles.h"

int RunSign(const QStringList& Arguments) {
    TCliParser Parser(QStringLiteral("sign"),
                      QStringLiteral("Signs the file --in with the private key and writes the "
                                     "signature to --out: a raw block of N's byte length, "
                                     "big-endian, as openssl dgst -sign writes it (check it with "
                                     "openssl dgst -verify). The signature file is replaced only "
                                     "once it is complete."));
    Parser.Add(QCommandLineOption(QStringLiteral("key"),
                                  QStringLiteral("The private key (or both keys): any key file "
                                                 "the window loads."),
                                  QStringLiteral("KEYFILE")));
    Parser.Add(QCommandLineOption(QStringLiteral("in"), QStringLiteral("The file to sign."),
                                  QStringLiteral("FILE")));
    Parser.Add(QCommandLineOption(QStringLiteral("out"),
                                  QStringLiteral("The signature file to write."),
                                  QStringLiteral("SIG")));
    AddSignatureOptions(Parser, false);
    AddPassphraseFileOption(Parser);
    if (!Parser.Parse(Arguments)) return ExitSucceeded;
    const QString KeyPath = Parser.Required(QStringLiteral("key"));
    const QString In = Parser.Required(QStringLiteral("in"));
    const QString Out = Parser.Required(QStringLiteral("out"));
    const TSignatureChoice Choice = ReadSignatureChoice(Parser, false);

    const TCliKey Key =
        LoadCliKey(KeyPath, TKeyNeed::Private, Parser.Value(QStringLiteral("passphrase-file")));
    const TSchemeOutput Signed = SignFile(SchemeKeyOf(Key.Numbers), Choice, In, Out);
    if (!Signed.Ok()) ThrowSchemeFault(KeyPath, Signed, false);

    const QString Scheme = QString::fromLatin1(SignatureSchemeName(Choice.Scheme).data());
    const bool Textbook = Choice.Scheme == TSignatureScheme::Textbook;
    const QString Hash = QString::fromLatin1(HashName(Choice.Hash).data());
    if (Parser.Json()) {
        QJsonObject Json;
        Json.insert(QStringLiteral("scheme"), Scheme);
        if (!Textbook) Json.insert(QStringLiteral("hash"), Hash);
        if (Choice.Scheme == TSignatureScheme::Pss)
            Json.insert(QStringLiteral("salt_length"),
                        static_cast<qint64>(Choice.SaltLength.value_or(HashLength(Choice.Hash))));
        Json.insert(QStringLiteral("bytes"), static_cast<qint64>(Signed.Bytes.size()));
        PrintJson(Json);
    } else {
        PrintText(QStringLiteral("Signed %1 (%2%3): %4 bytes written to %5\n")
                      .arg(In, Scheme, Textbook ? QString() : QLatin1Char('/') + Hash)
                      .arg(Signed.Bytes.size())
                      .arg(Out));
    }
    return ExitSucceeded;
}
