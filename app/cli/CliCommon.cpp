#include "CliCommon.h"

#include <QJsonDocument>
#include <cstdio>

#include "ErrorTexts.h"
#include "LangTable.h"
#include "MemoInput.h"
#include "SystemLanguage.h"
#include "TextTask.h"

QString CliText(const char* Key) {
    return LangTableText(LangCodeOfId(SystemDefaultLangID()), QLatin1String(Key));
}

QString CliErrorText(std::exception_ptr Error) {
    const TErrorText Failure = ErrorTextOf(Error, CliText);
    return Failure.Lead + QLatin1Char(' ') + Failure.Text;
}

TCliParser::TCliParser(const QString& Command, const QString& Description) : FCommand(Command) {
    FParser.setApplicationDescription(Description);
    FParser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    FParser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                         QStringLiteral("Show this help and exit.")));
    FParser.addOption(QCommandLineOption(QStringLiteral("json"),
                                         QStringLiteral("Print one JSON object instead of text.")));
}

void TCliParser::AddPositional(const QString& Name, const QString& Description) {
    FParser.addPositionalArgument(Name, Description);
    ++FPositionalCount;
}

void TCliParser::AddRepeatedPositional(const QString& Name, const QString& Description) {
    FParser.addPositionalArgument(Name, Description, Name + QStringLiteral("..."));
    ++FPositionalCount;
    FPositionalRepeated = true;
}

bool TCliParser::Parse(const QStringList& Arguments) {
    if (!FParser.parse(QStringList{QStringLiteral("vantorel-rsa-tool")} + Arguments))
        throw ECliUsage(FParser.errorText());
    if (FParser.isSet(QStringLiteral("help"))) {
        PrintText(HelpText());
        return false;
    }
    const QStringList Rest = FParser.positionalArguments();
    if (Rest.size() > FPositionalCount && !FPositionalRepeated)
        throw ECliUsage(QStringLiteral("Unexpected argument '%1'.").arg(Rest[FPositionalCount]));
    if (Rest.size() < FPositionalCount) throw ECliUsage(QStringLiteral("Missing argument."));
    return true;
}

QString TCliParser::Required(const QString& Name) const {
    if (!FParser.isSet(Name)) throw ECliUsage(QStringLiteral("Missing option '--%1'.").arg(Name));
    return FParser.value(Name);
}

QString TCliParser::HelpText() const {
    QString Text = FParser.helpText();
    // Qt names the program by its path (or a placeholder): the usage line
    // names the program and the command instead.
    const qsizetype Options = Text.indexOf(QLatin1String(" [options]"));
    if (Text.startsWith(QLatin1String("Usage: ")) && Options > 0)
        Text.replace(0, Options, QStringLiteral("Usage: vantorel-rsa-tool %1").arg(FCommand));
    return Text;
}

TLongInteger ReadNumberArgument(const QString& Text, const QString& What) {
    const bool Hex = Text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const QString Digits = Hex ? Text.mid(2) : Text;
    const int Form = Hex ? TextFormHex : TextFormDecimal;
    // The lenient number reading would take anything: the digits are checked
    // as the memo's are, and spaces are no part of an argument.
    if (Digits.isEmpty() || Digits.contains(QLatin1Char(' ')) || CheckMemoInput(Digits, Form))
        throw ECliUsage(QStringLiteral("%1 '%2' is no number (decimal, or hexadecimal after 0x).")
                            .arg(What, Text));
    TLongInteger Value;
    const std::string Ascii = Digits.toStdString();
    if (Hex)
        Value.FromString16(Ascii);
    else
        Value.FromString10(Ascii);
    return Value;
}

void PrintJson(const QJsonObject& Json) {
    PrintText(QString::fromUtf8(QJsonDocument(Json).toJson(QJsonDocument::Compact)) +
              QLatin1Char('\n'));
}

void PrintText(const QString& Text) {
    std::fputs(Text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

void PrintError(const QString& Message) {
    QString Line = Message;
    Line.replace(QLatin1Char('\n'), QLatin1String("; "));
    std::fputs(QStringLiteral("vantorel-rsa-tool: %1\n").arg(Line).toLocal8Bit().constData(),
               stderr);
    std::fflush(stderr);
}
