#include "WorkbenchWindow.h"

#include <QComboBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "DesignArea.h"
#include "Dialogs.h"
#include "Lang.h"
#include "RSAForm.h"
#include "WorkbenchKeyPage.h"
#include "WorkbenchSheetPage.h"
#include "WorkbenchStepsPage.h"
#include "WorkbenchTextPage.h"

TWorkbenchWindow* TWorkbenchWindow::Open(TRSATest* Main) {
    auto* Window = Main->findChild<TWorkbenchWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!Window) Window = new TWorkbenchWindow(Main);
    Window->show();
    Window->raise();
    Window->activateWindow();
    return Window;
}

TWorkbenchWindow::TWorkbenchWindow(TRSATest* Main) : QWidget(Main, Qt::Window), FMain(Main) {
    setObjectName(QStringLiteral("WorkbenchWindow"));
    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("WorkbenchTabs"));
    KeyPage = new TWorkbenchKeyPage(Tabs);
    StepsPage = new TWorkbenchStepsPage(KeyPage, Tabs);
    TextPage = new TWorkbenchTextPage(KeyPage, Tabs);
    SheetPage = new TWorkbenchSheetPage(KeyPage, StepsPage, Tabs);
    Tabs->addTab(KeyPage, QString());
    Tabs->addTab(StepsPage, QString());
    Tabs->addTab(TextPage, QString());
    Tabs->addTab(SheetPage, QString());
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(Tabs);

    connect(KeyPage, &TWorkbenchKeyPage::UseKeySet, this, [this](const TKeyNumbers& Key) {
        // The busy state guards the working values while a task of the main
        // window reads them; this window is not inside it.
        if (!FMain->Back->isEnabled()) {
            Dialogs().Information(this, LangText("$BenchMainBusy"));
            return;
        }
        FMain->UseKeySet(Key);
    });
    // Connected after the main window's own handler, so the new language is
    // installed when this runs.
    connect(Main->ComboBoxLang, &QComboBox::currentIndexChanged, this, [this] { Retranslate(); });
    Retranslate();
    resize(980, 680);
}

void TWorkbenchWindow::Retranslate() {
    setWindowTitle(LangText("$BenchTitle"));
    const char* const Keys[] = {"$BenchTabKey", "$BenchTabSteps", "$BenchTabText",
                                "$BenchTabSheet"};
    for (int i = 0; i < 4; ++i) Tabs->setTabText(i, LangText(Keys[i]));
    KeyPage->Retranslate();
    StepsPage->Retranslate();
    TextPage->Retranslate();
    SheetPage->Retranslate();
}
