// keygen: a key set made by the window's generation (TKeyGeneration), saved
// in the format each output's name asks for.
#include <QEventLoop>
#include <QJsonObject>
#include <QObject>

#include "CliCommands.h"
#include "CliCommon.h"
#include "CliSave.h"
#include "KeyGeneration.h"
#include "Prime.h"

namespace {

// The ranges of the window's size boxes.
constexpr int MinPrimeBits = 16, MaxPrimeBits = 1024;
constexpr int MinStartBits = 16, MaxStartBits = 64;

int ReadBits(const QString& Text, int Min, int Max, const QString& What) {
    bool Ok = false;
    const int Bits = Text.toInt(&Ok);
    if (!Ok || Bits < Min || Bits > Max)
        throw ECliUsage(QStringLiteral("%1 '%2' is no whole number from %3 to %4.")
                            .arg(What, Text)
                            .arg(Min)
                            .arg(Max));
    return Bits;
}

TKeySizes ReadSizes(const TCliParser& Parser) {
    const QStringList Bits = Parser.Required(QStringLiteral("bits")).split(QLatin1Char(','));
    if (Bits.size() > 2) throw ECliUsage(QStringLiteral("--bits takes one or two sizes."));
    TKeySizes Sizes;
    Sizes.Bits1 = ReadBits(Bits[0], MinPrimeBits, MaxPrimeBits, QStringLiteral("--bits"));
    Sizes.Bits2 = Bits.size() == 2
                      ? ReadBits(Bits[1], MinPrimeBits, MaxPrimeBits, QStringLiteral("--bits"))
                      : Sizes.Bits1;
    Sizes.Bits3 = Parser.IsSet(QStringLiteral("start-bits"))
                      ? ReadBits(Parser.Value(QStringLiteral("start-bits")), MinStartBits,
                                 MaxStartBits, QStringLiteral("--start-bits"))
                      : MinStartBits;
    return Sizes;
}

// Runs one generation to its end in an event loop of its own.
TKeyGenerationOutcome Generate(TKeyGenerationValues& Values, TKeySizes Sizes,
                               const std::optional<TLongInteger>& PublicExponent) {
    QObject Context;
    QEventLoop Loop;
    std::optional<TKeyGenerationOutcome> Outcome;
    const auto Run = TKeyGeneration::Start(
        Values.State(), Sizes, &Context,
        [&](const TKeyGenerationOutcome& Ended) {
            Outcome = Ended;
            Loop.quit();
        },
        PublicExponent);
    if (!Outcome) Loop.exec();
    return *Outcome;
}

}  // namespace

int RunKeygen(const QStringList& Arguments) {
    TCliParser Parser(
        QStringLiteral("keygen"),
        QStringLiteral("Generates a key set as the window does: two random primes of B1 and B2 "
                       "bits (B2 defaults to B1; 16 to 1024) and a random exponent start of B3 "
                       "bits (16 to 64, default 16) from which E is derived; or, with --e, the "
                       "public exponent E itself, the primes being drawn again until E is "
                       "coprime to lambda(N). D = E^-1 mod lambda(N). Both keys go to --out, "
                       "the public key to --public-out; each file's format follows its name "
                       "(.pem, .der, .jwk or .json, else the program's text format)."));
    const auto Option = [&](const char* Name, const char* Value, const char* Help) {
        Parser.Add(
            QCommandLineOption(QLatin1String(Name), QLatin1String(Help), QLatin1String(Value)));
    };
    Option("bits", "B1[,B2]", "Sizes of the two primes in bits.");
    Option("start-bits", "B3", "Size of the exponent start in bits (default 16).");
    Option("e", "E",
           "The public exponent (odd, at least 3, at least two bits fewer than the larger "
           "prime; decimal or 0x hexadecimal).");
    Option("out", "FILE", "Where both keys (N, E, D and the primes) go.");
    Option("public-out", "FILE", "Where the public key (N, E) goes.");
    if (!Parser.Parse(Arguments)) return ExitSucceeded;
    const TKeySizes Sizes = ReadSizes(Parser);
    const QString Out = Parser.Required(QStringLiteral("out"));
    std::optional<TLongInteger> PublicExponent;
    if (Parser.IsSet(QStringLiteral("e"))) {
        PublicExponent =
            ReadNumberArgument(Parser.Value(QStringLiteral("e")), QStringLiteral("--e"));
        if (!UsablePublicExponent(*PublicExponent, Sizes))
            throw ECliUsage(
                QStringLiteral("--e must be odd, at least 3 and have at least two bits fewer "
                               "than the larger prime."));
    }

    TKeyGenerationValues Values;
    const TKeyGenerationOutcome Outcome = Generate(Values, Sizes, PublicExponent);
    if (!Outcome.Succeeded) throw ECliFailure(Outcome.ErrorText);
    const TKeySetValues KeySet{*Values.N, *Values.E, *Values.D, *Values.P1, *Values.P2};
    SaveCliKey(Out, TKeyFileKind::Both, KeySet);
    if (Parser.IsSet(QStringLiteral("public-out")))
        SaveCliKey(Parser.Value(QStringLiteral("public-out")), TKeyFileKind::Public, KeySet);

    if (Parser.Json()) {
        QJsonObject Json;
        const auto Put = [&](const char* Name, const TLongInteger& Value) {
            Json.insert(QLatin1String(Name), QString::fromStdString(Value.ToString10()));
        };
        Put("n", *Values.N);
        Put("e", *Values.E);
        Put("d", *Values.D);
        Put("p", *Values.P1);
        Put("q", *Values.P2);
        Json.insert(QStringLiteral("bits"), Values.N->Digit());
        PrintJson(Json);
    }
    return ExitSucceeded;
}
