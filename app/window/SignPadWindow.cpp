#include "SignPadWindow.h"

#include <QComboBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "DesignArea.h"
#include "RSAForm.h"
#include "SignPadCryptTab.h"
#include "SignPadHost.h"
#include "SignPadLessonTab.h"
#include "SignPadSignTab.h"

TSignPadWindow::TSignPadWindow(TRSATest* Main) : QWidget(Main, Qt::Window) {
    setObjectName(QStringLiteral("SignPadWindow"));
    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("SignPadTabs"));
    // The main window's values are read only while no worker of its own can
    // change them.
    FHost = new TSignPadHost(this, Tabs, [Main]() -> std::optional<TKeySetParts> {
        if (Main->WorkRunning() || !Main->Back->isEnabled()) return std::nullopt;
        return Main->ShownKeySet();
    });
    SignTab = new TSignPadSignTab(*FHost, Tabs);
    CryptTab = new TSignPadCryptTab(*FHost, Tabs);
    LessonTab = new TSignPadLessonTab(*FHost, Tabs);
    Tabs->addTab(SignTab, QString());
    Tabs->addTab(CryptTab, QString());
    Tabs->addTab(LessonTab, QString());
    auto* Column = new QVBoxLayout(this);
    Column->addWidget(Tabs);
    // After the main window's own handler, which installs the language.
    connect(Main->ComboBoxLang, &QComboBox::currentIndexChanged, this, [this] { Retranslate(); });
    Retranslate();
    resize(900, 680);
}

void TSignPadWindow::Retranslate() {
    setWindowTitle(LangText("$SignPadTitle"));
    Tabs->setTabText(0, LangText("$SignPadSignTab"));
    Tabs->setTabText(1, LangText("$SignPadCryptTab"));
    Tabs->setTabText(2, LangText("$SignPadLessonTab"));
    SignTab->Retranslate();
    CryptTab->Retranslate();
    LessonTab->Retranslate();
}

TSignPadWindow* OpenSignPadWindow(TRSATest* Main) {
    auto* Window = Main->findChild<TSignPadWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!Window) Window = new TSignPadWindow(Main);
    Window->show();
    Window->raise();
    Window->activateWindow();
    return Window;
}
