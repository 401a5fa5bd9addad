// The Break window on the real main window, headless: opened from its menu
// entry, a small key broken and its key set put into the key rows and
// saved, cancel through the progress seam, by Esc and by closing (which
// asks), the cost curve measured and saved, and the language followed.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <random>

#include "BreakWindow.h"
#include "CostPlotWidget.h"
#include "KeyFiles.h"
#include "KeyImport.h"
#include "TestFiles.h"
#include "TestKeys.h"
#include "WindowFixture.h"
#include "Worker.h"

class TBreakWindowTest : public QObject, private TWindowFixture {
    Q_OBJECT

    TBreakWindow* Break() const {
        return W->findChild<TBreakWindow*>(QStringLiteral("BreakWindow"));
    }
    TBreakWindow* Open() {
        W->findChild<QAction*>(QStringLiteral("ActionBreak"))->trigger();
        return Break();
    }
    QString PublicKeyFile(const QString& Name, const TTestKey& Key) {
        const QString Path = Dir->filePath(Name);
        WriteAll(Path, KeyFileBytes(TKeyFileKind::Public,
                                    {Key.LongN().ToString16(), Key.LongE().ToString16()}));
        return Path;
    }
    // A key the ladder needs far longer for than any test waits.
    TBreakWindow* RunningOnLargeKey() {
        std::mt19937_64 Rng(52);
        TBreakWindow* Window = Open();
        Window->AddKeyFile(PublicKeyFile("large.txt", MakeTestKey(Rng, 256)));
        Window->StartBreak();
        return Window;
    }

private slots:
    void init() { OpenWindow(); }
    void cleanup() {
        TWorker::WaitForAll();
        CloseWindow();
    }

