// The window as a desktop program, through the real window headless: keyboard
// paths, shortcuts and focus, files dropped on the path edits and the key
// rows, Qt's own texts in the window's language, tooltips, the menu button
// and the About box, the first size, and the dialogs' purposes.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <memory>

#include "AboutBox.h"
#include "Application.h"
#include "DesignArea.h"
#include "Dialogs.h"
#include "FakeDialogs.h"
#include "KeyFileKind.h"
#include "KeyboardNavigation.h"
#include "RSAForm.h"
#include "SystemLanguage.h"
#include "WindowSizing.h"
#include "Worker.h"

namespace {

// Key files written from their description: mark, header, CR LF lines.
const QByteArray PublicKeyFile("\xEF\xBB\xBFVantorel RSA Public Key\r\nC5\r\n11\r\n");
const QByteArray BothKeysFile("\xEF\xBB\xBFVantorel RSA Keys\r\n0c5\r\n 11\r\n3b\r\n");

QString WriteFile(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Bytes) {
    const QString Path = Dir.filePath(Name);
    QFile File(Path);
    if (File.open(QIODevice::WriteOnly)) File.write(Bytes);
    return Path;
}

// Drags Paths over Target and drops them; gives whether the drop was taken.
bool DropFiles(QWidget* Target, const QStringList& Paths) {
    QMimeData Data;
    QList<QUrl> Urls;
    for (const QString& Path : Paths) Urls << QUrl::fromLocalFile(Path);
    Data.setUrls(Urls);
    const QPointF At(Target->width() / 2.0, Target->height() / 2.0);
    QDragEnterEvent Enter(At.toPoint(), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target, &Enter);
    if (!Enter.isAccepted()) return false;
    QDropEvent Drop(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target, &Drop);
    return Drop.isAccepted();
}

// The text of the OK button of a standard button box, as Qt translates it.
QString OkText() {
    QDialogButtonBox Box(QDialogButtonBox::Ok);
    return Box.button(QDialogButtonBox::Ok)->text();
}

// Claims Ctrl+E and Ctrl+D in the shortcut override, as a line edit does
// where the desktop binds them to end of line and delete (X11; the
// offscreen platform binds keys the Windows way).
class TClaimsEditKeys final : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() != QEvent::ShortcutOverride) return false;
        const auto* Key = static_cast<QKeyEvent*>(Event);
        if (Key->modifiers() != Qt::ControlModifier ||
            (Key->key() != Qt::Key_E && Key->key() != Qt::Key_D))
            return false;
        Event->accept();
        return true;
    }
};

}  // namespace

class TDesktopTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFakeDialogs> Fake;
    std::unique_ptr<TRSATest> W;

    void ShowWindow() {
        W->show();
        QApplication::setActiveWindow(W.get());
        QVERIFY(QTest::qWaitForWindowExposed(W.get()));
    }

