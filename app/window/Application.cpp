#include "Application.h"

#include <QLoggingCategory>
#include <cstdio>
#include <exception>

#include "Dialogs.h"
#include "KeyFiles.h"
#include "Lang.h"
#include "Long.h"
#include "WholeFile.h"

QString ErrorBoxText(const QString& Message) {
    if (!Message.isEmpty() && Message.back().unicode() > u'.') return Message + QLatin1Char('.');
    return Message;
}

TMessage ErrorMessageOf(std::exception_ptr Error) {
    TMessage Message{
        TMessage::TIcon::Error, QStringLiteral("Unknown exception"), LangText("$LeadFailed"), {}};
    try {
        std::rethrow_exception(Error);
    } catch (const EFOpenError& Failed) {
        Message.Text = QString::fromUtf8(Failed.what());
        Message.Lead = LangText("$LeadCannotRead");
    } catch (const EFCreateError& Failed) {
        Message.Text = QString::fromUtf8(Failed.what());
        Message.Lead = LangText("$LeadCannotWrite");
    } catch (const EStringListError& Failed) {
        Message.Text = QString::fromUtf8(Failed.what());
        Message.Lead = LangText("$LeadKeyFileShort");
    } catch (const EZeroError& Failed) {
        Message.Text = QString::fromUtf8(Failed.what());
        Message.Lead = LangText("$LeadArithmetic");
    } catch (const EPowerError& Failed) {
        Message.Text = QString::fromUtf8(Failed.what());
        Message.Lead = LangText("$LeadArithmetic");
    } catch (const std::exception& Failed) {
        Message.Text = QString::fromUtf8(Failed.what());
    } catch (...) {
    }
    Message.Text = ErrorBoxText(Message.Text);
    return Message;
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
