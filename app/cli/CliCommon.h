// What every command shares: the exit statuses, the two kinds of failure, the
// texts in the system language and the parsing of a command's options.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>
#include <stdexcept>

#include "Long.h"

constexpr int ExitSucceeded = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

// A command used wrongly (exit status 2): Message says how.
class ECliUsage : public std::runtime_error {
public:
    explicit ECliUsage(QString Message)
        : std::runtime_error("usage"), Message(std::move(Message)) {}
    QString Message;
};

// A job that failed (exit status 1): Message names the file and the reason.
class ECliFailure : public std::runtime_error {
public:
    explicit ECliFailure(QString Message)
        : std::runtime_error("failure"), Message(std::move(Message)) {}
    QString Message;
};

// The text of a "$" key of the language table in the system's language.
QString CliText(const char* Key);

// A failure on one line: the lead sentence in the system's language, then
// the failure's own text (a file's name and the system's reason).
QString CliErrorText(std::exception_ptr Error);

// One command's options: --help and --json for every command, and what the
// command adds. Parse reads Arguments (the command's own, without the
// program and the command's name) and throws ECliUsage for an unknown
// option, a missing value or a wrong count of Positional arguments.
class TCliParser {
public:
    TCliParser(const QString& Command, const QString& Description);
    void Add(const QCommandLineOption& Option) { FParser.addOption(Option); }
    void AddPositional(const QString& Name, const QString& Description);
    // The last positional argument, which may be given one or more times.
    void AddRepeatedPositional(const QString& Name, const QString& Description);
    // False when --help was given (the help is then printed).
    bool Parse(const QStringList& Arguments);
    // Whether the option was given (false for one the command does not take).
    bool IsSet(const QString& Name) const { return FParser.optionNames().contains(Name); }
    QString Value(const QString& Name) const { return FParser.value(Name); }
    // Every value of an option given more than once, in order.
    QStringList Values(const QString& Name) const { return FParser.values(Name); }
    QStringList Positional() const { return FParser.positionalArguments(); }
    bool Json() const { return IsSet(QStringLiteral("json")); }
    // The value of a required option; ECliUsage when it is missing.
    QString Required(const QString& Name) const;
    QString HelpText() const;

private:
    QString FCommand;
    QCommandLineParser FParser;
    int FPositionalCount = 0;
    bool FPositionalRepeated = false;
};

// A number argument: decimal digits, or hexadecimal digits after "0x".
// Throws ECliUsage naming What for anything else (a sign, no digit, another
// character).
TLongInteger ReadNumberArgument(const QString& Text, const QString& What);

// Prints Json as one compact line on standard output.
void PrintJson(const QJsonObject& Json);
// Prints Text on standard output as it stands.
void PrintText(const QString& Text);
// Prints one line on standard error, after the program's name.
void PrintError(const QString& Message);
