// The window's part in long work: the progress panel over the tabs, the
// cancel button and Esc, and the question asked when the window is closed
// while work runs.
#include <QKeySequence>
#include <QShortcut>
#include <QTabWidget>

#include "BusyIndicator.h"
#include "KeyGeneration.h"
#include "ProgressPanel.h"
#include "RSAForm.h"
#include "TaskControl.h"

void TRSATest::BuildProgressPanel() {
    ProgressPanel = new TProgressPanel(this, TabControl1);
    ProgressPanel->HoldIndicator(AniIndicator);
    connect(ProgressPanel, &TProgressPanel::CancelRequested, this, &TRSATest::CancelWork);
    auto* Escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    Escape->setContext(Qt::WindowShortcut);
    connect(Escape, &QShortcut::activated, this, &TRSATest::CancelWork);
}

void TRSATest::CancelWork() {
    if (FTaskControl) FTaskControl->Cancel();
    // A generation's completion runs at once and clears FKeyGeneration.
    if (const auto Generation = FKeyGeneration) Generation->Cancel();
}