private slots:
    void init() {
        SetSystemLocaleOverride(QLocale(QLocale::English, QLocale::UnitedStates));
        Fake = std::make_unique<TFakeDialogs>();
        W = std::make_unique<TRSATest>();
    }
    void cleanup() {
        W.reset();
        Fake.reset();
    }

    // Enter, F4 and Alt+Down on a path edit open its dialog; other keys do
    // not.
    void pathEditKeys_data() {
        QTest::addColumn<int>("Key");
        QTest::addColumn<int>("Modifiers");
        QTest::addColumn<bool>("Opens");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier) << true;
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier) << true;
        QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier) << false;
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
        QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier) << false;
    }

    void pathEditKeys() {
        QFETCH(int, Key);
        QFETCH(int, Modifiers);
        QFETCH(bool, Opens);
        ShowWindow();
        Fake->OpenAnswers.push_back(QStringLiteral("/data/source.bin"));
        Fake->SaveAnswers.push_back(QStringLiteral("/data/target.bin"));
        QVERIFY(W->Edit1->focusPolicy() & Qt::TabFocus);
        QTest::keyClick(W->Edit1, Qt::Key(Key), Qt::KeyboardModifiers(Modifiers));
        QTest::keyClick(W->Edit2, Qt::Key(Key), Qt::KeyboardModifiers(Modifiers));
        QCOMPARE(Fake->OpenFilters.size(), Opens ? 1 : 0);
        QCOMPARE(Fake->SaveFilters.size(), Opens ? 1 : 0);
        QCOMPARE(W->Edit1->text(), Opens ? QStringLiteral("/data/source.bin") : QString());
        QCOMPARE(W->Edit2->text(), Opens ? QStringLiteral("/data/target.bin") : QString());
        QVERIFY(W->Edit1->isReadOnly() && W->Edit2->isReadOnly());
    }

    // Enter and Space press a focused button; a shortcut presses its button,
    // and its tooltip names it.
    void buttonsFromTheKeyboard() {
        ShowWindow();
        const struct {
            QPushButton* Button;
            bool Save;
        } KeyButtons[] = {{W->Button1, false}, {W->Button2, true},  {W->Button3, false},
                          {W->Button7, true},  {W->Button8, false}, {W->Button9, true}};
        int Opened = 0, Saved = 0;
        for (const auto& B : KeyButtons) {
            for (Qt::Key Key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
                B.Button->setFocus();
                QTest::keyClick(B.Button, Key);
                (B.Save ? Saved : Opened) += 1;
            }
            const QKeySequence Shortcut = ActionShortcut(B.Button->objectName());
            QVERIFY(!Shortcut.isEmpty());
            QVERIFY(B.Button->toolTip().contains(Shortcut.toString(QKeySequence::NativeText)));
            QTest::keySequence(W.get(), Shortcut);
            (B.Save ? Saved : Opened) += 1;
            QCOMPARE(Fake->OpenFilters.size(), Opened);
            QCOMPARE(Fake->SaveFilters.size(), Saved);
        }
        // While busy, neither a shortcut nor Enter reaches a handler.
        W->EnterBusy();
        QTest::keySequence(W.get(), ActionShortcut(QStringLiteral("Button2")));
        QTest::keyClick(W->Button2, Qt::Key_Return);
        W->LeaveBusy();
        QCOMPARE(Fake->SaveFilters.size(), Saved);
    }

    void shortcutsAreDistinct() {
        QSet<QKeySequence> Seen;
        for (QPushButton* B : {W->Button4, W->Button5, W->Button6, W->Button1, W->Button2,
                               W->Button3, W->Button7, W->Button8, W->Button9}) {
            const QKeySequence Keys = ActionShortcut(B->objectName());
            QVERIFY2(!Keys.isEmpty(), qPrintable(B->objectName()));
            QVERIFY(!Seen.contains(Keys));
            Seen.insert(Keys);
        }
        QVERIFY(!Seen.contains(QKeySequence(Qt::Key_Escape)));
    }

    // Ctrl+G generates a key set; the focus comes back to where it was.
    void generateFromTheKeyboard() {
        ShowWindow();
        for (QSpinBox* Box : {W->NumberBox1, W->NumberBox2, W->NumberBox3}) Box->setValue(16);
        W->Button8->setFocus();
        QTest::keySequence(W.get(), ActionShortcut(QStringLiteral("Button4")));
        QVERIFY(!W->Back->isEnabled());
        TWorker::WaitForAll();
        QVERIFY(W->Back->isEnabled());
        QVERIFY(!W->EditN->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), W->Button8);
    }

    // Tab leaves the memo; Ctrl+Tab types a tab and stays.
    void memoTab() {
        ShowWindow();
        W->TabControl1->setCurrentIndex(0);
        W->Memo1->setFocus();
        QTest::keyClicks(W->Memo1, QStringLiteral("ab"));
        QTest::keyClick(W->Memo1, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(W->Memo1->toPlainText(), QStringLiteral("ab\t"));
        QCOMPARE(W->TabControl1->currentIndex(), 0);
        QVERIFY(W->Memo1->hasFocus());
        QTest::keyClick(W->Memo1, Qt::Key_Tab);
        QCOMPARE(W->Memo1->toPlainText(), QStringLiteral("ab\t"));
        QVERIFY(!W->Memo1->hasFocus());
    }

    // The request shortcuts work wherever the focus is: pressed the way a
    // real key comes (through the window system, so that a focused line
    // edit first sees the shortcut override and would claim Ctrl+E as end of
    // line and Ctrl+D as delete), each presses its button once.
    void shortcutsOverFocusedEdits() {
        ShowWindow();
        QVERIFY(QTest::qWaitForWindowActive(W.get()));
        const struct {
            QWidget* Focus;
            int Tab;
        } Targets[] = {{W->Edit1, 1}, {W->Edit2, 1},  {W->EditN, 1},      {W->EditE, 0},
                       {W->EditD, 0}, {W->EditP1, 0}, {W->NumberBox1, 0}, {W->Memo1, 0}};
        const struct {
            Qt::Key Key;
            QPushButton* Button;
        } Shortcuts[] = {{Qt::Key_E, W->Button5}, {Qt::Key_D, W->Button6}, {Qt::Key_1, W->Button1}};
        TClaimsEditKeys Claims;
        for (const auto& Target : Targets) {
            Target.Focus->installEventFilter(&Claims);
            W->TabControl1->setCurrentIndex(Target.Tab);
            Target.Focus->setFocus();
            QCOMPARE(QApplication::focusWidget(), Target.Focus);
            for (const auto& Shortcut : Shortcuts) {
                QSignalSpy Clicked(Shortcut.Button, &QPushButton::clicked);
                QTest::keyClick(W->windowHandle(), Shortcut.Key, Qt::ControlModifier);
                QVERIFY2(Clicked.size() == 1, qPrintable(Target.Focus->objectName()));
                TWorker::WaitForAll();
                QTRY_VERIFY(W->Back->isEnabled());
                QCOMPARE(QApplication::focusWidget(), Target.Focus);
            }
            Target.Focus->removeEventFilter(&Claims);
        }
        // The edits keep their own keys that the window does not use.
        W->TabControl1->setCurrentIndex(0);
        W->Memo1->setFocus();
        QTest::keyClick(W->windowHandle(), 'a');
        QTest::keyClick(W->windowHandle(), 'b');
        QTest::keyClick(W->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(W->Memo1->textCursor().selectedText(), QStringLiteral("ab"));
    }

    // Every control a user can reach takes the focus from Tab, the menu
    // button between Button9 and the language box.
    void focusChain() {
        ShowWindow();
        QWidget* Chain[] = {
            W->NumberBox1, W->EditP1,     W->NumberBox2,  W->EditP2,  W->NumberBox3,
            W->EditE0,     W->EditN,      W->EditE,       W->EditD,   W->TabControl1->tabBar(),
            W->Edit1,      W->Edit2,      W->Button4,     W->Button5, W->Button6,
            W->Button1,    W->Button2,    W->Button3,     W->Button7, W->Button8,
            W->Button9,    W->MenuButton, W->ComboBoxLang};
        Chain[0]->setFocus();
        for (QWidget* Expected : Chain) {
            QCOMPARE(QApplication::focusWidget(), Expected);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
    }

    void fileDrops() {
        ShowWindow();
        QTemporaryDir Dir;
        const QString Plain = WriteFile(Dir, QStringLiteral("plain"), "data");
        const QString Other = WriteFile(Dir, QStringLiteral("other.bin"), "more");
        const QString Public = WriteFile(Dir, QStringLiteral("public.txt"), PublicKeyFile);
        const QString Both = WriteFile(Dir, QStringLiteral("both"), BothKeysFile);

        // The path edits take one file, not a folder or two files.
        QVERIFY(DropFiles(W->Edit1, {Plain}));
        QCOMPARE(W->Edit1->text(), Plain);
        QVERIFY(DropFiles(W->Edit2, {Other}));
        QCOMPARE(W->Edit2->text(), Other);
        QVERIFY(!DropFiles(W->Edit1, {Dir.path()}));
        QVERIFY(!DropFiles(W->Edit1, {Plain, Other}));
        QCOMPARE(W->Edit1->text(), Plain);

        // A key file on any key row loads as its kind's button would.
        QVERIFY(DropFiles(W->EditD, {Public}));
        QCOMPARE(W->EditN->text(), QStringLiteral("C5"));
        QCOMPARE(W->EditE->text(), QStringLiteral("11"));
        QCOMPARE(W->Label4->text(), QStringLiteral("「8」"));
        QCOMPARE(W->EditD->text(), QString());
        QVERIFY(DropFiles(W->Label1, {Both}));
        QCOMPARE(W->EditD->text(), QStringLiteral("3B"));
        QCOMPARE(W->Label9->text(), QStringLiteral("「6」"));
        // Anything else on the key rows is refused with the file's name and
        // changes nothing.
        QVERIFY(Fake->Errors.isEmpty() && Fake->Informations.isEmpty());
        QVERIFY(DropFiles(W->Panel6, {Plain}));
        QCOMPARE(W->EditN->text(), QStringLiteral("C5"));
        QCOMPARE(Fake->Errors.size(), 1);
        QVERIFY(Fake->Errors[0].contains(Plain));
        QVERIFY(Fake->Informations.isEmpty());
        QVERIFY(Fake->OpenFilters.isEmpty());

        // Nothing is taken while busy.
        W->EnterBusy();
        QVERIFY(!DropFiles(W->Edit2, {Plain}));
        QVERIFY(!DropFiles(W->EditN, {Public}));
        W->LeaveBusy();
        QCOMPARE(W->Edit2->text(), Other);
    }

    void detectKeyFileKind_data() {
        QTest::addColumn<QByteArray>("Bytes");
        QTest::addColumn<int>("Kind");  // -1: none
        QTest::newRow("public") << PublicKeyFile << int(TKeyFileKind::Public);
        QTest::newRow("private, no mark, LF")
            << QByteArray("Vantorel RSA Private Key\nC5\n3B\n") << int(TKeyFileKind::Private);
        QTest::newRow("both, header alone")
            << QByteArray("Vantorel RSA Keys") << int(TKeyFileKind::Both);
        QTest::newRow("other case") << QByteArray("vantorel rsa keys\r\n1\r\n2\r\n3\r\n") << -1;
        QTest::newRow("trailing space") << QByteArray("Vantorel RSA Keys \r\n") << -1;
        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFEV\0a\0n\0", 8) << -1;
        QTest::newRow("long first line")
            << QByteArray("Vantorel RSA Keys") + QByteArray(500, 'x') << -1;
    }

    void detectKeyFileKind() {
        QFETCH(QByteArray, Bytes);
        QFETCH(int, Kind);
        QTemporaryDir Dir;
        const auto Found = DetectKeyFileKind(WriteFile(Dir, QStringLiteral("k"), Bytes));
        QCOMPARE(Found ? int(*Found) : -1, Kind);
        QVERIFY(!DetectKeyFileKind(Dir.filePath(QStringLiteral("missing"))));
    }

    // The language box switches Qt's own texts too.
    void qtTranslationsFollowTheLanguage() {
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                           QStringLiteral("/qtbase_zh_TW.qm")))
            QSKIP("Qt's translations (qt6-translations-l10n) are not installed");
        const QString English = OkText();
        W->ComboBoxLang->setCurrentIndex(0);
        const QString Traditional = OkText();
        W->ComboBoxLang->setCurrentIndex(1);
        const QString Simplified = OkText();
        QVERIFY2(Traditional.contains(QStringLiteral("確定")), qPrintable(Traditional));
        QVERIFY2(Simplified.contains(QStringLiteral("确定")), qPrintable(Simplified));
        W->ComboBoxLang->setCurrentIndex(2);
        QCOMPARE(OkText(), English);
        QVERIFY(English.contains(QStringLiteral("OK")));
    }

    // Every control has a tooltip in every language; ranges are named.
    void tooltips() {
        QList<QWidget*> Controls;
        for (QWidget* Control : W->Back->findChildren<QWidget*>())
            if (qobject_cast<QLabel*>(Control) || qobject_cast<QAbstractButton*>(Control) ||
                qobject_cast<QLineEdit*>(Control) || qobject_cast<QComboBox*>(Control) ||
                qobject_cast<QAbstractSpinBox*>(Control) || Control == W->Memo1)
                // Not the parts Qt builds inside a number box or a tab bar,
                // nor the key check mark, an action shown inside EditN.
                if (!Control->parentWidget()->inherits("QAbstractSpinBox") &&
                    !Control->parentWidget()->inherits("QTabBar") &&
                    !Control->inherits("QLineEditIconButton"))
                    Controls << Control;
        QVERIFY(Controls.size() >= 44);
        QStringList Previous;
        for (int Language : {0, 1, 2}) {
            W->ComboBoxLang->setCurrentIndex(Language);
            QStringList Tips;
            for (QWidget* Control : Controls) {
                QVERIFY2(!Control->toolTip().isEmpty(), qPrintable(Control->objectName()));
                QVERIFY2(!Control->toolTip().startsWith(QLatin1Char('$')),
                         qPrintable(Control->objectName()));
                Tips << Control->toolTip();
            }
            for (int Tab : {0, 1}) QVERIFY(!W->TabControl1->tabToolTip(Tab).isEmpty());
            QVERIFY(Tips != Previous);
            Previous = Tips;
        }
        QVERIFY(W->NumberBox1->toolTip().contains(QStringLiteral("16 to 1024")));
        QVERIFY(W->NumberBox2->toolTip().contains(QStringLiteral("16 to 1024")));
        QVERIFY(W->NumberBox3->toolTip().contains(QStringLiteral("16 to 64")));
        QVERIFY(W->Label4->toolTip().contains(QStringLiteral("bits")));
        QVERIFY(W->Label7->toolTip().contains(QStringLiteral("Public Start")));
    }

    // The menu button sits in the free space of the button row, opens from
    // the keyboard, and leads to the About box; F1 does too.
    void menuAndAbout() {
        QCOMPARE(TDesignArea::DesignRect(W->MenuButton), QRect(1040, 4, 30, 32));
        QVERIFY(W->Panel4->isAncestorOf(W->MenuButton));
        ShowWindow();
        for (QWidget* Placed :
             {static_cast<QWidget*>(W->Button9), static_cast<QWidget*>(W->ComboBoxLang)})
            QVERIFY(!Placed->geometry().intersects(W->MenuButton->geometry()));

        int Shown = 0;
        connect(W->MenuButton->menu(), &QMenu::aboutToShow, this, [&] {
            ++Shown;
            QTimer::singleShot(0, W->MenuButton->menu(), &QMenu::close);
        });
        W->MenuButton->setFocus();
        QTest::keyClick(W->MenuButton, Qt::Key_Return);
        QTest::keyClick(W->MenuButton, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(Shown, 2);

        W->ComboBoxLang->setCurrentIndex(1);
        QCOMPARE(W->ActionAbout->text(), QStringLiteral("关于 Vantorel RSA Tool…"));
        W->ActionAbout->trigger();
        TAboutBox* Box = W->AboutBox();
        QVERIFY(Box);
        QVERIFY(Box->isVisible());
        QVERIFY(Box->Body().contains(QStringLiteral("许可证：MIT")));
        QVERIFY(Box->Body().contains(QStringLiteral("不能保护真正的秘密")));
        QVERIFY(Box->Body().contains(QString::fromLatin1(qVersion())));
        Box->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!W->AboutBox());

        W->ComboBoxLang->setCurrentIndex(2);
        QApplication::setActiveWindow(W.get());
        QTest::keyClick(W.get(), Qt::Key_F1);
        QVERIFY(W->AboutBox());
        QVERIFY(W->AboutBox()->Body().contains(QStringLiteral("without padding")));
        QVERIFY(W->AboutBox()->Body().contains(QStringLiteral("Version ")));
        QCOMPARE(W->AboutBox()->windowTitle(), QStringLiteral("About Vantorel RSA Tool"));
    }

    // The described key-file entry follows the designed one, in the
    // window's language.
    void keyFileFilterDescription() {
        W->ComboBoxLang->setCurrentIndex(1);
        W->Button8->click();
        W->ComboBoxLang->setCurrentIndex(0);
        W->Button9->click();
        QCOMPARE(Fake->OpenFilters,
                 QStringList{KeyFileFilter + QStringLiteral("|密钥文件 (*.TXT)|*.TXT") +
                             KeyFileOpenExtras});
        QCOMPARE(Fake->SaveFilters,
                 QStringList{KeyFileFilter + QStringLiteral("|密鑰文件 (*.TXT)|*.TXT") +
                             KeyFileSaveExtras});
    }

    // The first size fits the screen at every scale factor, in the design's
    // proportions, as large as fits; the minimum never exceeds it.
    void windowSizing_data() {
        QTest::addColumn<QSize>("Available");
        QTest::addColumn<QSize>("Frame");
        QTest::newRow("1920x1080 at 1") << QSize(1920, 1040) << QSize(16, 40);
        QTest::newRow("1920x1080 at 1.25") << QSize(1536, 832) << QSize(16, 40);
        QTest::newRow("1920x1080 at 1.5") << QSize(1280, 693) << QSize(16, 40);
        QTest::newRow("1920x1080 at 2") << QSize(960, 520) << QSize(16, 40);
        QTest::newRow("1366x768 at 1") << QSize(1366, 728) << QSize(16, 40);
        QTest::newRow("1280x720 at 1.5") << QSize(853, 453) << QSize(16, 40);
        QTest::newRow("800x600, no frame") << QSize(800, 600) << QSize(0, 0);
        QTest::newRow("exactly the design") << QSize(1216, 540) << QSize(16, 40);
    }

    void windowSizing() {
        QFETCH(QSize, Available);
        QFETCH(QSize, Frame);
        const QSize Design = TRSATest::DesignSize;
        const QSize First = FirstWindowSize(Design, Available, Frame);
        const QSize Minimum = MinimumWindowSize(Design, Available, Frame);
        QVERIFY(First.width() + Frame.width() <= Available.width());
        QVERIFY(First.height() + Frame.height() <= Available.height());
        QVERIFY(First.width() <= Design.width() && First.height() <= Design.height());
        // The design's proportions, to a pixel.
        QVERIFY(qAbs(First.width() * Design.height() - First.height() * Design.width()) <=
                Design.width());
        if (First != Design) {
            // As large as fits in 95 % of the screen.
            const bool WidthBound = First.width() + Frame.width() >= Available.width() * 0.95 - 1;
            const bool HeightBound =
                First.height() + Frame.height() >= Available.height() * 0.95 - 1;
            QVERIFY(WidthBound || HeightBound);
        }
        QVERIFY(Minimum.width() <= First.width() && Minimum.height() <= First.height());
        QVERIFY(Minimum.width() <= Design.width() * 3 / 4 + 1);
        if (First == Design) QCOMPARE(Minimum, QSize(900, 375));
    }

    // Shown on a screen smaller than the design (the offscreen screen is
    // 800 by 600), the window fits it, centred.
    void windowFitsItsScreen() {
        ShowWindow();
        const QRect Screen = W->screen()->availableGeometry();
        QVERIFY(Screen.contains(W->frameGeometry()));
        QVERIFY((W->frameGeometry().center() - Screen.center()).manhattanLength() <= 2);
        QVERIFY(W->width() >= W->minimumWidth() && W->height() >= W->minimumHeight());
        QVERIFY(!W->windowIcon().isNull());
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("io.vantorel.rsatool"));
    }

    // A dialog larger than its screen (the offscreen screen is 800 by 600)
    // opens within the screen's available geometry, as large as fits; one
    // that fits keeps its size.
    void dialogsFitTheScreen_data() {
        QTest::addColumn<QSize>("Wanted");
        QTest::addColumn<QPoint>("At");
        QTest::newRow("details at twice the scale") << QSize(1920, 1280) << QPoint(-1, -1);
        QTest::newRow("too wide") << QSize(2000, 300) << QPoint(-1, -1);
        QTest::newRow("moved off the screen") << QSize(400, 300) << QPoint(700, 550);
        QTest::newRow("fits") << QSize(400, 300) << QPoint(-1, -1);
    }

    void dialogsFitTheScreen() {
        QFETCH(QSize, Wanted);
        QFETCH(QPoint, At);
        ShowWindow();
        QDialog Dialog(W.get());
        Dialog.resize(Wanted);
        if (At.x() >= 0) Dialog.move(At);
        Dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Dialog));
        const QRect Available = W->screen()->availableGeometry();
        QVERIFY2(Available.contains(Dialog.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(Dialog.frameGeometry().x())
                                .arg(Dialog.frameGeometry().y())
                                .arg(Dialog.frameGeometry().width())
                                .arg(Dialog.frameGeometry().height())));
        if (Wanted.width() <= Available.width() - 16 && Wanted.height() <= Available.height() - 40)
            QCOMPARE(Dialog.size(), Wanted);
        else
            QVERIFY(Dialog.width() >= Available.width() / 2 ||
                    Dialog.height() >= Available.height() / 2);
    }

    void fittedWindowSize_data() {
        QTest::addColumn<QSize>("Wanted");
        QTest::addColumn<QSize>("Minimum");
        QTest::addColumn<QSize>("Fitted");
        QTest::newRow("fits") << QSize(720, 420) << QSize(0, 0) << QSize(720, 420);
        QTest::newRow("twice the scale") << QSize(960, 640) << QSize(100, 100) << QSize(784, 460);
        QTest::newRow("tall") << QSize(300, 900) << QSize(0, 0) << QSize(300, 460);
        QTest::newRow("minimum wins") << QSize(960, 640) << QSize(900, 100) << QSize(900, 460);
    }

    void fittedWindowSize() {
        QFETCH(QSize, Wanted);
        QFETCH(QSize, Minimum);
        QFETCH(QSize, Fitted);
        QCOMPARE(FittedWindowSize(Wanted, Minimum, QSize(800, 500), QSize(16, 40)), Fitted);
    }

    // Made smaller than its design (a small screen, a large scale factor),
    // the window keeps every caption whole in each language: every item of
    // the form boxes fits the room left by the padding and the arrow, and
    // the text is no smaller than the layout and never larger than the
    // desktop's; at the design size it is the desktop's.
    void captionsFitSmallWindows() {
        ShowWindow();
        W->setMinimumSize(0, 0);
        W->resize(1200, 500);
        QCOMPARE(W->Back->FontScale(), 1.0);
        W->resize(744, 310);  // about 62 %
        const double Layout = 744.0 / 1200;
        for (int Language : {0, 1, 2}) {
            W->ComboBoxLang->setCurrentIndex(Language);
            QVERIFY(W->Back->FontScale() >= Layout && W->Back->FontScale() <= 1.0);
            for (QComboBox* Box :
                 {W->ComboBox1, W->ComboBox2, W->ComboBox3, W->ComboBox4, W->ComboBoxLang}) {
                QStyleOptionComboBox Option;
                Option.initFrom(Box);
                const QRect Room = Box->style()->subControlRect(QStyle::CC_ComboBox, &Option,
                                                                QStyle::SC_ComboBoxEditField, Box);
                for (int I = 0; I < Box->count(); ++I)
                    QVERIFY2(Box->fontMetrics().horizontalAdvance(Box->itemText(I)) <= Room.width(),
                             qPrintable(Box->itemText(I)));
            }
            for (QPushButton* Button : W->Back->findChildren<QPushButton*>())
                QVERIFY2(
                    Button->fontMetrics().horizontalAdvance(Button->text()) <= Button->width() - 4,
                    qPrintable(Button->text()));
            for (QLabel* Label : W->Back->findChildren<QLabel*>())
                if (!Label->property("bitLength").toBool())
                    QVERIFY2(
                        Label->fontMetrics().horizontalAdvance(Label->text()) <= Label->width(),
                        qPrintable(Label->text()));
        }
        // The Chinese captions are short: their text stays larger than the
        // layout's share.
        W->ComboBoxLang->setCurrentIndex(0);
        QVERIFY(W->Back->FontScale() > Layout + 0.05);
        W->resize(1200, 500);
        QCOMPARE(W->Back->FontScale(), 1.0);
    }

    void dialogPurposes() {
        QCOMPARE(DialogPurpose(AllFilesFilter, false), TDialogPurpose::Source);
        QCOMPARE(DialogPurpose(AllFilesFilter, true), TDialogPurpose::Destination);
        QCOMPARE(DialogPurpose(KeyFileFilter, false), TDialogPurpose::KeyFiles);
        QCOMPARE(DialogPurpose(W->KeyFileDialogFilter(true), true), TDialogPurpose::KeyFiles);
    }

    // The Qt open dialog keeps an existing name without a dot as it is, and
    // each purpose starts in the folder it last chose from.
    void qtOpenDialog() {
        Fake.reset();  // the real dialogs
        QTemporaryDir Keys, Sources;
        const QString Dotless = WriteFile(Sources, QStringLiteral("notes"), "x");
        const QString Key = WriteFile(Keys, QStringLiteral("key.txt"), PublicKeyFile);
        QStringList StartFolders;
        auto Answer = [&](const QString& Path) {
            QTimer::singleShot(0, [&StartFolders, Path] {
                auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!Dialog) return;
                StartFolders << Dialog->directory().absolutePath();
                Dialog->selectFile(Path);
                QMetaObject::invokeMethod(Dialog, "accept");
            });
        };
        Answer(Dotless);
        QCOMPARE(Dialogs().OpenFile(W.get(), AllFilesFilter), std::optional<QString>(Dotless));
        Answer(Key);
        QCOMPARE(Dialogs().OpenFile(W.get(), KeyFileFilter), std::optional<QString>(Key));
        Answer(Dotless);
        Dialogs().OpenFile(W.get(), AllFilesFilter);
        Answer(Key);
        Dialogs().OpenFile(W.get(), KeyFileFilter);
        QCOMPARE(StartFolders.size(), 4);
        QCOMPARE(StartFolders[2], QDir(Sources.path()).absolutePath());
        QCOMPARE(StartFolders[3], QDir(Keys.path()).absolutePath());
    }
};

int main(int Argc, char** Argv) {
    TApplication Application(Argc, Argv);
    TDesktopTest Test;
    return QTest::qExec(&Test, Argc, Argv);
}

#include "DesktopTest.moc"
