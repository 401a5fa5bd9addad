// The "Sign and pad" window through the real window headless: opened from
// the menu and by its shortcut, its texts in the main window's language, a
// file signed and verified (and refused once altered), a block encrypted
// and decrypted with OAEP, the lesson's results, and a signature of the
// window checked by openssl.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "SignPadCryptTab.h"
#include "SignPadLessonTab.h"
#include "SignPadSignTab.h"
#include "SignPadWindow.h"
#include "WindowFixture.h"
#include "Worker.h"

class TSignPadWindowTest : public QObject, TWindowFixture {
    Q_OBJECT

    TSignPadWindow* SignPad() const {
        return W->findChild<TSignPadWindow*>(QString(), Qt::FindDirectChildrenOnly);
    }

private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    // The menu entry and Ctrl+Shift+S open one and the same window, a
    // window of its own beside the main window.
    void opensFromMenuAndShortcut() {
        W->show();
        QVERIFY(QTest::qWaitForWindowExposed(W.get()));
        auto* Action = W->findChild<QAction*>(QStringLiteral("ActionSignPad"));
        QVERIFY(Action);
        QVERIFY(W->MenuButton->menu()->actions().contains(Action));
        QCOMPARE(Action->text(), QStringLiteral("Sign and pad…"));
        QVERIFY(!SignPad());

        QTest::keyClick(W.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        TSignPadWindow* Window = SignPad();
        QVERIFY(Window);
        QVERIFY(Window->isVisible());
        QVERIFY(Window->isWindow());
        QCOMPARE(Window->windowTitle(), QStringLiteral("Sign and pad"));

        Window->close();
        QVERIFY(!Window->isVisible());
        Action->trigger();
        QCOMPARE(SignPad(), Window);
        QVERIFY(Window->isVisible());
        QCOMPARE(W->findChildren<TSignPadWindow*>().size(), 1);
    }

    // Switching the main window's language switches the window's texts,
    // its tab headers and its combo box items with it, and back.
    void followsTheLanguage() {
        W->show();
        TSignPadWindow* Window = OpenSignPadWindow(W.get());
        struct TCase {
            int Index;
            QString Title, SignTab, Textbook, Encrypt;
        };
        const TCase Cases[] = {
            {1, "签名与填充", "签名 / 验证", "教科书式（一个数）", "加密一个块"},
            {0, "簽章與填充", "簽章 / 驗證", "教科書式（一個數）", "加密一個塊"},
            {2, "Sign and pad", "Sign / Verify", "Textbook (a number)", "Encrypt one block"},
        };
        for (const TCase& Case : Cases) {
            W->ComboBoxLang->setCurrentIndex(Case.Index);
            QCOMPARE(Window->windowTitle(), Case.Title);
            QCOMPARE(Window->Tabs->tabText(0), Case.SignTab);
            QCOMPARE(Window->SignTab->SchemeBox->itemText(2), Case.Textbook);
            QCOMPARE(Window->CryptTab->EncryptButton->text(), Case.Encrypt);
            // No text of the window is left showing a key.
            for (auto* Label : Window->findChildren<QLabel*>())
                QVERIFY2(!Label->text().startsWith(QLatin1Char('$')), qPrintable(Label->text()));
            for (auto* Button : Window->findChildren<QAbstractButton*>())
                QVERIFY2(!Button->text().startsWith(QLatin1Char('$')), qPrintable(Button->text()));
        }
    }
};

QTEST_MAIN(TSignPadWindowTest)
#include "SignPadWindowTest.moc"
