// The key tools of the window: the key check mark after each kind of
// partial load, the question before a request with a set that does not
// match, refused memo input, and the details and whole-value views.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "DesignArea.h"
#include "DetailsDialog.h"
#include "FakeDialogs.h"
#include "RSAForm.h"
#include "SystemLanguage.h"
#include "WholeValueDialog.h"
#include "WindowFixture.h"
#include "Worker.h"

namespace {

// Two small key sets: 61 * 53 = 3233 (E 17, D 413 = 17^-1 mod lcm(60, 52))
// and 53 * 59 = 3127 (E 3, D 2011 = 3^-1 mod phi).
constexpr const char* SetA[] = {"CA1", "11", "19D"};
constexpr const char* SetB[] = {"C37", "3", "7DB"};

QByteArray KeyFile(const char* Header, std::initializer_list<const char*> Values) {
    QByteArray Bytes(Header);
    for (const char* V : Values) Bytes.append("\r\n").append(V);
    return Bytes;
}

}  // namespace

class TKeyToolsTest : public QObject, private TWindowFixture {
    Q_OBJECT

    void Load(QPushButton* Button, const QByteArray& Bytes) {
        const QString Path = Dir->filePath(QStringLiteral("k%1.txt").arg(Fake->OpenFilters.size()));
        QFile F(Path);
        QVERIFY(F.open(QIODevice::WriteOnly));
        F.write(Bytes);
        F.close();
        Fake->OpenAnswers.push_back(Path);
        Button->click();
        QVERIFY(Fake->Errors.isEmpty());
    }
    QAction* Mark() { return W->findChild<QAction*>(QStringLiteral("KeyCheckMark")); }
    // "hidden", "match" or the mismatch tooltip, once the change has settled.
    QString MarkState() {
        QCoreApplication::processEvents();
        if (!Mark()->isVisible()) return QStringLiteral("hidden");
        if (Mark()->property("matches").toBool()) {
            return Mark()->toolTip() == QStringLiteral("The key set belongs together")
                       ? QStringLiteral("match")
                       : QStringLiteral("bad tooltip");
        }
        return Mark()->toolTip();
    }
    void ShowPrimes(const char* P1, const char* P2) {
        ValueP1->FromString16(P1);
        ValueP2->FromString16(P2);
        W->ShowValue(W->EditP1, *ValueP1);
        W->ShowValue(W->EditP2, *ValueP2);
    }

private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void checkAfterPartialLoads() {
        const QString Exponents =
            QStringLiteral("E and D do not belong together for N: (m^E)^D mod N ≠ m");
        const QString Primes = QStringLiteral("The primes do not match: P1 × P2 ≠ N");
        QCOMPARE(MarkState(), QStringLiteral("hidden"));  // nothing shown yet
        Load(W->Button1, KeyFile("Vantorel RSA Public Key", {SetA[0], SetA[1]}));
        QCOMPARE(MarkState(), QStringLiteral("hidden"));  // no D to check against
        Load(W->Button3, KeyFile("Vantorel RSA Private Key", {SetA[0], SetA[2]}));
        QCOMPARE(MarkState(), QStringLiteral("match"));
        ShowPrimes("3D", "35");  // as a key generation would show them
        QCOMPARE(MarkState(), QStringLiteral("match"));
        // A public key of another set keeps the old D and primes.
        Load(W->Button1, KeyFile("Vantorel RSA Public Key", {SetB[0], SetB[1]}));
        QCOMPARE(MarkState(), Exponents + "\n" + Primes);
        Load(W->Button3, KeyFile("Vantorel RSA Private Key", {SetB[0], SetB[2]}));
        QCOMPARE(MarkState(), Primes);
        ShowPrimes("35", "3B");
        QCOMPARE(MarkState(), QStringLiteral("match"));
        // A private key of another set keeps the old E.
        Load(W->Button3, KeyFile("Vantorel RSA Private Key", {SetA[0], SetA[2]}));
        QCOMPARE(MarkState(), Exponents + "\n" + Primes);
        Load(W->Button8, KeyFile("Vantorel RSA Keys", {SetB[0], SetB[1], SetB[2]}));
        QCOMPARE(MarkState(), QStringLiteral("match"));
    }

