// The Break window's Messages tab on the real main window, headless: keys
// from the window's list, a file of short blocks under E = 3 and one file
// under (N, 3) and (N, 5) recovered through the tab, a refusal stated with
// nothing written, a run held at its first block and cancelled, and the
// missing choices named.
#include <gmpxx.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "BreakMessagesTab.h"
#include "BreakWindow.h"
#include "FileTask.h"
#include "GmpOracle.h"
#include "KeyFiles.h"
#include "TaskHold.h"
#include "TestFiles.h"
#include "WindowFixture.h"
#include "Worker.h"

class TBreakMessagesTest : public QObject, private TWindowFixture {
    Q_OBJECT

    TLongInteger N;
    QString PathOf(const QString& Name) const { return Dir->filePath(Name); }
    QString PublicKeyFile(const QString& Name, int E) {
        WriteAll(PathOf(Name),
                 KeyFileBytes(TKeyFileKind::Public,
                              {N.ToString16(), TLongInteger(int32_t{E}).ToString16()}));
        return PathOf(Name);
    }
    // Plain encrypted with E modulo N by the file task into Name.
    QString Encrypt(const QByteArray& Plain, int E, const QString& Name) {
        WriteAll(PathOf("plain.tmp"), Plain);
        TFileRequest Request;
        Request.SourcePath = PathOf("plain.tmp");
        Request.DestinationPath = PathOf(Name);
        TLongInteger ValueM;
        QString Message;
        EncryptFileTask(Request, ValueM, TLongInteger(int32_t{E}), N, Message);
        return PathOf(Name);
    }
    // Blocks of 63 bytes (a 512-bit N), 16 text bytes each, the rest zero.
    static QByteArray ShortBlocks(int Count) {
        QByteArray Plain;
        for (int i = 0; i < Count; ++i)
            Plain += QByteArray(16, char('k' + i)) + QByteArray(47, '\0');
        return Plain + "fin";
    }
    TBreakMessagesTab* OpenTab() {
        W->findChild<QAction*>(QStringLiteral("ActionBreak"))->trigger();
        auto* Window = W->findChild<TBreakWindow*>(QStringLiteral("BreakWindow"));
        Window->AddKeyFile(PublicKeyFile("k3.txt", 3));
        Window->AddKeyFile(PublicKeyFile("k5.txt", 5));
        Window->Tabs->setCurrentWidget(Window->MessagesTab);
        return Window->MessagesTab;
    }
    TBreakWindow* Window() const {
        return W->findChild<TBreakWindow*>(QStringLiteral("BreakWindow"));
    }
    void Recover(TBreakMessagesTab* Tab) {
        QTest::mouseClick(Tab->ButtonRecover, Qt::LeftButton);
        QVERIFY(Window()->WorkRunning() && !Tab->ButtonRecover->isEnabled());
        TWorker::WaitForAll();
        QVERIFY(!Window()->WorkRunning() && Tab->ButtonRecover->isEnabled());
    }

private slots:
    void initTestCase() {
        mpz_class P, Q;
        mpz_nextprime(P.get_mpz_t(), mpz_class(mpz_class(1) << 255 | 4242).get_mpz_t());
        mpz_nextprime(Q.get_mpz_t(), mpz_class(mpz_class(3) << 255 | 99).get_mpz_t());
        N = FromMpz(P * Q);
    }
    void init() { OpenWindow(); }
    void cleanup() {
        TWorker::WaitForAll();
        CloseWindow();
    }

    // Both attacks through the tab: the files come back byte for byte and
    // the sentence names the attack and the blocks; a long block is refused
    // by its number and writes nothing.
    void recoversAndRefuses() {
        TBreakMessagesTab* Tab = OpenTab();
        QCOMPARE(Window()->Tabs->count(), 3);
        QCOMPARE(Tab->ComboKey1->count(), 2);
        QCOMPARE(Tab->ComboKey2->currentIndex(), 1);
        QVERIFY(!Tab->EditCipher2->isEnabled());

        const QByteArray Short = ShortBlocks(4);
        Tab->EditCipher1->setText(Encrypt(Short, 3, "short.bin"));
        Tab->EditOut->setText(PathOf("short.out"));
        Recover(Tab);
        QCOMPARE(ReadAll(PathOf("short.out")), Short);
        QCOMPARE(Tab->LabelResult->text(),
                 QStringLiteral("Recovered by small message (integer E-th root): 5 blocks "
                                "written to \"%1\".")
                     .arg(PathOf("short.out")));
        QCOMPARE(Window()->LabelStage->text(), QStringLiteral("Done."));

        QByteArray Long = Short;
        Long[63 + 40] = 'x';
        Tab->EditCipher1->setText(Encrypt(Long, 3, "long.bin"));
        Tab->EditOut->setText(PathOf("long.out"));
        Recover(Tab);
        QVERIFY(Tab->LabelResult->text().startsWith("Nothing written: block 2 has no exact"));
        QCOMPARE(Window()->LabelStage->text(), QStringLiteral("The message was not recovered."));
        QVERIFY(!QFile::exists(PathOf("long.out")));

        QByteArray Any;
        for (int i = 0; i < 400; ++i) Any += char(i * 29 % 256);
        QTest::mouseClick(Tab->RadioCommon, Qt::LeftButton);
        QVERIFY(Tab->EditCipher2->isEnabled());
        Tab->EditCipher1->setText(Encrypt(Any, 3, "any3.bin"));
        Tab->EditCipher2->setText(Encrypt(Any, 5, "any5.bin"));
        Tab->EditOut->setText(PathOf("any.out"));
        Recover(Tab);
        QCOMPARE(ReadAll(PathOf("any.out")), Any);
        QVERIFY(Tab->LabelResult->text().startsWith("Recovered by common modulus: 7 blocks"));
        QVERIFY(Fake->Messages.empty());

        W->ComboBoxLang->setCurrentIndex(1);
        QVERIFY(Tab->LabelResult->text().startsWith(QStringLiteral("已用共模攻击恢复 7 块明文")));
        QCOMPARE(Window()->Tabs->tabText(2), QStringLiteral("消息"));
    }

    // A run held at its first block by the test seam is busy, and Cancel
    // ends it with nothing written; a missing file is named, nothing runs.
    void cancelsAndNamesWhatIsMissing() {
        TBreakMessagesTab* Tab = OpenTab();
        Tab->EditCipher1->setText(Encrypt(ShortBlocks(6), 3, "held.bin"));
        // No output named yet: the click says so and runs nothing.
        QTest::mouseClick(Tab->ButtonRecover, Qt::LeftButton);
        QCOMPARE(Fake->Messages.size(), size_t(1));
        QVERIFY(!Window()->WorkRunning());
        Tab->EditOut->setText(PathOf("held.out"));
        {
            TTaskHold Hold;
            QTest::mouseClick(Tab->ButtonRecover, Qt::LeftButton);
            Hold.WaitReached();
            QVERIFY(Window()->WorkRunning() && Window()->ButtonCancel->isEnabled());
            QVERIFY(!Tab->EditCipher1->isEnabled());
            QTest::mouseClick(Window()->ButtonCancel, Qt::LeftButton);
            TWorker::WaitForAll();
        }
        QCOMPARE(Window()->LabelStage->text(), QStringLiteral("Cancelled."));
        QVERIFY(!QFile::exists(PathOf("held.out")));
        QVERIFY(Tab->LabelResult->text().isEmpty());
        QVERIFY(Tab->ButtonRecover->isEnabled());
    }
};

QTEST_MAIN(TBreakMessagesTest)
#include "BreakMessagesTest.moc"
