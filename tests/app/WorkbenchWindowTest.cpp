// The workbench window through the real main window headless: opening it
// from the menu and by its shortcut, a key set from one's own numbers with
// its refusals, "Use this key set" followed by the main window's Encoding
// and Save, the steps of one block, text in blocks, the worksheet as text
// and as a PDF, and the window following the main window's language.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include "Application.h"
#include "TaskHold.h"
#include "WindowFixture.h"
#include "WorkbenchKeyPage.h"
#include "WorkbenchSheetPage.h"
#include "WorkbenchStepsPage.h"
#include "WorkbenchTextPage.h"
#include "WorkbenchWindow.h"
#include "Worker.h"

namespace {

// The texts of a table's column, top to bottom.
QStringList Column(const QTableWidget* Table, int Index) {
    QStringList Texts;
    for (int Row = 0; Row < Table->rowCount(); ++Row)
        Texts << (Table->item(Row, Index) ? Table->item(Row, Index)->text() : QString());
    return Texts;
}

// The decimal value of the row of the values table named Name.
QString ValueOf(const QTableWidget* Table, const QString& Name) {
    for (int Row = 0; Row < Table->rowCount(); ++Row)
        if (Table->item(Row, 0)->text() == Name) return Table->item(Row, 1)->text();
    return QStringLiteral("(no row %1)").arg(Name);
}

}  // namespace

class TWorkbenchWindowTest : public QObject, private TWindowFixture {
    Q_OBJECT

    TWorkbenchWindow* B = nullptr;

    TWorkbenchWindow* Find() const {
        return W->findChild<TWorkbenchWindow*>(QStringLiteral("WorkbenchWindow"));
    }
    // Opens the workbench from the menu.
    void Open() {
        QAction* Action = W->findChild<QAction*>(QStringLiteral("ActionWorkbench"));
        QVERIFY(Action);
        Action->trigger();
        B = Find();
        QVERIFY(B);
    }
    // Enters the numbers of Mode (0: P, Q, E; 1: N, E, D; 2: N, E, P) and
    // waits for their check.
    void Enter(int Mode, const QString& P, const QString& Q, const QString& N, const QString& E,
               const QString& D = {}) {
        TWorkbenchKeyPage* K = B->KeyPage;
        K->ModeBox->setCurrentIndex(Mode);
        K->EditP->setText(P);
        K->EditQ->setText(Q);
        K->EditN->setText(N);
        K->EditE->setText(E);
        K->EditD->setText(D);
        TWorker::WaitForAll();
        QVERIFY(!K->Checking());
    }

private slots:
    void init() {
        OpenWindow();
        B = nullptr;
    }
    void cleanup() {
        TWorker::WaitForAll();
        CloseWindow();
    }