    // A set known not to match is asked about; No starts nothing.
    void questionBeforeRequest() {
        Load(W->Button8, KeyFile("Vantorel RSA Keys", {SetA[0], SetA[1], SetA[2]}));
        Load(W->Button1, KeyFile("Vantorel RSA Public Key", {SetB[0], SetB[1]}));
        W->TabControl1->setCurrentIndex(0);
        W->Memo1->setPlainText(QStringLiteral("41"));
        Fake->QuestionAnswers.push_back(false);
        W->Button6->click();
        QCOMPARE(Fake->Questions.size(), 1);
        QVERIFY(
            Fake->Questions[0].startsWith("The key set does not belong together:\nE and D do not"));
        QVERIFY(Fake->Questions[0].endsWith("\n\nEncrypt or decrypt anyway?"));
        QVERIFY(W->Back->isEnabled());
        QCOMPARE(W->Memo1->toPlainText(), QStringLiteral("41"));

        Fake->QuestionAnswers.push_back(true);
        W->Button5->click();
        TWorker::WaitForAll();
        QVERIFY(W->Back->isEnabled());
        // 0x41 = 65; 65^3 mod 3127 = 2576 = 0xA10.
        QCOMPARE(W->Memo1->toPlainText(), QStringLiteral("A10"));
        QCOMPARE(Fake->Questions.size(), 2);
    }

    void memoInputRefused_data() {
        QTest::addColumn<int>("Form");
        QTest::addColumn<QString>("Text");
        QTest::addColumn<QString>("Message");
        QTest::newRow("hex word") << 0 << "12AB zz"
                                  << "The input is not a \"Number 16\" value: line 1, character 6 "
                                     "(\"z\") is not allowed";
        QTest::newRow("hex prefix")
            << 0 << "0x1F"
            << "The input is not a \"Number 16\" value: line 1, character 2 "
               "(\"x\") is not allowed";
        QTest::newRow("decimal minus")
            << 1 << "1\n-5"
            << "The input is not a \"Number 10\" value: line 2, character 1 "
               "(\"-\") is not allowed";
        QTest::newRow("hex tab") << 0 << "12\t34"
                                 << "The input is not a \"Number 16\" value: line 1, character 3 "
                                    "(\"U+0009\") is not allowed";
        QTest::newRow("spaces") << 1 << "   "
                                << "The input holds no digit of \"Number 10\"";
    }

    void memoInputRefused() {
        QFETCH(int, Form);
        QFETCH(QString, Text);
        QFETCH(QString, Message);
        Load(W->Button8, KeyFile("Vantorel RSA Keys", {SetA[0], SetA[1], SetA[2]}));
        ValueM->FromString16("77");
        W->TabControl1->setCurrentIndex(0);
        W->ComboBox1->setCurrentIndex(Form);
        W->Memo1->setPlainText(Text);
        W->Button5->click();
        QCOMPARE(Fake->Informations, QStringList{Message});
        QVERIFY(W->Back->isEnabled());
        QCOMPARE(W->Memo1->toPlainText(), Text);
        QCOMPARE(ValueM->ToString16(), std::string("77"));  // no task ran
        // The same text is a fine decryption input in text form: the task
        // runs (and finds the value too big for this N).
        W->ComboBox3->setCurrentIndex(2);
        W->Button6->click();
        TWorker::WaitForAll();
        QVERIFY(W->Back->isEnabled());
        QCOMPARE(Fake->Informations,
                 (QStringList{Message, QStringLiteral("The size is too big to Encoding")}));
    }

    // The details of a key set with shown primes: every value in both
    // forms, phi(N) copyable, the Euclid table ending in D.
    void detailsView() {
        Load(W->Button8, KeyFile("Vantorel RSA Keys", {SetA[0], SetA[1], SetA[2]}));
        ShowPrimes("3D", "35");
        W->show();
        QVERIFY(QTest::qWaitForWindowActive(W.get()));
        QTest::keySequence(W.get(), TRSATest::DetailsShortcut);
        auto* Dialog = W->findChild<TDetailsDialog*>();
        QVERIFY(Dialog);
        auto* Values = Dialog->findChild<QTableWidget*>(QStringLiteral("DetailsValues"));
        QMap<QString, QStringList> Rows;
        for (int i = 0; i < Values->rowCount(); ++i)
            Rows[Values->item(i, 0)->text()] = {Values->item(i, 1)->text(),
                                                Values->item(i, 2)->text()};
        // 3233 = 61 * 53; phi = 3120, lambda = 780; 413 mod 60 = 53, 413 mod 52 = 49;
        // 53^-1 mod 61 = 38; 17^-1 mod 3120 = 2753.
        const QMap<QString, QStringList> Expected{{"P1", {"3D", "61"}},
                                                  {"P2", {"35", "53"}},
                                                  {"N", {"CA1", "3233"}},
                                                  {"φ(N)", {"C30", "3120"}},
                                                  {"λ(N)", {"30C", "780"}},
                                                  {"E", {"11", "17"}},
                                                  {"D", {"19D", "413"}},
                                                  {"D mod (P1 − 1)", {"35", "53"}},
                                                  {"D mod (P2 − 1)", {"31", "49"}},
                                                  {"P2⁻¹ mod P1", {"26", "38"}},
                                                  {"E⁻¹ mod λ(N)", {"19D", "413"}},
                                                  {"E⁻¹ mod φ(N)", {"AC1", "2753"}}};
        QCOMPARE(Rows, Expected);
        for (int i = 0; i < Values->rowCount(); ++i)
            if (Values->item(i, 0)->text() == QStringLiteral("φ(N)"))
                Values->setCurrentCell(i, 2, QItemSelectionModel::ClearAndSelect);
        Dialog->findChild<QPushButton*>(QStringLiteral("DetailsCopy"))->click();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("3120"));

