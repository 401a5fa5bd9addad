// The main window: start state, caption and file version, layout and
// scaling, busy protocol, default error handling and closing.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <stdexcept>

#include "Application.h"
#include "BusyIndicator.h"
#include "DesignArea.h"
#include "FakeDialogs.h"
#include "FileVersion.h"
#include "KeyFiles.h"
#include "Long.h"
#include "ProgressPanel.h"
#include "RSAForm.h"
#include "SystemLanguage.h"
#include "WholeFile.h"
#include "TaskHold.h"

namespace {

// The key-file filter of the dialogs in English: the designed entry first
// (the one selected), then the same pattern described.
const QString EnglishKeyFileFilter = KeyFileFilter + QStringLiteral("|Key files (*.TXT)|*.TXT");

const char* const ValueEdits[] = {"EditP1", "EditP2", "EditE0", "EditN", "EditE", "EditD"};

// Geometry of a widget relative to the window.
QRect InWindow(const QWidget* Window, const QWidget* W) {
    return QRect(W->mapTo(Window, QPoint(0, 0)), W->size());
}

// While busy, the indicator and the progress panel (with "Progress" and
// "Cancel") sit on the tab pages, centred across the window, clear of every
// key value and of the bit lengths.
void CheckBusyOverlayClearOfKeys(TRSATest* W) {
    W->EnterBusy();
    const QRect Indicator = InWindow(W, W->AniIndicator);
    const QRect Panel = InWindow(W, W->ProgressPanel);
    auto* Progress = W->findChild<QWidget*>(QStringLiteral("Progress"));
    auto* Cancel = W->findChild<QWidget*>(QStringLiteral("Cancel"));
    QVERIFY(Progress && Cancel && Progress->isVisibleTo(W) && Cancel->isVisibleTo(W));
    QVERIFY(Panel.contains(Indicator));
    QVERIFY(Panel.contains(InWindow(W, Progress)) && Panel.contains(InWindow(W, Cancel)));
    QVERIFY(qAbs(Panel.center().x() - W->width() / 2) <= 1);
    for (const QWidget* Key :
         std::initializer_list<const QWidget*>{W->EditP1, W->EditP2, W->EditE0, W->EditN, W->EditE,
                                               W->EditD, W->Label4, W->Label8, W->Label9})
        QVERIFY2(!Panel.intersects(InWindow(W, Key)), qPrintable(Key->objectName()));
    W->LeaveBusy();
}

// An object whose event handler throws, to reach the application's notify.
class TThrower : public QObject {
protected:
    bool event(QEvent* Event) override {
        if (Event->type() == QEvent::User) throw std::runtime_error("Broken handler");
        return QObject::event(Event);
    }
};

}  // namespace

class TWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TRSATest> NewWindow() {
        auto Window = std::make_unique<TRSATest>();
        return Window;
    }