    // The menu entry sits above About; it and Ctrl+Shift+W open one window,
    // and a second opening raises the same one.
    void opensFromMenuAndShortcut() {
        QMenu* Menu = W->MenuButton->menu();
        const QList<QAction*> Actions = Menu->actions();
        const qsizetype At = Actions.indexOf(W->findChild<QAction*>("ActionWorkbench"));
        QVERIFY(At >= 0);
        QVERIFY(At < Actions.indexOf(W->ActionAbout));
        QCOMPARE(Actions[At]->text(), QStringLiteral("Workbench…"));
        QCOMPARE(Actions[At]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+W")));

        W->show();
        QApplication::setActiveWindow(W.get());
        QVERIFY(QTest::qWaitForWindowExposed(W.get()));
        QVERIFY(!Find());
        QTest::keyClick(W.get(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        B = Find();
        QVERIFY(B);
        QVERIFY(B->isVisible());
        QVERIFY(B->isWindow());
        QCOMPARE(B->windowTitle(), QStringLiteral("RSA Workbench"));
        B->close();
        Open();
        QCOMPARE(W->findChildren<TWorkbenchWindow*>().size(), 1);
        QVERIFY(B->isVisible());
    }

    // Hand-worked key sets from each kind of entry, in decimal and in
    // hexadecimal: N, phi, lambda, D modulo both, the CRT values, and the
    // Euclid table whose last t before the zero remainder gives D.
    void keySetFromNumbers_data() {
        QTest::addColumn<int>("Mode");
        QTest::addColumn<QStringList>("Entry");     // P, Q, N, E, D
        QTest::addColumn<QStringList>("Expected");  // N, P, Q, phi, lambda, D mod lambda, D mod phi
        const QStringList Textbook{"3233", "61", "53", "3120", "780", "413", "2753"};
        QTest::newRow("P, Q, E") << 0 << QStringList{"61", "53", "", "17", ""} << Textbook;
        QTest::newRow("P, Q, E in hex")
            << 0 << QStringList{"0x3D", "0x35", "", "0x11", ""} << Textbook;
        QTest::newRow("N, E, D") << 1 << QStringList{"", "", "3233", "17", "2753"} << Textbook;
        QTest::newRow("N, E, P") << 2 << QStringList{"53", "", "3233", "17", ""}
                                 << QStringList{"3233", "53", "61", "3120", "780", "413", "2753"};
        // p = 3, q = 11, e = 7: phi 20, lambda 10, d = 3 both ways.
        QTest::newRow("3, 11, 7") << 0 << QStringList{"3", "11", "", "7", ""}
                                  << QStringList{"33", "3", "11", "20", "10", "3", "3"};
    }
    void keySetFromNumbers() {
        QFETCH(int, Mode);
        QFETCH(QStringList, Entry);
        QFETCH(QStringList, Expected);
        Open();
        Enter(Mode, Entry[0], Entry[1], Entry[2], Entry[3], Entry[4]);
        TWorkbenchKeyPage* K = B->KeyPage;
        QVERIFY(K->Key());
        QVERIFY(K->UseButton->isEnabled());
        const QStringList Names{"N = P·Q",
                                "P",
                                "Q",
                                "φ(N) = (P−1)(Q−1)",
                                "λ(N) = lcm(P−1, Q−1)",
                                "D = E⁻¹ mod λ(N)",
                                "D = E⁻¹ mod φ(N)"};
        for (int i = 0; i < Names.size(); ++i) QCOMPARE(ValueOf(K->Values, Names[i]), Expected[i]);
        for (int Box = 0; Box < 2; ++Box) {
            K->EuclidBox->setCurrentIndex(Box);
            const QStringList R = Column(K->Euclid, 1), T = Column(K->Euclid, 4);
            QVERIFY(R.size() >= 3);
            QCOMPARE(R.last(), QStringLiteral("0"));
            // The t of the last non-zero remainder is D up to the modulus.
            const qlonglong Modulus = Expected[Box == 0 ? 4 : 3].toLongLong();
            const qlonglong D = Expected[Box == 0 ? 5 : 6].toLongLong();
            QCOMPARE(((T[T.size() - 2].toLongLong() % Modulus) + Modulus) % Modulus, D);
        }
        for (QLabel* Refusal : K->Refusals) QVERIFY(Refusal->isHidden());
    }

    // Each refusal shows under the entry it is about, explains itself, and
    // leaves no key set to use.
    void refusalsUnderTheirEntry_data() {
        QTest::addColumn<int>("Mode");
        QTest::addColumn<QStringList>("Entry");  // P, Q, N, E, D
        QTest::addColumn<int>("Field");          // P, Q, N, E, D
        QTest::addColumn<QString>("Says");
        QTest::newRow("composite P") << 0 << QStringList{"91", "53", "", "17", ""} << 0
                                     << QStringLiteral("91 is not prime: 7 × 13");
        QTest::newRow("P = Q") << 0 << QStringList{"61", "61", "", "17", ""} << 1
                               << QStringLiteral("61");
        QTest::newRow("E even") << 0 << QStringList{"61", "53", "", "16", ""} << 3
                                << QStringLiteral("even");
        QTest::newRow("E shares 3 with phi")
            << 0 << QStringList{"61", "53", "", "3", ""} << 3 << QStringLiteral("gcd");
        QTest::newRow("D does not invert E")
            << 1 << QStringList{"", "", "3233", "17", "2754"} << 4 << QStringLiteral("2754");
        QTest::newRow("P does not divide N")
            << 2 << QStringList{"59", "", "3233", "17", ""} << 0 << QStringLiteral("59");
        QTest::newRow("not a number")
            << 0 << QStringList{"6l", "53", "", "17", ""} << 0 << QStringLiteral("6l");
    }
    void refusalsUnderTheirEntry() {
        QFETCH(int, Mode);
        QFETCH(QStringList, Entry);
        QFETCH(int, Field);
        QFETCH(QString, Says);
        Open();
        Enter(Mode, Entry[0], Entry[1], Entry[2], Entry[3], Entry[4]);
        TWorkbenchKeyPage* K = B->KeyPage;
        QVERIFY(!K->Key());
        QVERIFY(!K->UseButton->isEnabled());
        QCOMPARE(K->Values->rowCount(), 0);
        QVERIFY(!K->Refusals[Field]->isHidden());
        QVERIFY2(K->Refusals[Field]->text().contains(Says), qPrintable(K->Refusals[Field]->text()));
        QCOMPARE(K->Status->text(),
                 QStringLiteral("These numbers make no key set: the reasons are under the "
                                "entries."));
        // Put right, the refusal goes.
        K->ModeBox->setCurrentIndex(0);
        Enter(0, QStringLiteral("61"), QStringLiteral("53"), {}, QStringLiteral("17"));
        QVERIFY(K->Refusals[Field]->isHidden());
        QVERIFY(K->Key());
    }

    // The presets fill E; an entry still missing is said once, not as a
    // refusal under each field.
    void presetsAndMissingEntries() {
        Open();
        TWorkbenchKeyPage* K = B->KeyPage;
        Enter(0, QStringLiteral("61"), QStringLiteral("53"), {}, {});
        QVERIFY(!K->Key());
        QCOMPARE(K->Status->text(), QStringLiteral("Fill in every number."));
        for (QLabel* Refusal : K->Refusals) QVERIFY(Refusal->isHidden());
        for (const char* Preset : {"3", "17", "65537"}) {
            K->findChild<QToolButton*>(QStringLiteral("WbPresetE") + QLatin1String(Preset))
                ->click();
            TWorker::WaitForAll();
            QCOMPARE(K->EditE->text(), QLatin1String(Preset));
        }
        // 65537 is not below phi(N) = 3120: refused under E.
        QVERIFY(!K->Key());
        QVERIFY(!K->Refusals[3]->isHidden());
        K->findChild<QToolButton*>(QStringLiteral("WbPresetE17"))->click();
        TWorker::WaitForAll();
        QVERIFY(K->Key());
    }

    // A 4096-bit prime entry is checked on a worker: the keystroke returns
    // with the check still to come, and the window shows it is working.
    void longEntriesAreCheckedOffTheUiThread() {
        Open();
        TWorkbenchKeyPage* K = B->KeyPage;
        TLongInteger Big;
        Big.FromRandomOdd(4096);
        K->EditP->setText(QString::fromStdString(Big.ToString10()));
        QVERIFY(K->Checking());
        QCOMPARE(K->Status->text(), QStringLiteral("Working…"));
        // A newer entry replaces it; only the newest check is shown.
        K->EditP->setText(QStringLiteral("91"));
        TWorker::WaitForAll();
        QVERIFY(!K->Checking());
        QVERIFY(K->Refusals[0]->text().contains(QStringLiteral("91 is not prime: 7 × 13")));
    }

    // "Use this key set" puts the key into the main window as a key load
    // does: Encoding of 65 then gives 2790, and Save Keys writes the key.
    void useKeySetThenEncodeAndSave() {
        Open();
        Enter(0, QStringLiteral("61"), QStringLiteral("53"), {}, QStringLiteral("17"));
        B->KeyPage->UseButton->click();
        TWorker::WaitForAll();
        QCOMPARE(W->EditN->text(), QStringLiteral("CA1"));
        QCOMPARE(W->EditE->text(), QStringLiteral("11"));
        QCOMPARE(W->EditD->text(), QStringLiteral("19D"));  // 413
        QCOMPARE(W->EditP1->text(), QStringLiteral("3D"));
        QCOMPARE(W->EditP2->text(), QStringLiteral("35"));
        QCOMPARE(W->Label4->text(), QStringLiteral("「12」"));

        W->TabControl1->setCurrentIndex(0);
        W->ComboBox1->setCurrentIndex(1);
        W->ComboBox2->setCurrentIndex(1);
        W->Memo1->setPlainText(QStringLiteral("65"));
        W->Button5->click();
        TWorker::WaitForAll();
        QCOMPARE(W->Memo1->toPlainText(), QStringLiteral("2790"));
        W->ComboBox3->setCurrentIndex(1);
        W->ComboBox4->setCurrentIndex(1);
        W->Button6->click();
        TWorker::WaitForAll();
        QCOMPARE(W->Memo1->toPlainText(), QStringLiteral("65"));

        const QString Path = Dir->filePath(QStringLiteral("keys.txt"));
        Fake->SaveAnswers.push_back(Path);
        W->Button9->click();
        QVERIFY(Fake->Errors.isEmpty());
        QFile File(Path);
        QVERIFY(File.open(QIODevice::ReadOnly));
        QCOMPARE(File.readAll(),
                 QByteArray("\xEF\xBB\xBFVantorel RSA Keys\r\nCA1\r\n11\r\n19D\r\n"));

        // D modulo phi(N) instead: 2753.
        B->KeyPage->UseModulo->setCurrentIndex(1);
        B->KeyPage->UseButton->click();
        TWorker::WaitForAll();
        QCOMPARE(W->EditD->text(), QStringLiteral("AC1"));
    }

    // While the main window is busy its working values are not changed: the
    // key set waits, and the user is told why.
    void useKeySetWaitsForTheMainWindow() {
        Open();
        Enter(0, QStringLiteral("61"), QStringLiteral("53"), {}, QStringLiteral("17"));
        B->KeyPage->UseButton->click();
        TWorker::WaitForAll();
        const QString Source = Dir->filePath(QStringLiteral("plain.bin"));
        QFile File(Source);
        QVERIFY(File.open(QIODevice::WriteOnly));
        File.write(QByteArray(64, 'x'));
        File.close();
        W->TabControl1->setCurrentIndex(1);
        W->Edit1->setText(Source);
        W->Edit2->setText(Dir->filePath(QStringLiteral("cipher.bin")));
        {
            TTaskHold Hold;
            W->Button5->click();
            Hold.WaitReached();
            // Not Enter: WaitForAll would wait for the held task too.
            B->KeyPage->EditP->setText(QStringLiteral("3"));
            B->KeyPage->EditQ->setText(QStringLiteral("11"));
            B->KeyPage->EditE->setText(QStringLiteral("7"));
            WaitUntil([this] { return !B->KeyPage->Checking(); });
            B->KeyPage->UseButton->click();
            QCOMPARE(Fake->Informations,
                     QStringList{"The main window is at work: use the key set once it is done or "
                                 "cancelled."});
            QCOMPARE(W->EditN->text(), QStringLiteral("CA1"));
            W->CancelWork();
            TWorker::WaitForAll();
        }
        B->KeyPage->UseButton->click();
        TWorker::WaitForAll();
        QCOMPARE(W->EditN->text(), QStringLiteral("21"));
    }

    // One block: the square-and-multiply rows of 65^17 mod 3233 as worked by
    // hand (17 = 10001b), both decryptions, the signature and its check.
    void stepsOfOneBlock() {
        Open();
        Enter(0, QStringLiteral("61"), QStringLiteral("53"), {}, QStringLiteral("17"));
        TWorkbenchStepsPage* S = B->StepsPage;
        S->Input->setText(QStringLiteral("65"));
        TWorker::WaitForAll();
        QVERIFY(S->Working());
        // Bits of 17 from the top: 1 0 0 0 1; values 65, 992, 1232, 1547, 2790.
        QCOMPARE(Column(S->EncryptTable, 1), (QStringList{"1", "0", "0", "0", "1"}));
        QCOMPARE(Column(S->EncryptTable, 4), (QStringList{"65", "992", "1232", "1547", "2790"}));
        QCOMPARE(Column(S->DecryptTable, 4).last(), QStringLiteral("65"));
        QCOMPARE(ValueOf(S->PrimesTable, QStringLiteral("m = m_q + h·Q")), QStringLiteral("65"));
        QCOMPARE(ValueOf(S->PrimesTable, QStringLiteral("c")), QStringLiteral("2790"));
        QCOMPARE(Column(S->VerifyTable, 4).last(), QStringLiteral("65"));
        QVERIFY(S->Check->text().contains(QStringLiteral("Both decryptions give m")));
        QVERIFY(S->Check->text().contains(QStringLiteral("The signature holds")));
        const auto* Summary = S->findChild<QLabel*>(QStringLiteral("WbEncryptSummary"));
        QVERIFY(Summary->text().contains(QStringLiteral("2790")));
        for (const char* Name : {"WbEncryptSentence", "WbDecryptSentence", "WbPrimesSentence",
                                 "WbSignSentence", "WbVerifySentence"})
            QVERIFY(!S->findChild<QLabel*>(QLatin1String(Name))->text().isEmpty());

        // A block not below N, and a text block in ASCII codes ("A" = 65).
        S->Input->setText(QStringLiteral("3233"));
        TWorker::WaitForAll();
        QVERIFY(!S->Working());
        QVERIFY(S->InputNote->text().contains(QStringLiteral("not below N = 3233")));
        QCOMPARE(S->EncryptTable->rowCount(), 0);
        S->InputForm->setCurrentIndex(3);
        S->Input->setText(QStringLiteral("A"));
        TWorker::WaitForAll();
        QVERIFY(S->Working());
        QCOMPARE(S->Working()->Encrypt.Result.ToString10(), std::string("2790"));
    }

    // Text split into blocks below N and back, side by side, in each form.
    void textInBlocks_data() {
        QTest::addColumn<int>("Coding");
        QTest::addColumn<QString>("Text");
        QTest::newRow("String") << 0 << QStringLiteral("Hello, wörld");
        QTest::newRow("UTF-8") << 1 << QStringLiteral("Hello, wörld ✓");
        QTest::newRow("ASCII") << 2 << QStringLiteral("Hello, world");
    }
    void textInBlocks() {
        QFETCH(int, Coding);
        QFETCH(QString, Text);
        Open();
        // 65537 * 65539: 33 bits, a few bytes a block.
        Enter(0, QStringLiteral("65537"), QStringLiteral("65539"), {}, QStringLiteral("17"));
        TWorkbenchTextPage* T = B->TextPage;
        T->Coding->setCurrentIndex(Coding);
        T->Plain->setPlainText(Text);
        T->EncryptButton->click();
        TWorker::WaitForAll();
        QVERIFY2(T->Blocks->rowCount() > 1, qPrintable(T->Note->text()));
        const QStringList Ciphers = T->Cipher->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(Ciphers, Column(T->Blocks, 3));
        T->Plain->clear();
        T->DecryptButton->click();
        TWorker::WaitForAll();
        QCOMPARE(T->Plain->toPlainText(), Text);
        QCOMPARE(Column(T->Blocks, 3), Ciphers);

        // A cipher line that is no number is named; the plaintext stays.
        T->Cipher->setPlainText(Ciphers.first() + QStringLiteral("\nxyz"));
        T->DecryptButton->click();
        TWorker::WaitForAll();
        QCOMPARE(T->Note->text(),
                 QStringLiteral("Line 2 of the ciphertext is not a number below N."));
        QCOMPARE(T->Plain->toPlainText(), Text);
        QCOMPARE(T->Blocks->rowCount(), 0);
    }

    // The worksheet copies as text and Markdown, with or without answers,
    // and is saved as a PDF that pdfinfo reads; a failed save says so and
    // leaves no file.
    void worksheet() {
        Open();
        Enter(0, QStringLiteral("61"), QStringLiteral("53"), {}, QStringLiteral("17"));
        B->StepsPage->Input->setText(QStringLiteral("65"));
        TWorker::WaitForAll();
        TWorkbenchSheetPage* S = B->SheetPage;
        S->CopyText->click();
        const QString Text = QApplication::clipboard()->text();
        for (const char* Answer : {"3233", "3120", "2753", "2790"})
            QVERIFY2(Text.contains(QLatin1String(Answer)), Answer);
        S->CopyMarkdown->click();
        QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("|")));
        S->Blank->setChecked(true);
        S->CopyText->click();
        QVERIFY(!QApplication::clipboard()->text().contains(QStringLiteral("2753")));
        QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("61")));
        TWorker::WaitForAll();
        QVERIFY(!S->Preview->toPlainText().isEmpty());

