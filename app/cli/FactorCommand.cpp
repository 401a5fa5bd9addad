// factor N: the complete factorisation of N into primes by the ladder of
// methods (or one method), with the method that found each factor and the
// time. SIGINT and SIGTERM cancel the run.
#include <QJsonArray>
#include <QJsonObject>
#include <atomic>
#include <chrono>
#include <csignal>
#include <map>

#include "CliCommands.h"
#include "CliCommon.h"
#include "CliSignals.h"
#include "Factorize.h"

namespace {

// The method named in the summary: the one chosen, or under auto the one
// that found the largest prime (the hardest split).
TFactorMethod SummaryMethod(const TFactorization& Result, TFactorMethod Chosen) {
    if (Chosen != TFactorMethod::Auto || Result.Factors.empty()) return Chosen;
    const TFoundFactor* Largest = &Result.Factors.front();
    for (const TFoundFactor& F : Result.Factors)
        if (!F.Prime.LessThan(Largest->Prime)) Largest = &F;
    return Largest->Method;
}

}  // namespace

int RunFactor(const QStringList& Arguments) {
    TCliParser Parser(QStringLiteral("factor"),
                      QStringLiteral("Factors N (decimal, or hexadecimal after 0x) completely into "
                                     "primes, each proven by the strong test, and prints which "
                                     "method found each factor and how long each step took."));
    Parser.Add(QCommandLineOption(
        QStringLiteral("method"),
        QStringLiteral("auto (the ladder, default), trial, fermat, rho, pm1, ecm or qs."),
        QStringLiteral("METHOD"), QStringLiteral("auto")));
    Parser.Add(QCommandLineOption(QStringLiteral("threads"),
                                  QStringLiteral("Worker threads (default: every core)."),
                                  QStringLiteral("K")));
    // The test seam: raise SIGINT or SIGTERM from the run itself when the
    // stage STAGE first reports, a known point inside a running method.
    QCommandLineOption Seam(QStringLiteral("interrupt-at-stage"), QString(),
                            QStringLiteral("STAGE"));
    Seam.setFlags(QCommandLineOption::HiddenFromHelp);
    Parser.Add(Seam);
    QCommandLineOption SeamSignal(QStringLiteral("interrupt-signal"), QString(),
                                  QStringLiteral("INT|TERM"));
    SeamSignal.setFlags(QCommandLineOption::HiddenFromHelp);
    Parser.Add(SeamSignal);
    Parser.AddPositional(QStringLiteral("N"), QStringLiteral("The number to factor."));
    if (!Parser.Parse(Arguments)) return ExitSucceeded;

    const TLongInteger N = ReadNumberArgument(Parser.Positional()[0], QStringLiteral("N"));
    if (N.IsZero()) throw ECliUsage(QStringLiteral("N must be at least 1"));
    TFactorOptions Options;
    const auto Method = FactorMethodFromName(Parser.Value(QStringLiteral("method")).toStdString());
    if (!Method)
        throw ECliUsage(
            QStringLiteral("unknown method '%1' (auto, trial, fermat, rho, pm1, ecm, qs)")
                .arg(Parser.Value(QStringLiteral("method"))));
    Options.Method = *Method;
    if (Parser.IsSet(QStringLiteral("threads"))) {
        bool Ok = false;
        const int Threads = Parser.Value(QStringLiteral("threads")).toInt(&Ok);
        if (!Ok || Threads < 1 || Threads > 256)
            throw ECliUsage(QStringLiteral("--threads needs a count from 1 to 256"));
        Options.Threads = Threads;
    }
    TFactorControl Control;
    Options.Control = &Control;
    const std::string SeamStage = Parser.Value(QStringLiteral("interrupt-at-stage")).toStdString();
    if (!SeamStage.empty()) {
        const int Signal = Parser.Value(QStringLiteral("interrupt-signal")) == QLatin1String("TERM")
                               ? SIGTERM
                               : SIGINT;
        auto Raised = std::make_shared<std::atomic<bool>>(false);
        Control.OnProgress = [SeamStage, Signal, Raised](const TFactorProgress& Progress) {
            if (Progress.Stage == SeamStage && !Raised->exchange(true)) std::raise(Signal);
        };
    }

    TFactorization Result;
    const auto Start = std::chrono::steady_clock::now();
    {
        TCancelSignals Guard([](void* Target) { static_cast<TFactorControl*>(Target)->Cancel(); },
                             &Control);
        try {
            Result = Factorize(N, Options);
        } catch (const EFactorCancelled&) {
            PrintError(CliText("$CliFactorCancelled"));
            const int Signal = TCancelSignals::Caught();
            return 128 + (Signal != 0 ? Signal : SIGINT);
        }
    }
    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    const QString MethodName =
        QString::fromStdString(FactorMethodName(SummaryMethod(Result, Options.Method)));

    if (Parser.Json()) {
        QJsonObject Json;
        QJsonArray Factors;
        for (const TFoundFactor& F : Result.Factors)
            Factors.append(QString::fromStdString(F.Prime.ToString10()));
        Json.insert(QStringLiteral("factors"), Factors);
        Json.insert(QStringLiteral("method"), MethodName);
        Json.insert(QStringLiteral("seconds"), Seconds);
        if (!Result.Complete) Json.insert(QStringLiteral("complete"), false);
        PrintJson(Json);
    } else {
        QStringList Parts;
        for (const TFoundFactor& F : Result.Factors)
            Parts << QString::fromStdString(F.Prime.ToString10());
        QString Text =
            QStringLiteral("%1 = %2\n")
                .arg(QString::fromStdString(N.ToString10()),
                     Parts.isEmpty() ? QStringLiteral("1") : Parts.join(QStringLiteral(" * ")));
        // Each distinct prime once, with its multiplicity and finder.
        for (size_t i = 0; i < Result.Factors.size();) {
            size_t j = i;
            while (j < Result.Factors.size() &&
                   Result.Factors[j].Prime.Equal(Result.Factors[i].Prime))
                ++j;
            const TFoundFactor& F = Result.Factors[i];
            const bool Unsplit = !Result.Complete && j == Result.Factors.size();
            Text += QStringLiteral("  %1%2 (%3 bits): %4\n")
                        .arg(QString::fromStdString(F.Prime.ToString10()))
                        .arg(j - i > 1 ? QStringLiteral("^%1").arg(j - i) : QString())
                        .arg(F.Prime.Digit())
                        .arg(Unsplit ? QStringLiteral("not split")
                                     : QString::fromStdString(FactorMethodName(F.Method)));
            i = j;
        }
        for (const TFactorStep& Step : Result.Steps)
            Text += QStringLiteral("  step %1 on %2 bits: %3 s%4\n")
                        .arg(QString::fromStdString(Step.Stage))
                        .arg(Step.Bits)
                        .arg(Step.Seconds, 0, 'f', 3)
                        .arg(Step.Found ? QStringLiteral(", found a factor") : QString());
        Text += QStringLiteral("Method: %1, %2 s\n").arg(MethodName).arg(Seconds, 0, 'f', 3);
        PrintText(Text);
    }
    if (!Result.Complete) {
        PrintError(QStringLiteral("%1 could not split every factor; run auto for the whole ladder")
                       .arg(MethodName));
        return ExitFailed;
    }
    return ExitSucceeded;
}