    void opensOnceFromTheMenu() {
        QAction* Action = W->findChild<QAction*>(QStringLiteral("ActionBreak"));
        QVERIFY(Action);
        QCOMPARE(Action->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
        TBreakWindow* First = Open();
        QVERIFY(First && First->isVisible());
        QCOMPARE(First->windowTitle(), QStringLiteral("Break keys"));
        QCOMPARE(Open(), First);
        QCOMPARE(W->findChildren<TBreakWindow*>().size(), 1);
        QVERIFY(!First->ButtonBreak->isEnabled());  // no key yet
    }

    // A 64-bit key from a file: broken, reported, its set in the key rows
    // and saved in a standard format that loads back whole.
    void breaksUsesAndSavesASmallKey() {
        std::mt19937_64 Rng(51);
        const TTestKey Key = MakeTestKey(Rng, 64);
        TBreakWindow* Window = Open();
        Window->AddKeyFile(PublicKeyFile("small.txt", Key));
        QCOMPARE(Window->KeyList->count(), 1);
        QVERIFY(!Window->ButtonUseKey->isEnabled());
        QTest::mouseClick(Window->ButtonBreak, Qt::LeftButton);
        QVERIFY(Window->WorkRunning());
        TWorker::WaitForAll();
        QVERIFY(!Window->WorkRunning());
        QVERIFY2(Window->MemoReport->toPlainText().contains("broken by"),
                 qPrintable(Window->MemoReport->toPlainText()));
        QVERIFY(Window->MemoReport->toPlainText().contains(
            QString::fromStdString(Key.LongD().ToString10())));
        QVERIFY(Window->ButtonUseKey->isEnabled());

        QTest::mouseClick(Window->ButtonUseKey, Qt::LeftButton);
        const TKeySetParts Shown = W->ShownKeySet();
        QVERIFY(Shown.N && Shown.N->Equal(Key.LongN()));
        QVERIFY(Shown.E && Shown.E->Equal(Key.LongE()));
        QVERIFY(Shown.D && Shown.D->Equal(Key.LongD()));
        QVERIFY(Shown.P1 && Shown.P2);

        const QString Saved = Dir->filePath("broken.pem");
        Fake->SaveAnswers.push_back(Saved);
        QTest::mouseClick(Window->ButtonSaveKey, Qt::LeftButton);
        const auto Loaded = LoadKey(Saved, TKeyFileKind::Both, {});
        QVERIFY(Loaded && Loaded->D && Loaded->P);
        QVERIFY(Loaded->D->Equal(Key.LongD()));
        QVERIFY(Fake->Messages.empty());
    }

    void shownKeyIsAdded() {
        TBreakWindow* Window = Open();
        Window->AddShownKey();  // nothing shown yet
        QCOMPARE(Window->KeyList->count(), 0);
        QCOMPARE(Fake->Messages.size(), size_t(1));
        std::mt19937_64 Rng(53);
        const TTestKey Key = MakeTestKey(Rng, 96);
        W->UseKeySet(TKeyNumbers{Key.LongN(), Key.LongE(), Key.LongD(), {}, {}});
        QTest::mouseClick(Window->ButtonShownKey, Qt::LeftButton);
        QCOMPARE(Window->KeyList->count(), 1);
        QVERIFY(Window->KeyList->item(0)->text().contains("96 bits"));
    }

    // Cancel from the progress seam at Wiener's attack: the run ends
    // cancelled with nothing broken and the window ready again.
    void cancelThroughTheSeam() {
        std::mt19937_64 Rng(54);
        TBreakWindow* Window = Open();
        Window->AddKeyFile(PublicKeyFile("seam.txt", MakeTestKey(Rng, 200)));
        int Reports = 0;
        Window->OnProgressForTesting = [&](TBreakControl& Control, const TBreakProgress& Progress) {
            ++Reports;
            if (Progress.Factoring.Stage == WienerMethod) Control.Cancel();
        };
        Window->StartBreak();
        TWorker::WaitForAll();
        QCOMPARE(Reports, 1);
        QCOMPARE(Window->LabelStage->text(), QStringLiteral("Cancelled."));
        QVERIFY(!Window->WorkRunning() && !Window->SelectedBroken());
        QVERIFY(Window->ButtonBreak->isEnabled() && !Window->ButtonCancel->isEnabled());
    }

    void escapeCancels() {
        TBreakWindow* Window = RunningOnLargeKey();
        QVERIFY(Window->ButtonCancel->isEnabled());
        QTest::keyClick(Window, Qt::Key_Escape);
        TWorker::WaitForAll();
        QCOMPARE(Window->LabelStage->text(), QStringLiteral("Cancelled."));
    }

    // Closing while the work runs asks; No keeps the window and the work,
    // Yes stops the work and closes.
    void closingAsks() {
        TBreakWindow* Window = RunningOnLargeKey();
        Fake->QuestionAnswers = {false, true};
        QVERIFY(!Window->close());
        QVERIFY(Window->isVisible() && Window->WorkRunning());
        QVERIFY(Window->close());
        QCOMPARE(Fake->Questions.size(), 2);
        TWorker::WaitForAll();
        QVERIFY(!Window->WorkRunning());
        QCOMPARE(Window->LabelStage->text(), QStringLiteral("Cancelled."));
    }

    void costCurveMeasuredAndSaved() {
        TBreakWindow* Window = Open();
        Window->SpinMaxBits->setValue(80);
        QTest::mouseClick(Window->ButtonMeasure, Qt::LeftButton);
        TWorker::WaitForAll();
        QCOMPARE(Window->CostPlot->Samples().size(), size_t(2));  // 64 and 80 bits
        QVERIFY(Window->CostPlot->Fit().Valid);
        const QString Svg = Dir->filePath("curve.svg"), Png = Dir->filePath("curve.png");
        Fake->SaveAnswers = {Svg, Png};
        QTest::mouseClick(Window->ButtonSavePlot, Qt::LeftButton);
        QTest::mouseClick(Window->ButtonSavePlot, Qt::LeftButton);
        QVERIFY(ReadAll(Svg).startsWith("<?xml"));
        QVERIFY(ReadAll(Svg).contains("polyline"));
        QCOMPARE(QImage(Png).size(), QSize(800, 500));
        QVERIFY(Fake->Messages.empty());
    }

    void followsTheLanguage() {
        TBreakWindow* Window = Open();
        W->ComboBoxLang->setCurrentIndex(1);
        QCOMPARE(Window->windowTitle(), QStringLiteral("攻破密钥"));
        QCOMPARE(Window->ButtonUseKey->text(), QStringLiteral("使用此密钥组"));
        W->ComboBoxLang->setCurrentIndex(2);
        QCOMPARE(Window->ButtonUseKey->text(), QStringLiteral("Use this key set"));
    }
};

QTEST_MAIN(TBreakWindowTest)
#include "BreakWindowTest.moc"