        const QString Path = Dir->filePath(QStringLiteral("sheet.pdf"));
        Fake->SaveAnswers.push_back(Path);
        S->SaveButton->click();
        QVERIFY(Fake->Errors.isEmpty());
        QCOMPARE(Fake->SaveSuffixes.last(), QStringLiteral("pdf"));
        QFile File(Path);
        QVERIFY(File.open(QIODevice::ReadOnly));
        QVERIFY(File.read(5) == "%PDF-");
        const QString PdfInfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        if (PdfInfo.isEmpty()) QSKIP("pdfinfo is not installed");
        QProcess Info;
        Info.start(PdfInfo, {Path});
        QVERIFY(Info.waitForFinished(-1));
        QCOMPARE(Info.exitCode(), 0);
        const QString Out = QString::fromUtf8(Info.readAllStandardOutput());
        QVERIFY2(Out.contains(QStringLiteral("RSA worksheet")), qPrintable(Out));
        QVERIFY(Out.contains(QStringLiteral("Pages:")));

        // Into a folder that does not exist: an error box, no file.
        const QString Bad = Dir->filePath(QStringLiteral("none/sheet.pdf"));
        Fake->SaveAnswers.push_back(Bad);
        S->SaveButton->click();
        QCOMPARE(Fake->Errors.size(), 1);
        QVERIFY(!QFile::exists(Bad));
    }

    // The window follows the main window's language, the texts it made
    // itself (a refusal) included.
    void followsTheLanguage() {
        Open();
        Enter(0, QStringLiteral("91"), QStringLiteral("53"), {}, QStringLiteral("17"));
        const struct {
            int Index;
            QString Title, Tab, Use;
            QString Refusal;
        } Rows[] = {
            {1, "RSA 学习工作台", "自选数值的密钥组", "使用此密钥组", "91 不是素数：7 × 13"},
            {0, "RSA 學習工作台", "自選數值的密鑰組", "使用此密鑰組", "91 不是質數：7 × 13"},
            {2, "RSA Workbench", "Key set from your numbers", "Use this key set",
             "91 is not prime: 7 × 13"},
        };
        for (const auto& Row : Rows) {
            W->ComboBoxLang->setCurrentIndex(Row.Index);
            QCOMPARE(B->windowTitle(), Row.Title);
            QCOMPARE(B->Tabs->tabText(0), Row.Tab);
            QCOMPARE(B->KeyPage->UseButton->text(), Row.Use);
            QCOMPARE(B->KeyPage->Refusals[0]->text(), Row.Refusal);
        }
    }
};

int main(int Argc, char** Argv) {
    TApplication Application(Argc, Argv);
    TWorkbenchWindowTest Test;
    return QTest::qExec(&Test, Argc, Argv);
}

#include "WorkbenchWindowTest.moc"
