#include "CliCodec.h"

#include <QJsonObject>
#include <QLocale>
#include <csignal>

#include "CliCommon.h"
#include "CliFileJob.h"
#include "CliKeys.h"
#include "CliSchemes.h"
#include "FileSource.h"
#include "SchemeFiles.h"

namespace {

void AddOptions(TCliParser& Parser, bool Encrypt) {
    const auto Option = [&](const char* Name, const char* Value, const QString& Help) {
        Parser.Add(QCommandLineOption(QLatin1String(Name), Help, QLatin1String(Value)));
    };
    Option("key", "KEYFILE",
           Encrypt ? QStringLiteral("The public key (or both keys): any key file the window "
                                    "loads.")
                   : QStringLiteral("The private key (or both keys): any key file the window "
                                    "loads."));
    Option("in", "FILE", QStringLiteral("The file to read (with --out)."));
    Option("out", "FILE",
           QStringLiteral("The file to write, replaced only once every block is done."));
    Option("number", Encrypt ? "M" : "C",
           QStringLiteral("One value below N: decimal, or hexadecimal after 0x. Prints the "
                          "result in decimal."));
    if (Encrypt)
        Option("text", "T",
               QStringLiteral("A text, read as its UTF-16LE bytes (the memo's String form). "
                              "Prints the result in decimal."));
    else
        Parser.Add(QCommandLineOption(
            QStringLiteral("as-text"),
            QStringLiteral("With --number: print the result in the String form.")));
    AddPassphraseFileOption(Parser);
    AddPaddingOptions(Parser);
    QCommandLineOption Seam(QStringLiteral("interrupt-after-blocks"), QString(),
                            QStringLiteral("K"));
    Seam.setFlags(QCommandLineOption::HiddenFromHelp);
    Parser.Add(Seam);
    QCommandLineOption SeamSignal(QStringLiteral("interrupt-signal"), QString(),
                                  QStringLiteral("INT|TERM"));
    SeamSignal.setFlags(QCommandLineOption::HiddenFromHelp);
    Parser.Add(SeamSignal);
}

// The one value of --number or --text as the memo would hold it.
TTextRequest ValueRequest(const TCliParser& Parser, bool Encrypt) {
    TTextRequest Request;
    Request.ErrorTooLongText = CliText("$ErrorTooLong");
    Request.ErrorTextErrorText = CliText("$ErrorTextError");
    Request.OutputIndex =
        !Encrypt && Parser.IsSet(QStringLiteral("as-text")) ? TextFormText : TextFormDecimal;
    if (Parser.IsSet(QStringLiteral("number"))) {
        const TLongInteger Value =
            ReadNumberArgument(Parser.Value(QStringLiteral("number")), QStringLiteral("--number"));
        Request.MemoText = QString::fromStdString(Value.ToString10());
        Request.InputIndex = TextFormDecimal;
    } else {
        // The memo holds its lines with CR LF between them.
        QString Text = Parser.Value(QStringLiteral("text"));
        Text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        Text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        if (Text.isEmpty()) throw ECliUsage(QStringLiteral("--text is empty."));
        Request.MemoText = Text;
        Request.InputIndex = TextFormText;
    }
    return Request;
}

int RunValue(const TCliParser& Parser, bool Encrypt, const QString& KeyPath,
             const TEncodingKeys& Keys) {
    const TTextRequest Request = ValueRequest(Parser, Encrypt);
    TLongInteger ValueM;
    const TEncodingOutcome Outcome = RunTextRequest(Request, Encrypt, ValueM, Keys);
    if (!Outcome.Result)
        throw ECliFailure(QStringLiteral("%1: %2").arg(
            KeyPath, Outcome.Message.isEmpty() ? CliText("$ErrorTextError") : Outcome.Message));
    if (Parser.Json()) {
        QJsonObject Json;
        const bool AsText = Request.OutputIndex == TextFormText;
        Json.insert(QLatin1String(Encrypt ? "c" : AsText ? "text" : "m"), *Outcome.Result);
        PrintJson(Json);
    } else {
        PrintText(*Outcome.Result + QLatin1Char('\n'));
    }
    return ExitSucceeded;
}

int RunFile(const TCliParser& Parser, bool Encrypt, const TEncodingKeys& Keys) {
    TCliFileJob Job = CliCodecFileJob(Encrypt, Parser.Value(QStringLiteral("in")),
                                      Parser.Value(QStringLiteral("out")));
    Job.InterruptSignal = Parser.Value(QStringLiteral("interrupt-signal")) == QLatin1String("TERM")
                              ? SIGTERM
                              : SIGINT;
    Job.InterruptAfterBlocks = Parser.Value(QStringLiteral("interrupt-after-blocks")).toLongLong();
    int64_t BytesIn = 0;
    TCliFileJobEnd End;
    if (const int Status = RunCliCodecFileJob(Job, Keys, BytesIn, End); Status != ExitSucceeded)
        return Status;
    const double Seconds = static_cast<double>(End.Outcome.FileDone->Milliseconds) / 1000.0;
    if (Parser.Json()) {
        QJsonObject Json;
        Json.insert(QStringLiteral("bytes_in"), static_cast<qint64>(BytesIn));
        Json.insert(QStringLiteral("bytes_out"), static_cast<qint64>(End.Outcome.FileDone->Bytes));
        Json.insert(QStringLiteral("seconds"), Seconds);
        PrintJson(Json);
    } else {
        PrintText(CliText("$FileDone")
                      .arg(QLocale().formattedDataSize(End.Outcome.FileDone->Bytes),
                           QStringLiteral("%1 s").arg(Seconds, 0, 'f', 2)) +
                  QLatin1Char('\n'));
    }
    return ExitSucceeded;
}

// One padded block from --in to --out.
int RunPadded(const TCliParser& Parser, bool Encrypt, const QString& KeyPath,
              const TLoadedKey& Numbers, const TPaddingChoice& Choice) {
    const QString In = Parser.Value(QStringLiteral("in")),
                  Out = Parser.Value(QStringLiteral("out"));
    const TSchemeOutput Done = PaddedFile(Encrypt, SchemeKeyOf(Numbers), Choice, In, Out);
    if (!Done.Ok()) {
        // A refused message is the source's fault; a missing exponent the key's.
        ThrowSchemeFault(Done.Fault == TSchemeFault::NoKey ? KeyPath : In, Done, Encrypt);
    }
    const QString Padding = QString::fromLatin1(PaddingName(Choice.Padding).data());
    if (Parser.Json()) {
        QJsonObject Json;
        Json.insert(QStringLiteral("padding"), Padding);
        if (Choice.Padding == TPadding::Oaep)
            Json.insert(QStringLiteral("hash"), QString::fromLatin1(HashName(Choice.Hash).data()));
        Json.insert(QStringLiteral("bytes_out"), static_cast<qint64>(Done.Bytes.size()));
        PrintJson(Json);
    } else {
        PrintText(QStringLiteral("%1 (%2): %3 bytes written to %4\n")
                      .arg(In, Padding)
                      .arg(Done.Bytes.size())
                      .arg(Out));
    }
    return ExitSucceeded;
}

}  // namespace