private slots:
    void init() {
        SetSystemLocaleOverride(QLocale(QLocale::English, QLocale::UnitedStates));
        SetFileVersionSource(QString());
        // A style book Qt cannot parse is dropped whole, and Qt only warns.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Could not parse stylesheet")));
    }

    void startState() {
        auto W = NewWindow();
        QCOMPARE(RSATest, W.get());
        for (const char* Name : ValueEdits) {
            auto* Edit = W->findChild<QLineEdit*>(Name);
            QVERIFY2(Edit, Name);
            QVERIFY(Edit->text().isEmpty());
            QVERIFY(Edit->isReadOnly());
        }
        for (const char* Name : {"Label4", "Label8", "Label9"})
            QCOMPARE(W->findChild<QLabel*>(Name)->text(), QStringLiteral("「0」"));
        QCOMPARE(W->TabControl1->currentIndex(), 1);
        QCOMPARE(W->TabControl1->currentWidget(), W->TabItem2);
        for (const char* Name : {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4"}) {
            auto* Box = W->findChild<QComboBox*>(Name);
            QCOMPARE(Box->count(), 3);
            QCOMPARE(Box->currentIndex(), 0);
        }
        QCOMPARE(W->ComboBoxLang->count(), 3);
        QVERIFY(W->AniIndicator->isHidden());
        QVERIFY(!W->AniIndicator->isEnabled());
        for (QLabel* Label : {W->ErrorTooLong, W->ErrorFileError, W->ErrorTextError}) {
            QVERIFY(Label->isHidden());
            QVERIFY(!W->Back->isAncestorOf(Label));
        }
        QVERIFY(W->Back->isEnabled());
        QVERIFY(W->Edit1->text().isEmpty() && W->Edit1->isReadOnly());
        QVERIFY(W->Edit2->text().isEmpty() && W->Edit2->isReadOnly());
        QVERIFY(W->Memo1->toPlainText().isEmpty());

        struct {
            QSpinBox* Box;
            int Min, Max, Value;
        } Boxes[] = {{W->NumberBox1, 16, 1024, 128},
                     {W->NumberBox2, 16, 1024, 128},
                     {W->NumberBox3, 16, 64, 16}};
        for (const auto& B : Boxes) {
            QCOMPARE(B.Box->minimum(), B.Min);
            QCOMPARE(B.Box->maximum(), B.Max);
            QCOMPARE(B.Box->value(), B.Value);
        }

        // The working state: seven zeros and the 32 small primes.
        for (auto* Value : {&ValueP1, &ValueP2, &ValueE0, &ValueE, &ValueD, &ValueN, &ValueM}) {
            QVERIFY(*Value);
            QVERIFY((*Value)->IsZero());
        }
        QCOMPARE(SmallPrimeTable.size(), size_t{32});
        QCOMPARE(SmallPrimeTable.front().ToString16(), std::string("2"));
        QCOMPARE(SmallPrimeTable.back().ToString16(), std::string("83"));  // 131
    }

    // A key value above Qt's default limit of 32767 characters (131,068
    // bits) shows whole in every value edit, not cut.
    void wholeValuesShown() {
        auto W = NewWindow();
        const std::string Hex = "1" + std::string(35000, 'F');  // 140,001 bits
        ValueN->FromString16(Hex);
        ValueE->FromString16("11");
        ValueD->FromString16(Hex);
        W->ShowKeySet();
        QCOMPARE(W->EditN->text(), QString::fromStdString(Hex));
        QCOMPARE(W->EditD->text(), QString::fromStdString(Hex));
        QCOMPARE(W->Label4->text(), QStringLiteral("「140001」"));
        for (const char* Name : ValueEdits) {
            auto* Edit = W->findChild<QLineEdit*>(QLatin1String(Name));
            W->ShowValue(Edit, *ValueN);
            QCOMPARE(Edit->text().size(), qsizetype(Hex.size()));
        }
    }

    void everyControlByName() {
        auto W = NewWindow();
        const QStringList InBack = {"Panel1",
                                    "Panel2",
                                    "Panel3",
                                    "Panel4",
                                    "Panel5",
                                    "Panel6",
                                    "Panel7",
                                    "Panel8",
                                    "Panel9",
                                    "Panel10",
                                    "Label1",
                                    "Label2",
                                    "Label3",
                                    "Label4",
                                    "Label5",
                                    "Label6",
                                    "Label7",
                                    "Label8",
                                    "Label9",
                                    "Label10",
                                    "Label11",
                                    "Label12",
                                    "Label13",
                                    "Label14",
                                    "Label15",
                                    "NumberBox1",
                                    "NumberBox2",
                                    "NumberBox3",
                                    "EditP1",
                                    "EditP2",
                                    "EditE0",
                                    "EditN",
                                    "EditE",
                                    "EditD",
                                    "TabControl1",
                                    "TabItem1",
                                    "TabItem2",
                                    "Memo1",
                                    "ComboBox1",
                                    "ComboBox2",
                                    "ComboBox3",
                                    "ComboBox4",
                                    "ComboBoxLang",
                                    "Edit1",
                                    "Edit2",
                                    "EllipsesEditButton1",
                                    "EllipsesEditButton2",
                                    "Button1",
                                    "Button2",
                                    "Button3",
                                    "Button4",
                                    "Button5",
                                    "Button6",
                                    "Button7",
                                    "Button8",
                                    "Button9"};
        for (const QString& Name : InBack) {
            auto* Control = W->findChild<QWidget*>(Name);
            QVERIFY2(Control, qPrintable(Name));
            QVERIFY2(W->Back->isAncestorOf(Control), qPrintable(Name));
        }
        for (const char* Name :
             {"Back", "AniIndicator", "ErrorTooLong", "ErrorFileError", "ErrorTextError"})
            QVERIFY2(W->findChild<QWidget*>(Name), Name);
        QVERIFY(W->findChild<QObject*>("Lang"));
        QCOMPARE(W->EllipsesEditButton1->focusPolicy(), Qt::NoFocus);
        QCOMPARE(W->EllipsesEditButton1->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(W->Edit1->isAncestorOf(W->EllipsesEditButton1));
        QVERIFY(W->Edit2->isAncestorOf(W->EllipsesEditButton2));
    }

    void captionFromFileVersion_data() {
        QTest::addColumn<QString>("Source");
        QTest::addColumn<QString>("Caption");
        QTest::newRow("fixture") << QStringLiteral(VERSION_FIXTURE)
                                 << QStringLiteral("Vantorel RSA Tool v1.23.7707.23652");
        QTest::newRow("program") << QStringLiteral(APP_EXECUTABLE)
                                 << QStringLiteral("Vantorel RSA Tool v" APP_VERSION);
        // The test program itself carries no version note.
        QTest::newRow("no note") << QString() << QStringLiteral("Vantorel RSA Tool v");
        QTest::newRow("missing file")
            << QStringLiteral("/nonexistent/vantorel") << QStringLiteral("Vantorel RSA Tool v");
    }

    void captionFromFileVersion() {
        QFETCH(QString, Source);
        QFETCH(QString, Caption);
        SetFileVersionSource(Source);
        auto W = NewWindow();
        QCOMPARE(W->windowTitle(), Caption);
    }

    void versionReaderRejectsDamagedFiles() {
        QFile Fixture(QStringLiteral(VERSION_FIXTURE));
        QVERIFY(Fixture.open(QIODevice::ReadOnly));
        const QByteArray Whole = Fixture.readAll();
        QTemporaryDir Dir;
        auto Write = [&](const QByteArray& Bytes) {
            const QString Path = Dir.filePath(QStringLiteral("damaged"));
            QFile F(Path);
            F.open(QIODevice::WriteOnly | QIODevice::Truncate);
            F.write(Bytes);
            return Path;
        };
        QCOMPARE(FileVersionTextOf(Write(Whole)), QStringLiteral("1.23.7707.23652"));
        // Cut before the section headers, an empty file, text, a wrong class.
        QCOMPARE(FileVersionTextOf(Write(Whole.left(Whole.size() / 2))), QString());
        QCOMPARE(FileVersionTextOf(Write(QByteArray())), QString());
        QCOMPARE(FileVersionTextOf(Write("Vantorel 1.23.7707.23652\n")), QString());
        QByteArray WrongClass = Whole;
        WrongClass[4] = 1;  // ELFCLASS32
        QCOMPARE(FileVersionTextOf(Write(WrongClass)), QString());
        // A damaged note size must not read past the file.
        const qsizetype Note = Whole.indexOf(QByteArray("Vantorel\0", 9));
        QVERIFY(Note > 12);
        QByteArray Huge = Whole;
        Huge[Note - 12 + 3] = char(0x7F);  // name size 0x7F000009
        QCOMPARE(FileVersionTextOf(Write(Huge)), QString());
    }

    void designLayout() {
        auto W = NewWindow();
        QCOMPARE(W->size(), QSize(1200, 500));
        QCOMPARE(W->Back->geometry(), QRect(0, 0, 1200, 500));
        struct {
            QWidget* Control;
            QRect Rect;
        } Expected[] = {
            {W->Panel1, {0, 0, 1200, 40}},
            {W->Panel2, {0, 40, 1200, 40}},
            {W->Panel3, {0, 80, 1200, 40}},
            {W->Panel5, {0, 130, 1200, 40}},
            {W->Panel6, {0, 170, 1200, 40}},
            {W->Panel7, {0, 210, 1200, 40}},
            {W->TabControl1, {0, 255, 1200, 205}},
            {W->Panel4, {0, 460, 1200, 40}},
            {W->Label5, {5, 4, 120, 32}},
            {W->NumberBox1, {130, 4, 70, 32}},
            {W->EditP1, {205, 4, 990, 32}},
            {W->Label1, {5, 50 + 84, 120, 32}},
            {W->EditN, {135, 134, 990, 32}},
            {W->Label4, {1135, 134, 60, 32}},
            {W->Label9, {1135, 214, 60, 32}},
            {W->Button4, {5, 464, 110, 32}},
            {W->Button5, {125, 464, 110, 32}},
            {W->Button6, {235, 464, 110, 32}},
            {W->Button1, {355, 464, 110, 32}},
            {W->Button2, {465, 464, 110, 32}},
            {W->Button3, {585, 464, 110, 32}},
            {W->Button7, {695, 464, 110, 32}},
            {W->Button8, {815, 464, 110, 32}},
            {W->Button9, {925, 464, 110, 32}},
            {W->ComboBoxLang, {1075, 464, 120, 32}},
        };
        for (const auto& E : Expected) QCOMPARE(InWindow(W.get(), E.Control), E.Rect);
        // Inside the tabs, relative to the tab page.
        QCOMPARE(TDesignArea::DesignRect(W->Panel8), QRect(0, 5, 1200, 40));
        QCOMPARE(TDesignArea::DesignRect(W->Memo1), QRect(5, 50, 1190, 120));
        QCOMPARE(TDesignArea::DesignRect(W->Panel9), QRect(0, 20, 1200, 40));
        QCOMPARE(TDesignArea::DesignRect(W->Panel10), QRect(0, 80, 1200, 40));
        const int Lefts[] = {5, 135, 265, 395, 685, 815, 945, 1075};
        QWidget* Row[] = {W->Label10, W->ComboBox1, W->Label11, W->ComboBox2,
                          W->Label13, W->ComboBox3, W->Label12, W->ComboBox4};
        for (int i = 0; i < 8; ++i) QCOMPARE(TDesignArea::DesignRect(Row[i]).x(), Lefts[i]);
        QCOMPARE(TDesignArea::DesignRect(W->Edit1), QRect(135, 4, 1060, 32));
        QCOMPARE(W->TabControl1->tabBar()->tabRect(0).size(), QSize(124, 30));
        QCOMPARE(W->TabControl1->tabBar()->tabRect(1).size(), QSize(116, 30));
        QCOMPARE(W->AniIndicator->size(), QSize(100, 100));
        CheckBusyOverlayClearOfKeys(W.get());
    }

    void resizingScalesBack() {
        auto W = NewWindow();
        const QFont DesignFont = W->Button4->font();
        W->show();
        QVERIFY(QTest::qWaitForWindowExposed(W.get()));

        W->resize(1800, 1000);  // 1.5 wide, 2 high
        QCOMPARE(W->Back->geometry(), QRect(0, 0, 1800, 1000));
        QCOMPARE(InWindow(W.get(), W->Panel4), QRect(0, 920, 1800, 80));
        QCOMPARE(InWindow(W.get(), W->Button9), QRect(1388, 928, 165, 64));
        QCOMPARE(InWindow(W.get(), W->TabControl1), QRect(0, 510, 1800, 410));
        QCOMPARE(InWindow(W.get(), W->Label4), QRect(1703, 268, 90, 64));
        QCOMPARE(W->TabControl1->tabBar()->tabRect(0).size(), QSize(186, 60));
        // Texts grow with the smaller factor; the indicator keeps its size, on
        // the tab pages.
        QCOMPARE(W->Button4->font().pointSizeF(), DesignFont.pointSizeF() * 1.5);
        QCOMPARE(W->AniIndicator->size(), QSize(100, 100));
        CheckBusyOverlayClearOfKeys(W.get());

        // Below the window's minimum size, Back still scales.
        W->setMinimumSize(0, 0);
        W->resize(600, 250);
        QCOMPARE(InWindow(W.get(), W->Button9), QRect(463, 232, 55, 16));
        QCOMPARE(InWindow(W.get(), W->EditP1), QRect(103, 2, 495, 16));
        QCOMPARE(W->AniIndicator->size(), QSize(100, 100));

        W->resize(1200, 500);
        QCOMPARE(InWindow(W.get(), W->Button9), QRect(925, 464, 110, 32));
        QCOMPARE(W->Button4->font().pointSizeF(), DesignFont.pointSizeF());
    }

    void busyProtocol() {
        auto W = NewWindow();
        TFakeDialogs Fake;
        W->show();
        QVERIFY(QTest::qWaitForWindowExposed(W.get()));
        W->EnterBusy();
        QVERIFY(!W->Back->isEnabled());
        QVERIFY(!W->Button2->isEnabled());
        QVERIFY(!W->ComboBoxLang->isEnabled());
        QVERIFY(W->AniIndicator->isVisible());
        QVERIFY(W->AniIndicator->IsAnimating());
        const int Before = W->AniIndicator->Step();
        WaitUntil([&] { return W->AniIndicator->Step() != Before; });

        // Clicks reach no handler while busy.
        QTest::mouseClick(W->Button2, Qt::LeftButton);
        QTest::mouseClick(W->Button1, Qt::LeftButton);
        QVERIFY(Fake.SaveFilters.isEmpty() && Fake.OpenFilters.isEmpty());

        W->LeaveBusy();
        QVERIFY(W->Back->isEnabled());
        QVERIFY(W->AniIndicator->isHidden());
        QVERIFY(!W->AniIndicator->IsAnimating());
        QTest::mouseClick(W->Button2, Qt::LeftButton);
        QCOMPARE(Fake.SaveFilters, QStringList{EnglishKeyFileFilter + KeyFileSaveExtras});
    }

    void errorBoxText_data() {
        QTest::addColumn<QString>("Message");
        QTest::addColumn<QString>("Shown");
        QTest::newRow("letter") << "Broken"
                                << "Broken.";
        QTest::newRow("full stop") << "Broken."
                                   << "Broken.";
        QTest::newRow("digit") << "Code 7"
                               << "Code 7.";
        QTest::newRow("bracket") << "(2)"
                                 << "(2)";
        QTest::newRow("hyphen") << "a-"
                                << "a-";
        QTest::newRow("slash") << "a/"
                               << "a/.";
        QTest::newRow("chinese") << "錯誤"
                                 << "錯誤.";
        QTest::newRow("empty") << ""
                               << "";
    }

    void errorBoxText() {
        QFETCH(QString, Message);
        QFETCH(QString, Shown);
        QCOMPARE(ErrorBoxText(Message), Shown);
    }

    // An exception leaving a handler is shown in the error box and the window
    // stays usable.
    void handlerErrorsAreShown() {
        auto W = NewWindow();
        TFakeDialogs Fake;
        W->show();
        QVERIFY(QTest::qWaitForWindowExposed(W.get()));
        QTemporaryDir Dir;
        const QString Missing = Dir.filePath(QStringLiteral("missing.txt"));
        Fake.OpenAnswers.push_back(Missing);
        QTest::mouseClick(W->Button1, Qt::LeftButton);
        QCOMPARE(Fake.Errors, QStringList{QStringLiteral("Cannot open file \"%1\". No such file or "
                                                         "directory.")
                                              .arg(Missing)});
        QVERIFY(W->Back->isEnabled());
        QVERIFY(W->Button1->isEnabled() && !W->Button1->isDown());
        Fake.OpenAnswers.push_back(Missing);
        QTest::mouseClick(W->Button1, Qt::LeftButton);
        QCOMPARE(Fake.Errors.size(), 2);
    }

    // Saving a key set while there is no key (N = 0) asks first: No saves
    // nothing, Yes saves the zeros as before.
    void saveWithoutKeyAsks() {
        auto W = NewWindow();
        TFakeDialogs Fake;
        QTemporaryDir Dir;
        const QString Path = Dir.filePath(QStringLiteral("keys.txt"));
        const QString Question = QStringLiteral(
            "There is no key yet (N = 0): the file would hold only zeros. Save it anyway?");
        for (QPushButton* Save : {W->Button2, W->Button7, W->Button9}) {
            Fake.QuestionAnswers.push_back(false);
            Fake.SaveAnswers.push_back(Path);
            Save->click();
            QVERIFY(Fake.SaveFilters.isEmpty());
            QVERIFY(!QFile::exists(Path));
            Fake.SaveAnswers.clear();
        }
        QCOMPARE(Fake.Questions, QStringList(3, Question));
        Fake.QuestionAnswers.push_back(true);
        Fake.SaveAnswers.push_back(Path);
        W->Button2->click();
        QFile Saved(Path);
        QVERIFY(Saved.open(QIODevice::ReadOnly));
        QCOMPARE(Saved.readAll(), QByteArray("\xEF\xBB\xBFVantorel RSA Public Key\r\n0\r\n0\r\n"));
        // With a key, no question.
        ValueN->FromString16("C5");
        Fake.SaveAnswers.push_back(Path);
        W->Button2->click();
        QCOMPARE(Fake.Questions.size(), 4);
    }

    // A handler's system error keeps its text word for word, led by a
    // sentence in the interface language, in an error box.
    void systemErrorsLed() {
        auto W = NewWindow();
        TFakeDialogs Fake;
        QTemporaryDir Dir;
        const QString Missing = Dir.filePath(QStringLiteral("missing.txt"));
        W->ComboBoxLang->setCurrentIndex(0);
        Fake.OpenAnswers.push_back(Missing);
        W->Button1->click();
        QCOMPARE(Fake.Messages.size(), size_t{1});
        QCOMPARE(Fake.Messages[0].Icon, TMessage::TIcon::Error);
        QCOMPARE(Fake.Messages[0].Lead, QStringLiteral("無法讀取文件。"));
        QCOMPARE(
            Fake.Messages[0].Text,
            QStringLiteral("Cannot open file \"%1\". No such file or directory.").arg(Missing));
        const struct {
            std::exception_ptr Error;
            const char* Lead;
            const char* Text;
        } Rows[] = {
            {std::make_exception_ptr(
                 EFCreateError("Cannot create file \"/x\". Read-only file system")),
             "無法寫入文件；已有的文件保持不變。",
             "Cannot create file \"/x\". Read-only file system."},
            {std::make_exception_ptr(EStringListError("List index out of bounds (2)")),
             "密鑰文件缺少數值行。", "List index out of bounds (2)"},
            {std::make_exception_ptr(EZeroError("Error Message: Cannot divide ZERO!!")),
             "這些數值無法進行運算。", "Error Message: Cannot divide ZERO!!"},
            {std::make_exception_ptr(std::runtime_error("Broken")), "操作失敗。", "Broken."},
        };
        for (const auto& Row : Rows) {
            const TMessage Box = ErrorMessageOf(Row.Error);
            QCOMPARE(Box.Icon, TMessage::TIcon::Error);
            QCOMPARE(Box.Lead, QString::fromUtf8(Row.Lead));
            QCOMPARE(Box.Text, QString::fromUtf8(Row.Text));
        }
    }

    // The backstop: an exception that reaches the event dispatch itself.
    void applicationCatchesAtEventBoundary() {
        TFakeDialogs Fake;
        TThrower Thrower;
        QEvent Event(QEvent::User);
        QVERIFY(QApplication::sendEvent(&Thrower, &Event));
        QCOMPARE(Fake.Errors, QStringList{QStringLiteral("Broken handler.")});
    }

    // The font fallback's warnings (as Qt 6.4 words them, without a
    // category) stay off the console; every other message reaches the
    // handler that was there before.
    void consoleQuiet() {
        static QStringList Seen;
        Seen.clear();
        qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& Message) { Seen << Message; });
        InstallConsoleFilter();
        qWarning("OpenType support missing for \"%s\", script %d", "DejaVu Sans", 11);
        qWarning("OpenType support missing for \"%s\", script %d", "Noto Sans CJK TC", 24);
        qWarning("Cannot open file");
        qDebug("OpenType support missing for a debug line");
        qInstallMessageHandler(nullptr);
        InstallConsoleFilter();
        QCOMPARE(Seen, (QStringList{QStringLiteral("Cannot open file"),
                                    QStringLiteral("OpenType support missing for a debug line")}));
        QVERIFY(IsQuietConsoleMessage(
            QStringLiteral("OpenType support missing for \"DejaVu Sans\", script 11")));
        QVERIFY(!IsQuietConsoleMessage(QStringLiteral("QFont::setPointSizeF: Point size <= 0")));
    }

    void dialogFilters() {
        const QStringList Key = QtNameFilters(KeyFileFilter);
        QCOMPARE(Key, QStringList{QStringLiteral("（*.TXT） (*.TXT *.txt)")});
        QCOMPARE(QtNameFilters(EnglishKeyFileFilter),
                 (QStringList{QStringLiteral("（*.TXT） (*.TXT *.txt)"),
                              QStringLiteral("Key files (*.TXT) (*.TXT *.txt)")}));
        // The patterns sit in the last ASCII parentheses; the description
        // may hold full-width ones.
        const QRegularExpressionMatch Tail =
            QRegularExpression(QStringLiteral("\\(([^()]*)\\)$")).match(Key[0]);
        QVERIFY(Tail.hasMatch());
        const QStringList Patterns = Tail.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        auto Matches = [&](const QString& Name) {
            for (const QString& P : Patterns)
                if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(P))
                        .match(Name)
                        .hasMatch())
                    return true;
            return false;
        };
        QVERIFY(Matches(QStringLiteral("key.txt")));
        QVERIFY(Matches(QStringLiteral("KEY.TXT")));
        QVERIFY(!Matches(QStringLiteral("key.dat")));
        QCOMPARE(QtNameFilters(QStringLiteral("（*.*）|*.*")),
                 QStringList{QStringLiteral("（*.*） (*)")});

        // The key buttons and the path pickers ask with their filters and "txt".
        auto W = NewWindow();
        TFakeDialogs Fake;
        for (QPushButton* B : {W->Button1, W->Button3, W->Button8}) B->click();
        for (QPushButton* B : {W->Button2, W->Button7, W->Button9}) B->click();
        // The specified entry first, its described twin, the standard encodings.
        QCOMPARE(Fake.OpenFilters, QStringList(3, EnglishKeyFileFilter + KeyFileOpenExtras));
        QCOMPARE(Fake.SaveFilters, QStringList(3, EnglishKeyFileFilter + KeyFileSaveExtras));
        for (const QString& Extras : {KeyFileOpenExtras, KeyFileSaveExtras})
            QCOMPARE(QtNameFilters(EnglishKeyFileFilter + Extras).first(), Key.first());
        QCOMPARE(Fake.SaveSuffixes, QStringList(3, QStringLiteral("txt")));

        Fake.OpenAnswers.push_back(QStringLiteral("/data/source.bin"));
        Fake.SaveAnswers.push_back(QStringLiteral("/data/target.txt"));
        W->EllipsesEditButton1->click();
        W->EllipsesEditButton2->click();
        QCOMPARE(W->Edit1->text(), QStringLiteral("/data/source.bin"));
        QCOMPARE(W->Edit2->text(), QStringLiteral("/data/target.txt"));
        QCOMPARE(Fake.OpenFilters.last(), QStringLiteral("（*.*）|*.*"));
        QCOMPARE(Fake.SaveSuffixes.last(), QStringLiteral("txt"));
        // Cancelling keeps the paths.
        W->EllipsesEditButton1->click();
        W->EllipsesEditButton2->click();
        QCOMPARE(W->Edit1->text(), QStringLiteral("/data/source.bin"));
        QCOMPARE(W->Edit2->text(), QStringLiteral("/data/target.txt"));
    }

    void closeFreesTheWorkingStateOnce() {
        auto W = NewWindow();
        W->show();
        QVERIFY(QTest::qWaitForWindowExposed(W.get()));
        QVERIFY(W->close());
        for (auto* Value : {&ValueP1, &ValueP2, &ValueE0, &ValueE, &ValueD, &ValueN, &ValueM})
            QVERIFY(!*Value);
        QVERIFY(SmallPrimeTable.empty());
        W->FormClose();  // a second close frees nothing again
        W.reset();
        QVERIFY(!RSATest);
    }
};

int main(int Argc, char** Argv) {
    TApplication Application(Argc, Argv);
    TWindowTest Test;
    return QTest::qExec(&Test, Argc, Argv);
}

#include "WindowTest.moc"
