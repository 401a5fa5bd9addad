#include "Application.h"

#include <QLoggingCategory>
#include <cstdio>
#include <exception>

#include "Dialogs.h"
#include "ErrorTexts.h"
#include "Lang.h"

QString ErrorBoxText(const QString& Message) {
    if (!Message.isEmpty() && Message.back().unicode() > u'.') return Message + QLatin1Char('.');
    return Message;
}

TMessage ErrorMessageOf(std::exception_ptr Error) {
    const TErrorText Failure = ErrorTextOf(Error, [](const char* Key) { return LangText(Key); });
    return TMessage{TMessage::TIcon::Error, ErrorBoxText(Failure.Text), Failure.Lead, {}};
}

void ShowCurrentException() {
    Dialogs().Show(QApplication::activeWindow(), ErrorMessageOf(std::current_exception()));
}

bool IsQuietConsoleMessage(const QString& Message) {
    return Message.startsWith(QLatin1String("OpenType support missing for "));
}

namespace {
QtMessageHandler LoudHandler = nullptr;

void QuietHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
    if (Type == QtWarningMsg && IsQuietConsoleMessage(Message)) return;
    if (LoudHandler)
        LoudHandler(Type, Context, Message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(Type, Context, Message)));
}
}  // namespace

void InstallConsoleFilter() {
    const QtMessageHandler Previous = qInstallMessageHandler(QuietHandler);
    if (Previous != QuietHandler) LoudHandler = Previous;
}

TApplication::TApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
    // A text-form result can hold characters of any script; looking for a
    // font that draws them, Qt warns once per font that lacks that script's
    // OpenType tables. The fallback drawing is fine, so the console stays
    // quiet (QT_LOGGING_RULES can still turn the category on where Qt logs
    // it under one).
    QLoggingCategory::setFilterRules(QStringLiteral("qt.text.font.match.warning=false"));
    InstallConsoleFilter();
}

bool TApplication::notify(QObject* Receiver, QEvent* Event) {
    try {
        return QApplication::notify(Receiver, Event);
    } catch (...) {
        ShowCurrentException();
        return true;
    }
}