        auto* Euclid = Dialog->findChild<QTableWidget*>(QStringLiteral("DetailsEuclid"));
        QVERIFY(Euclid);
        // 780 = 45 * 17 + 15, 17 = 1 * 15 + 2, 15 = 7 * 2 + 1, 2 = 2 * 1.
        QStringList R, T;
        for (int i = 0; i < Euclid->rowCount(); ++i) {
            R << Euclid->item(i, 1)->text();
            T << Euclid->item(i, 4)->text();
        }
        QCOMPARE(R, (QStringList{"780", "17", "15", "2", "1", "0"}));
        QCOMPARE(T, (QStringList{"0", "1", "-45", "46", "-367", "780"}));  // -367 + 780 = 413
        Dialog->close();
    }

    void detailsWithoutPrimes() {
        Load(W->Button1, KeyFile("Vantorel RSA Public Key", {SetA[0], SetA[1]}));
        W->ShowDetails();
        auto* Dialog = W->findChild<TDetailsDialog*>();
        QVERIFY(Dialog);
        auto* Values = Dialog->findChild<QTableWidget*>(QStringLiteral("DetailsValues"));
        QCOMPARE(Values->rowCount(), 2);  // N and E
        QVERIFY(!Dialog->findChild<QTableWidget*>(QStringLiteral("DetailsEuclid")));
        bool Note = false;
        for (QLabel* L : Dialog->findChildren<QLabel*>())
            Note |= L->text().startsWith(QStringLiteral("The primes of N are unknown"));
        QVERIFY(Note);
    }

    // The whole value of the focused key row; the key rows' context menus
    // offer both views.
    void wholeValueAndMenus() {
        const QString LongD = QString(300, QLatin1Char('F'));
        Load(W->Button8,
             KeyFile("Vantorel RSA Keys", {SetA[0], SetA[1], LongD.toLatin1().constData()}));
        W->show();
        QVERIFY(QTest::qWaitForWindowActive(W.get()));
        W->EditD->setFocus();
        QTest::keySequence(W.get(), TRSATest::WholeValueShortcut);
        auto* Dialog = W->findChild<TWholeValueDialog*>();
        QVERIFY(Dialog);
        QCOMPARE(Dialog->findChild<QPlainTextEdit*>(QStringLiteral("ValueNumber16"))->toPlainText(),
                 LongD);
        QCOMPARE(Dialog->windowTitle(), QStringLiteral("Private Key 「1200」"));
        Dialog->findChild<QPushButton*>(QStringLiteral("CopyNumber16"))->click();
        QCOMPARE(QApplication::clipboard()->text(), LongD);
        Dialog->close();

        for (QWidget* Row : std::initializer_list<QWidget*>{W->Label1, W->EditP2}) {
            emit Row->customContextMenuRequested(QPoint(2, 2));
            QMenu* Menu = nullptr;
            for (QWidget* Top : QApplication::topLevelWidgets())
                if (auto* M = qobject_cast<QMenu*>(Top); M && M->isVisible()) Menu = M;
            QVERIFY(Menu);
            QStringList Texts;
            for (QAction* A : Menu->actions())
                if (!A->isSeparator()) Texts << A->text();
            QVERIFY(Texts.contains(QStringLiteral("Whole value…")));
            QVERIFY(Texts.contains(QStringLiteral("Details…")));
            Menu->close();
        }
    }
};

QTEST_MAIN(TKeyToolsTest)
#include "KeyToolsTest.moc"
