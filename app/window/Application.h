// The application object and its default error handling: an exception that
// leaves an event handler is caught at the event boundary and shown in an
// error message box with OK; the window stays as the handler left it.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <utility>

#include "Dialogs.h"

// The text the error box shows for an error's Message: the message with a
// "." appended when its last character's code is above that of ".".
QString ErrorBoxText(const QString& Message);

// The error box of Error: its text as ErrorBoxText gives it, led by a
// sentence in the interface language that says what failed (a file that
// cannot be read or written, a key file that ends early, a calculation the
// values do not allow, or a request that failed), since the system's
// reason is in English.
TMessage ErrorMessageOf(std::exception_ptr Error);

// Shows the exception being handled (call only inside a catch block) in the
// error message box of the dialogs in use.
void ShowCurrentException();

// Runs Handler; an exception that leaves it goes to the default error
// handling instead of into the framework's event dispatch.
template <typename F>
void Guarded(F&& Handler) {
    try {
        std::forward<F>(Handler)();
    } catch (...) {
        ShowCurrentException();
    }
}

// Whether Qt's console message Message is one the program keeps quiet: the
// warnings of the font fallback ("OpenType support missing for ...", logged
// without a category by some Qt versions), which a text-form result of any
// script can raise once per font although the fallback draws it fine.
bool IsQuietConsoleMessage(const QString& Message);

// Puts a message handler in front of the one installed, which drops the
// quiet messages and hands every other to it.
void InstallConsoleFilter();

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& Argc, char** Argv);
    // Delivers every event; an exception that a handler let escape is shown
    // by the default error handling and the event counts as handled.
    bool notify(QObject* Receiver, QEvent* Event) override;
};
