// The window's display conventions and the busy state: how a value and a
// bit length are shown, and the two file dialogs. Calls nothing else of the
// window.
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "BusyIndicator.h"
#include "DesignArea.h"
#include "Dialogs.h"
#include "ProgressPanel.h"
#include "RSAForm.h"

void TRSATest::ShowValue(QLineEdit* Edit, const TLongInteger& Value) {
    Edit->setText(QString::fromStdString(Value.ToString16()));
    // Long keys do not fit: show where the number begins, not where it ends.
    Edit->setCursorPosition(0);
}

void TRSATest::ShowBitLength(QLabel* Label, const TLongInteger& Value) {
    Label->setText(QStringLiteral("「%1」").arg(Value.Digit()));
}

void TRSATest::ShowKeySet() {
    ShowValue(EditE, *ValueE);
    ShowValue(EditD, *ValueD);
    ShowValue(EditN, *ValueN);
    ShowBitLength(Label8, *ValueE);
    ShowBitLength(Label9, *ValueD);
    ShowBitLength(Label4, *ValueN);
}

void TRSATest::EnterBusy() {
    Back->setEnabled(false);
    AniIndicator->setEnabled(true);
    AniIndicator->show();
    ProgressPanel->Begin(nullptr);
}

void TRSATest::LeaveBusy() {
    AniIndicator->setEnabled(false);
    AniIndicator->hide();
    ProgressPanel->End();
    Back->setEnabled(true);
    if (FKeyCheckPending) QTimer::singleShot(0, this, [this] { UpdateKeyCheck(); });
}

std::optional<QString> TRSATest::ExecuteOpenDialog(const QString& Filter) {
    return Dialogs().OpenFile(this, Filter);
}

std::optional<QString> TRSATest::ExecuteSaveDialog(const QString& Filter) {
    return Dialogs().SaveFile(this, Filter, DialogDefaultExt);
}
