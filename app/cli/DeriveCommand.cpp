// derive: a key set from the user's own numbers (P, Q and E; N, E and D; or
// N, E and P), printed with phi, lambda and the CRT values, or refused with
// every reason; optionally saved in any key format.
#include <QJsonObject>
#include <vector>

#include "CliCommands.h"
#include "CliCommon.h"
#include "CliSave.h"
#include "KeyFromNumbers.h"

namespace {

// The entry the given options make; ECliUsage for any other set of them.
TKeyEntry EntryOf(const TCliParser& Parser) {
    const auto Has = [&](const char* Name) { return Parser.IsSet(QLatin1String(Name)); };
    // Each value is checked as every command checks a number, then handed
    // over in decimal.
    const auto Number = [&](const char* Name) {
        return QString::fromStdString(
            ReadNumberArgument(Parser.Value(QLatin1String(Name)),
                               QStringLiteral("--%1").arg(QLatin1String(Name)))
                .ToString10());
    };
    TKeyEntry Entry;
    if (Has("p") && Has("q") && !Has("n") && !Has("d"))
        Entry.Kind = TKeyEntryKind::PrimesAndE;
    else if (Has("n") && Has("d") && !Has("p") && !Has("q"))
        Entry.Kind = TKeyEntryKind::ModulusEAndD;
    else if (Has("n") && Has("p") && !Has("q") && !Has("d"))
        Entry.Kind = TKeyEntryKind::ModulusEAndPrime;
    else
        throw ECliUsage(
            QStringLiteral("Give --p and --q, or --n and --d, or --n and --p, each with --e."));
    if (!Has("e")) throw ECliUsage(QStringLiteral("--e is missing."));
    for (const auto& [Name, Field] : {std::pair{"p", &TKeyEntry::P}, std::pair{"q", &TKeyEntry::Q},
                                      std::pair{"n", &TKeyEntry::N}, std::pair{"d", &TKeyEntry::D},
                                      std::pair{"e", &TKeyEntry::E}})
        if (Has(Name)) Entry.*Field = Number(Name);
    return Entry;
}

struct TNamedNumber {
    const char* JsonName;
    const char* Label;
    TLongInteger Value;
};

}  // namespace

int RunDerive(const QStringList& Arguments) {
    TCliParser Parser(
        QStringLiteral("derive"),
        QStringLiteral("Makes a key set from your own numbers: the primes --p and --q, or the "
                       "modulus --n with the private exponent --d, or --n with one prime --p; "
                       "each with the public exponent --e (decimal, or hexadecimal after 0x; "
                       "primes of 2 bits up to 4096). Prints N, P, Q, phi(N), lambda(N), E, D, "
                       "dP, dQ and qInv in decimal. D is E^-1 mod lambda(N) (what the key "
                       "generation computes) or, with --modulo phi, E^-1 mod phi(N) (what most "
                       "textbooks compute). Numbers that make no key set are refused with every "
                       "reason (exit status 1). --out saves the key set (N, E, D and the primes) "
                       "in the format its name asks for: .pem, .der, .jwk or .json, else the "
                       "program's text format."));
    const auto Option = [&](const char* Name, const char* Value, const char* Help) {
        Parser.Add(
            QCommandLineOption(QLatin1String(Name), QLatin1String(Help), QLatin1String(Value)));
    };
    Option("p", "P", "A prime (with --q, or with --n).");
    Option("q", "Q", "The other prime (with --p).");
    Option("n", "N", "The modulus (with --d or --p).");
    Option("e", "E", "The public exponent.");
    Option("d", "D", "The private exponent (with --n).");
    Option("modulo", "phi|lambda", "The modulus D is reduced by (default lambda).");
    Option("out", "FILE", "Where the key set (N, E, D and the primes) goes.");
    if (!Parser.Parse(Arguments)) return ExitSucceeded;
    const QString Modulo = Parser.IsSet(QStringLiteral("modulo"))
                               ? Parser.Value(QStringLiteral("modulo"))
                               : QStringLiteral("lambda");
    if (Modulo != QLatin1String("phi") && Modulo != QLatin1String("lambda"))
        throw ECliUsage(QStringLiteral("--modulo takes phi or lambda, not '%1'.").arg(Modulo));
    const bool UsePhi = Modulo == QLatin1String("phi");
    const TKeyEntry Entry = EntryOf(Parser);

    const TKeyDerivation Derived = DeriveKey(Entry);
    if (!Derived.Key) {
        QStringList Lines;
        for (const TNumbersRefusal& Refusal : Derived.Refusals)
            Lines << NumbersRefusalLine(CliText, Refusal);
        throw ECliFailure(Lines.join(QLatin1Char('\n')));
    }
    const TWorkKey& Key = *Derived.Key;
    const TLongInteger& D = UsePhi ? Key.DPhi : Key.DLambda;
    if (Parser.IsSet(QStringLiteral("out")))
        SaveCliKey(Parser.Value(QStringLiteral("out")), TKeyFileKind::Both,
                   TKeySetValues{Key.N, Key.E, D, Key.P, Key.Q});

    const std::vector<TNamedNumber> Named = {
        {"n", "N", Key.N},
        {"p", "P", Key.P},
        {"q", "Q", Key.Q},
        {"phi", "phi(N)", Key.Phi},
        {"lambda", "lambda(N)", Key.Lambda},
        {"e", "E", Key.E},
        {"d", UsePhi ? "D = E^-1 mod phi(N)" : "D = E^-1 mod lambda(N)", D},
        {"dp", "dP", Key.Crt.DP},
        {"dq", "dQ", Key.Crt.DQ},
        {"qinv", "qInv", Key.Crt.QInv},
    };
    if (Parser.Json()) {
        QJsonObject Json;
        for (const TNamedNumber& Number : Named)
            Json.insert(QLatin1String(Number.JsonName),
                        QString::fromStdString(Number.Value.ToString10()));
        Json.insert(QStringLiteral("modulo"), Modulo);
        Json.insert(QStringLiteral("bits"), Key.N.Digit());
        PrintJson(Json);
    } else {
        QString Text;
        for (const TNamedNumber& Number : Named)
            Text += QStringLiteral("%1 (%2 bits): %3\n")
                        .arg(QLatin1String(Number.Label))
                        .arg(Number.Value.Digit())
                        .arg(QString::fromStdString(Number.Value.ToString10()));
        PrintText(Text);
    }
    return ExitSucceeded;
}
