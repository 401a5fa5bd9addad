// The program: one window, the event loop until it closes.
#include "Application.h"
#include "RSAForm.h"

int main(int Argc, char** Argv) {
    TApplication Application(Argc, Argv);
    Application.setApplicationName(QStringLiteral("Vantorel RSA Tool"));
    TRSATest Window;
    Window.show();
    return Application.exec();
}
