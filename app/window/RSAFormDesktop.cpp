// The window as a desktop program: its icon and desktop file name, the menu
// button with the About box, keyboard use, files dropped on the path edits
// and the key rows, tooltips and Qt's own texts in the window's language, and
// a first size that fits the screen.
#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "AboutBox.h"
#include "Application.h"
#include "BreakWindow.h"
#include "DesignArea.h"
#include "DropTargets.h"
#include "FileVersion.h"
#include "KeyFileKind.h"
#include "KeyboardNavigation.h"
#include "QtTranslations.h"
#include "RSAForm.h"
#include "SignPadWindow.h"
#include "Tooltips.h"
#include "WindowSizing.h"
#include "WorkbenchWindow.h"

// The name of the installed desktop entry and icon.
static const QString DesktopId = QStringLiteral("io.vantorel.rsatool");

void TRSATest::BuildDesktop() {
    QIcon Icon;
    for (int Size : {48, 128, 256})
        Icon.addFile(QStringLiteral(":/icons/%1.png").arg(Size), QSize(Size, Size));
    setWindowIcon(Icon);
    QGuiApplication::setDesktopFileName(DesktopId);

    // In the free space of the button row, between Button9 (ending at 1035)
    // and ComboBoxLang (starting at 1075).
    MenuButton = new QToolButton(Panel4);
    MenuButton->setObjectName(QStringLiteral("MenuButton"));
    MenuButton->setText(QStringLiteral("☰"));
    MenuButton->setFocusPolicy(Qt::StrongFocus);
    MenuButton->setPopupMode(QToolButton::InstantPopup);
    auto* Menu = new QMenu(MenuButton);
    ActionAbout = Menu->addAction(QStringLiteral("$MenuAbout"));
    ActionAbout->setObjectName(QStringLiteral("ActionAbout"));
    ActionAbout->setShortcut(QKeySequence::HelpContents);
    ActionAbout->setShortcutContext(Qt::WindowShortcut);
    addAction(ActionAbout);
    connect(ActionAbout, &QAction::triggered, this,
            [this] { Guarded([this] { ShowAboutBox(); }); });
    MenuButton->setMenu(Menu);
    Panel4->Place(MenuButton, QRect(1040, 4, 30, 32));
    setTabOrder(Button9, MenuButton);
    setTabOrder(MenuButton, ComboBoxLang);

    // The tab headers take the focus from Tab whatever the desktop's
    // preference, so the tabs can be switched with the arrow keys.
    TabControl1->tabBar()->setFocusPolicy(Qt::StrongFocus);
    InstallKeyboardNavigation(this);
    FitDialogsToScreen(this);
    KeepFocusWhileDisabled(Back);

    AcceptFileDrops(Edit1, [this](const QString& Path) { Edit1->setText(Path); });
    AcceptFileDrops(Edit2, [this](const QString& Path) { Edit2->setText(Path); });
    // The key rows take a key file of any of the three kinds, by its header.
    for (TDesignArea* Row : {Panel5, Panel6, Panel7})
        AcceptFileDrops(Row, [this](const QString& Path) {
            Guarded(
                [&] { LoadKeysFrom(DetectKeyFileKind(Path).value_or(TKeyFileKind::Both), Path); });
        });
    AddMenuWindow(QStringLiteral("ActionWorkbench"), QStringLiteral("$MenuWorkbench"),
                  TWorkbenchWindow::Shortcut, [this] { TWorkbenchWindow::Open(this); });
    AddMenuWindow(QStringLiteral("ActionBreak"), QStringLiteral("$MenuBreak"),
                  TBreakWindow::Shortcut, [this] { OpenBreakWindow(this); });
    AddMenuWindow(QStringLiteral("ActionSignPad"), QStringLiteral("$MenuSignPad"),
                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                  [this] { OpenSignPadWindow(this); });
}

void TRSATest::ApplyDesktopLanguage(const QString& Code) {
    FLanguage = Lang->GetLangStr(Code);
    InstallQtTranslations(Code);
    ApplyTooltips(this, FLanguage);
    ActionAbout->setText(LangText(FLanguage, QStringLiteral("$MenuAbout")));
    for (const auto& [Action, TextKey] : FMenuWindows) Action->setText(LangText(FLanguage, TextKey));
}

QAction* TRSATest::AddMenuWindow(const QString& ObjectName, const QString& TextKey,
                                 const QKeySequence& Shortcut, std::function<void()> Open) {
    QMenu* Menu = MenuButton->menu();
    auto* Action = new QAction(FLanguage ? LangText(FLanguage, TextKey) : TextKey, Menu);
    Action->setObjectName(ObjectName);
    Action->setShortcut(Shortcut);
    Action->setShortcutContext(Qt::WindowShortcut);
    // Above About, in the order of adding.
    Menu->insertAction(ActionAbout, Action);
    addAction(Action);
    connect(Action, &QAction::triggered, this,
            [Open = std::move(Open)] { Guarded([&] { Open(); }); });
    FMenuWindows.emplace_back(Action, TextKey);
    return Action;
}

QString TRSATest::KeyFileDialogFilter(bool Save) const {
    return KeyFileFilter + QLatin1Char('|') +
           LangText(FLanguage, QStringLiteral("$KeyFilesFilter")) + QStringLiteral("|*.TXT") +
           (Save ? KeyFileSaveExtras : KeyFileOpenExtras);
}

void TRSATest::ShowAboutBox() {
    if (FAboutBox) {
        FAboutBox->raise();
        FAboutBox->activateWindow();
        return;
    }
    FAboutBox = new TAboutBox(FLanguage, FileVersionText(), this);
    FAboutBox->setAttribute(Qt::WA_DeleteOnClose);
    FAboutBox->open();
}

TAboutBox* TRSATest::AboutBox() const { return FAboutBox; }

void TRSATest::FitToScreen() {
    QScreen* Screen = screen();
    if (!Screen) return;
    // Before the first show the frame is not known yet; allow for a title
    // bar and borders.
    const QSize Frame = FrameAllowance(this);
    const QSize Available = Screen->availableGeometry().size();
    setMinimumSize(MinimumWindowSize(DesignSize, Available, Frame));
    resize(FirstWindowSize(DesignSize, Available, Frame));
}
