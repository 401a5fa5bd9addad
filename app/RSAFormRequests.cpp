// The requests that run on worker threads (key generation, encryption and
// decryption) and the path pickers of the file tab.
#include <QLineEdit>

#include "EllipsisEdit.h"
#include "RSAForm.h"

void TRSATest::Button4Click() {}

void TRSATest::Button5Click() {}

void TRSATest::Button6Click() {}

void TRSATest::EncodingThreadOnTerminate(QObject*) {}

void TRSATest::ThreadOnTerminate(QObject*) {}

// Picks the source file; cancelling changes nothing.
void TRSATest::EllipsesEditButton1Click() {
    if (const auto Path = ExecuteOpenDialog(QStringLiteral("（*.*）|*.*"))) Edit1->setText(*Path);
}

// Picks the destination file (a name without extension gets ".txt");
// cancelling changes nothing.
void TRSATest::EllipsesEditButton2Click() {
    if (const auto Path = ExecuteSaveDialog(QStringLiteral("（*.*）|*.*"))) Edit2->setText(*Path);
}
