#include "Application.h"

#include <exception>

#include "Dialogs.h"

QString ErrorBoxText(const QString& Message) {
    if (!Message.isEmpty() && Message.back().unicode() > u'.') return Message + QLatin1Char('.');
    return Message;
}

void ShowCurrentException() {
    QString Message;
    try {
        throw;
    } catch (const std::exception& Error) {
        Message = QString::fromUtf8(Error.what());
    } catch (...) {
        Message = QStringLiteral("Unknown exception");
    }
    QWidget* Parent = QApplication::activeWindow();
    Dialogs().Error(Parent, ErrorBoxText(Message));
}

TApplication::TApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {}

bool TApplication::notify(QObject* Receiver, QEvent* Event) {
    try {
        return QApplication::notify(Receiver, Event);
    } catch (...) {
        ShowCurrentException();
        return true;
    }
}
