#include "CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

constexpr char ProgramTitle[] = "Vantorel RSA Tool";

// The options QGuiApplication and QApplication take for themselves, with and
// without a value; they reach Qt when the window starts.
constexpr const char* QtValueOptions[] = {"platform",
                                          "platformpluginpath",
                                          "platformtheme",
                                          "plugin",
                                          "qwindowgeometry",
                                          "qwindowtitle",
                                          "qwindowicon",
                                          "style",
                                          "stylesheet",
                                          "session",
                                          "display",
                                          "geometry",
                                          "qmljsdebugger",
                                          "font",
                                          "fn",
                                          "name",
                                          "title",
                                          "visual"};
constexpr const char* QtFlagOptions[] = {"reverse", "widgetcount", "nograb",
                                         "dograb",  "sync",        "qwindowalwaysontop"};

void AddQtOptions(QCommandLineParser& Parser) {
    for (const char* Name : QtValueOptions) {
        QCommandLineOption Option(QLatin1String(Name), QString(), QStringLiteral("value"));
        Option.setFlags(QCommandLineOption::HiddenFromHelp);
        Parser.addOption(Option);
    }
    for (const char* Name : QtFlagOptions) {
        QCommandLineOption Option{QLatin1String(Name)};
        Option.setFlags(QCommandLineOption::HiddenFromHelp);
        Parser.addOption(Option);
    }
}

}  // namespace

TCommandLineOutcome ParseCommandLine(const QStringList& Arguments, const QString& Version,
                                     const QString& CommandsHelp) {
    const QString Program = Arguments.isEmpty() ? QStringLiteral("vantorel-rsa-tool")
                                                : QFileInfo(Arguments[0]).fileName();
    QCommandLineParser Parser;
    Parser.setApplicationDescription(
        QStringLiteral(
            "%1: textbook RSA for learning and experiments. Generates keys, encrypts and "
            "decrypts a value or a whole file, saves and loads key files.\n"
            "The window speaks the system language (Chinese or English); nothing "
            "else is configured. Qt's own options (-platform, -style, -reverse, ...) "
            "reach the window.")
            .arg(QLatin1String(ProgramTitle)));
    const QCommandLineOption Help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption ShowVersion({QStringLiteral("v"), QStringLiteral("version")},
                                         QStringLiteral("Show the version and exit."));
    // "-platform" names one unknown option, not eight single letters.
    Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    Parser.addOption(Help);
    Parser.addOption(ShowVersion);
    AddQtOptions(Parser);
    if (!CommandsHelp.isEmpty())
        Parser.addPositionalArgument(QStringLiteral("command"),
                                     QStringLiteral("Run one job without a window (below)."),
                                     QStringLiteral("[COMMAND [OPTIONS] [ARGUMENTS]]"));

    // Without an application object Qt names the program by a placeholder.
    QString HelpText = Parser.helpText();
    HelpText.replace(QStringLiteral("<executable_name>"), Program);
    if (!CommandsHelp.isEmpty()) HelpText += QLatin1Char('\n') + CommandsHelp;
    const QString UsageLine = HelpText.section(QLatin1Char('\n'), 0, 0);

    TCommandLineOutcome Outcome;
    QString Problem;
    if (!Parser.parse(Arguments))
        Problem = Parser.errorText();
    else if (!Parser.positionalArguments().isEmpty())
        Problem = QStringLiteral("Unexpected argument '%1'.").arg(Parser.positionalArguments()[0]);
    if (!Problem.isEmpty()) {
        Outcome.Run = false;
        Outcome.ExitCode = 2;
        Outcome.Error = QStringLiteral("%1: %2\n%3\nTry '%1 --help' for more information.\n")
                            .arg(Program, Problem, UsageLine);
    } else if (Parser.isSet(Help)) {
        Outcome.Run = false;
        Outcome.Output = HelpText;
    } else if (Parser.isSet(ShowVersion)) {
        Outcome.Run = false;
        Outcome.Output = QStringLiteral("%1 %2\n").arg(QLatin1String(ProgramTitle), Version);
    }
    return Outcome;
}