TCliFileJob CliCodecFileJob(bool Encrypt, const QString& In, const QString& Out) {
    TCliFileJob Job;
    Job.Encrypt = Encrypt;
    Job.Request.SourcePath = In;
    Job.Request.DestinationPath = Out;
    Job.Request.ErrorFileErrorText = CliText("$ErrorFileError");
    Job.Request.NotRegularText = CliText("$SourceNotRegularFile");
    return Job;
}

int RunCliCodecFileJob(const TCliFileJob& Job, const TEncodingKeys& Keys, int64_t& BytesIn,
                       TCliFileJobEnd& End) {
    // The task passes over a missing source or a folder without a word (the
    // window never hands it one); opened here first, it says why.
    BytesIn = TFileSource(Job.Request.SourcePath, Job.Request.NotRegularText).Size();
    End = RunCliFileJob(Job, Keys);
    if (End.Outcome.Cancelled) {
        PrintError(CliText("$CliCancelled").arg(Job.Request.DestinationPath));
        return 128 + (End.Signal != 0 ? End.Signal : SIGINT);
    }
    if (!End.Outcome.Message.isEmpty())
        throw ECliFailure(
            QStringLiteral("%1: %2").arg(Job.Request.SourcePath, End.Outcome.Message));
    if (!End.Outcome.FileDone)
        throw ECliFailure(
            QStringLiteral("%1: %2").arg(Job.Request.SourcePath, CliText("$ErrorFileError")));
    return ExitSucceeded;
}

