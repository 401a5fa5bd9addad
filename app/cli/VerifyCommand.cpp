// verify: whether a signature file signs a file under the public key. Exit
// status 0 for a valid signature, 1 for an invalid one with its reason.
#include <QJsonObject>

#include "CliCommands.h"
#include "CliCommon.h"
#include "CliKeys.h"
#include "CliSchemes.h"
#include "SchemeFiles.h"
#include "SchemeTexts.h"

int RunVerify(const QStringList& Arguments) {
    TCliParser Parser(QStringLiteral("verify"),
                      QStringLiteral("Checks that --signature (a raw block of N's byte length, "
                                     "as openssl dgst -sign writes it) signs the file --in under "
                                     "the public key. Exit status 0: valid; 1: invalid, with the "
                                     "reason on standard error (wrong length, not below N, bad "
                                     "padding, wrong hash, wrong digest)."));
    Parser.Add(QCommandLineOption(QStringLiteral("key"),
                                  QStringLiteral("The public key (or both keys): any key file "
                                                 "the window loads."),
                                  QStringLiteral("KEYFILE")));
    Parser.Add(QCommandLineOption(QStringLiteral("in"), QStringLiteral("The signed file."),
                                  QStringLiteral("FILE")));
    Parser.Add(QCommandLineOption(QStringLiteral("signature"),
                                  QStringLiteral("The signature file."), QStringLiteral("SIG")));
    AddSignatureOptions(Parser, true);
    AddPassphraseFileOption(Parser);
    if (!Parser.Parse(Arguments)) return ExitSucceeded;
    const QString KeyPath = Parser.Required(QStringLiteral("key"));
    const QString In = Parser.Required(QStringLiteral("in"));
    const QString SignaturePath = Parser.Required(QStringLiteral("signature"));
    const TSignatureChoice Choice = ReadSignatureChoice(Parser, true);

    const TCliKey Key =
        LoadCliKey(KeyPath, TKeyNeed::Public, Parser.Value(QStringLiteral("passphrase-file")));
    const TVerifyVerdict Verdict = VerifyFile(SchemeKeyOf(Key.Numbers), Choice, In, SignaturePath);
    const bool Valid = Verdict == TVerifyVerdict::Valid;
    const QString Text = VerdictTextOf(CliText, Verdict);
    if (Parser.Json()) {
        QJsonObject Json;
        Json.insert(QStringLiteral("valid"), Valid);
        if (!Valid) Json.insert(QStringLiteral("reason"), VerdictName(Verdict));
        Json.insert(QStringLiteral("message"), Text);
        PrintJson(Json);
    } else if (Valid) {
        PrintText(Text + QLatin1Char('\n'));
    } else {
        PrintError(QStringLiteral("%1: %2").arg(SignaturePath, Text));
    }
    return Valid ? ExitSucceeded : ExitFailed;
}
