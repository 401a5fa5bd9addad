// convert IN OUT: any key file the window loads, written in the format OUT's
// name asks for, as the save buttons write it.
#include <QJsonObject>

#include "CliCommands.h"
#include "CliCommon.h"
#include "CliKeys.h"
#include "CliSave.h"

int RunConvert(const QStringList& Arguments) {
    TCliParser Parser(
        QStringLiteral("convert"),
        QStringLiteral("Reads the key in IN (the program's text key files, PEM, DER, OpenSSH "
                       "or JWK) and writes the same kind of key to OUT in the format its name "
                       "asks for: .pem PEM, .der DER, .jwk or .json JWK, any other name the "
                       "program's text format. A standard private key needs E and the primes, "
                       "which a private key file (N, D) does not hold: that is refused."));
    AddPassphraseFileOption(Parser);
    Parser.AddPositional(QStringLiteral("IN"), QStringLiteral("The key file to read."));
    Parser.AddPositional(QStringLiteral("OUT"), QStringLiteral("The key file to write."));
    if (!Parser.Parse(Arguments)) return ExitSucceeded;
    const QString In = Parser.Positional()[0];
    const QString Out = Parser.Positional()[1];
    const TCliKey Key =
        LoadCliKey(In, TKeyNeed::Any, Parser.Value(QStringLiteral("passphrase-file")));
    const TKeyNumbers& Numbers = Key.Numbers;
    const TKeySetValues Values{Numbers.N, Numbers.E.value_or(TLongInteger()),
                               Numbers.D.value_or(TLongInteger()), Numbers.P, Numbers.Q};
    SaveCliKey(Out, Key.Kind, Values);
    if (Parser.Json()) {
        QJsonObject Json;
        Json.insert(QStringLiteral("in"), In);
        Json.insert(QStringLiteral("out"), Out);
        Json.insert(QStringLiteral("format"), KeyFormatName(Out));
        PrintJson(Json);
    }
    return ExitSucceeded;
}
