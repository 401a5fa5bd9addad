// inspect KEYFILE: every number the key set has or implies, with the key
// check; a number the file neither holds nor implies is left out.
#include <QJsonObject>
#include <utility>
#include <vector>

#include "CliCommands.h"
#include "CliCommon.h"
#include "CliKeys.h"
#include "KeyCheck.h"
#include "KeyDetails.h"
#include "KeyTexts.h"

namespace {

// The numbers in print order, each with its name in JSON and for people.
struct TNamedNumber {
    const char* JsonName;
    const char* Label;
    TLongInteger Value;
};

std::vector<TNamedNumber> NumbersOf(const TKeyDetails& Details) {
    std::vector<TNamedNumber> Numbers;
    const auto Put = [&](const char* Json, const char* Label,
                         const std::optional<TLongInteger>& V) {
        if (V) Numbers.push_back({Json, Label, *V});
    };
    Put("n", "N", Details.N);
    Put("e", "E", Details.E);
    Put("d", "D", Details.D);
    Put("p", "P", Details.P1);
    Put("q", "Q", Details.P2);
    Put("phi", "phi(N)", Details.Phi);
    Put("lambda", "lambda(N)", Details.Lambda);
    if (Details.Crt) {
        Put("dp", "dP", Details.Crt->DP);
        Put("dq", "dQ", Details.Crt->DQ);
        Put("qinv", "qInv", Details.Crt->QInv);
    }
    return Numbers;
}

}  // namespace

int RunInspect(const QStringList& Arguments) {
    TCliParser Parser(QStringLiteral("inspect"),
                      QStringLiteral("Prints every number of the key set in KEYFILE (any key "
                                     "file the window loads) in decimal with its bit length: N, "
                                     "E, D, P, Q, phi(N), lambda(N), dP, dQ, qInv, then the key "
                                     "check. What the file neither holds nor implies is left "
                                     "out. Primes are recovered from N, E and D when the file "
                                     "lacks them."));
    AddPassphraseFileOption(Parser);
    Parser.AddPositional(QStringLiteral("KEYFILE"), QStringLiteral("The key file."));
    if (!Parser.Parse(Arguments)) return ExitSucceeded;
    const QString Path = Parser.Positional()[0];
    const TCliKey Key =
        LoadCliKey(Path, TKeyNeed::Any, Parser.Value(QStringLiteral("passphrase-file")));
    const TKeyNumbers& Numbers = Key.Numbers;
    const TKeyDetails Details = KeyDetailsOf(Numbers.N, Numbers.E, Numbers.D, Numbers.P, Numbers.Q);
    const TKeyCheck Check = CheckKeySet(Numbers.N, Numbers.E, Numbers.D, Numbers.P, Numbers.Q);
    const QString CheckText = !Check.Checked()  ? QString()
                              : Check.Matches() ? QStringLiteral("ok")
                                                : KeyCheckTextOf(CliText, Check);

    const std::vector<TNamedNumber> Named = NumbersOf(Details);
    if (Parser.Json()) {
        QJsonObject Json;
        for (const TNamedNumber& Number : Named)
            Json.insert(QLatin1String(Number.JsonName),
                        QString::fromStdString(Number.Value.ToString10()));
        Json.insert(QStringLiteral("bits"), Details.N.Digit());
        if (!CheckText.isEmpty()) Json.insert(QStringLiteral("check"), CheckText);
        PrintJson(Json);
    } else {
        QString Text;
        for (const TNamedNumber& Number : Named)
            Text += QStringLiteral("%1 (%2 bits): %3\n")
                        .arg(QLatin1String(Number.Label))
                        .arg(Number.Value.Digit())
                        .arg(QString::fromStdString(Number.Value.ToString10()));
        if (Details.PrimesRecovered) Text += QStringLiteral("P and Q: recovered from N, E and D\n");
        Text += QStringLiteral("Check: %1\n")
                    .arg(CheckText.isEmpty()
                             ? QStringLiteral("not possible (needs E and D, or "
                                              "the primes)")
                             : QString(CheckText).replace(QLatin1Char('\n'), QLatin1String("; ")));
        PrintText(Text);
    }
    // A key set whose parts do not belong together is reported, not refused.
    return ExitSucceeded;
}