int RunCodecCommand(bool Encrypt, const QStringList& Arguments) {
    TCliParser Parser(
        QLatin1String(Encrypt ? "encrypt" : "decrypt"),
        Encrypt ? QStringLiteral(
                      "Encrypts with E modulo N of the key: a whole file (--in, --out) into the "
                      "window's block format, byte for byte as the window's file task writes it; "
                      "or one value (--number) or text (--text) below N, printed in decimal.")
                : QStringLiteral(
                      "Decrypts with D modulo N of the key (by the primes when the key set has "
                      "them): a whole file (--in, --out) that encrypt or the window wrote; or "
                      "one value (--number) below N, printed in decimal."));
    AddOptions(Parser, Encrypt);
    if (!Parser.Parse(Arguments)) return ExitSucceeded;
    const QString KeyPath = Parser.Required(QStringLiteral("key"));
    const bool File = Parser.IsSet(QStringLiteral("in")) || Parser.IsSet(QStringLiteral("out"));
    const int Inputs = (File ? 1 : 0) + (Parser.IsSet(QStringLiteral("number")) ? 1 : 0) +
                       (Parser.IsSet(QStringLiteral("text")) ? 1 : 0);
    if (Inputs != 1)
        throw ECliUsage(Encrypt ? QStringLiteral("Give one of --in/--out, --number or --text.")
                                : QStringLiteral("Give one of --in/--out or --number."));
    if (File && !(Parser.IsSet(QStringLiteral("in")) && Parser.IsSet(QStringLiteral("out"))))
        throw ECliUsage(QStringLiteral("--in and --out go together."));
    if (Parser.IsSet(QStringLiteral("as-text")) && !Parser.IsSet(QStringLiteral("number")))
        throw ECliUsage(QStringLiteral("--as-text goes with --number."));
    const TPaddingChoice Padding = ReadPaddingChoice(Parser);
    if (Padding.Padding != TPadding::None && !File)
        throw ECliUsage(QStringLiteral("--padding %1 takes one block from --in to --out.")
                            .arg(QString::fromLatin1(PaddingName(Padding.Padding).data())));
    // A bad number is a usage error, found before the key is read.
    if (Parser.IsSet(QStringLiteral("number")))
        ReadNumberArgument(Parser.Value(QStringLiteral("number")), QStringLiteral("--number"));

    const TCliKey Key = LoadCliKey(KeyPath, Encrypt ? TKeyNeed::Public : TKeyNeed::Private,
                                   Parser.Value(QStringLiteral("passphrase-file")));
    const TKeyNumbers& Numbers = Key.Numbers;
    if (Padding.Padding != TPadding::None)
        return RunPadded(Parser, Encrypt, KeyPath, Key.Numbers, Padding);
    // What the file lacks is zero, as in the window's working values.
    const TLongInteger P1 = Numbers.P.value_or(TLongInteger()),
                       P2 = Numbers.Q.value_or(TLongInteger()),
                       E = Numbers.E.value_or(TLongInteger()),
                       D = Numbers.D.value_or(TLongInteger());
    const TEncodingKeys Keys{P1, P2, E, D, Numbers.N};
    if (File) return RunFile(Parser, Encrypt, Keys);
    return RunValue(Parser, Encrypt, KeyPath, Keys);
}
