// The key tools of the window: the key check mark after each kind of
// partial load and after a key generation, the question before a decryption
// with a D that does not work, bounds on hostile keys, refused memo input,
// and the details and whole-value views.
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
#include <QSpinBox>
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
        QCoreApplication::processEvents();  // starts the check
        TWorker::WaitForAll();
        if (!Mark()->isVisible()) return QStringLiteral("hidden");
        if (Mark()->property("matches").toBool()) {
            return Mark()->toolTip() == QStringLiteral("The key set belongs together")
                       ? QStringLiteral("match")
                       : QStringLiteral("bad tooltip");
        }
        return Mark()->toolTip();
    }
    // Whether both primes carry the "earlier N" mark and look.
    bool PrimesMarkedEarlier() {
        QCoreApplication::processEvents();
        TWorker::WaitForAll();
        int Marked = 0;
        for (QLineEdit* Edit : {W->EditP1, W->EditP2}) {
            auto* M = Edit->findChild<QAction*>(QStringLiteral("PrimesEarlierMark"));
            if (M && M->isVisible() && Edit->property("earlier").toBool() &&
                M->toolTip() ==
                    QStringLiteral("P1 and P2 belong to an earlier N and are not used with this N"))
                ++Marked;
        }
        return Marked == 2;
    }
    // Runs a text request (Button5 or Button6) on Memo text, hexadecimal in
    // and out; gives the memo afterwards.
    QString Request(QPushButton* Button, const char* Memo) {
        W->TabControl1->setCurrentIndex(0);
        W->Memo1->setPlainText(QString::fromLatin1(Memo));
        Button->click();
        TWorker::WaitForAll();
        return W->Memo1->toPlainText();
    }
    static QString LabelTexts(QWidget* Dialog) {
        QStringList Texts;
        for (QLabel* L : Dialog->findChildren<QLabel*>()) Texts << L->text();
        return Texts.join(QLatin1Char('\n'));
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

    // The mark after each kind of partial load: an exponent or primes left
    // from an earlier N are told as such; only a set whose E and D came
    // together with N and fail is broken.
    void checkAfterPartialLoads() {
        const QString DEarlier = QStringLiteral(
            "D belongs to an earlier N: encryption with N and E is fine; decryption with this D "
            "fails");
        const QString EEarlier = QStringLiteral(
            "E belongs to an earlier N: decryption with N and D is fine; E and D cannot be checked "
            "against each other");
        QCOMPARE(MarkState(), QStringLiteral("hidden"));  // nothing shown yet
        Load(W->Button1, KeyFile("Vantorel RSA Public Key", {SetA[0], SetA[1]}));
        QCOMPARE(MarkState(), QStringLiteral("hidden"));  // no D to check against
        Load(W->Button3, KeyFile("Vantorel RSA Private Key", {SetA[0], SetA[2]}));
        QCOMPARE(MarkState(), QStringLiteral("match"));
        ShowPrimes("3D", "35");  // as a key generation would show them
        QCOMPARE(MarkState(), QStringLiteral("match"));
        QVERIFY(!PrimesMarkedEarlier());
        // A public key of another set keeps the old D and primes.
        Load(W->Button1, KeyFile("Vantorel RSA Public Key", {SetB[0], SetB[1]}));
        QCOMPARE(MarkState(), DEarlier);
        QCOMPARE(Mark()->property("state").toString(), QStringLiteral("earlier"));
        QVERIFY(PrimesMarkedEarlier());
        Load(W->Button3, KeyFile("Vantorel RSA Private Key", {SetB[0], SetB[2]}));
        QCOMPARE(MarkState(), QStringLiteral("match"));
        QVERIFY(PrimesMarkedEarlier());
        ShowPrimes("35", "3B");
        QCOMPARE(MarkState(), QStringLiteral("match"));
        QVERIFY(!PrimesMarkedEarlier());
        // A private key of another set keeps the old E.
        Load(W->Button3, KeyFile("Vantorel RSA Private Key", {SetA[0], SetA[2]}));
        QCOMPARE(MarkState(), EEarlier);
        Load(W->Button8, KeyFile("Vantorel RSA Keys", {SetB[0], SetB[1], SetB[2]}));
        QCOMPARE(MarkState(), QStringLiteral("match"));
        // A both-keys file whose E and D fail is broken.
        Load(W->Button8, KeyFile("Vantorel RSA Keys", {SetA[0], SetA[1], "19F"}));
        QCOMPARE(MarkState(),
                 QStringLiteral("E and D do not belong together for N: (m^E)^D mod N ≠ m"));
        QCOMPARE(Mark()->property("state").toString(), QStringLiteral("mismatch"));
    }

    // As a new user: generate a key set, load another whole key set, then a
    // friend's public key. Encryption never asks; decryption asks only once
    // D is known not to work with N; the results are right throughout.
    void noFalseAlarmsAfterLoads() {
        W->NumberBox1->setValue(W->NumberBox1->minimum());
        W->NumberBox2->setValue(W->NumberBox2->minimum());
        W->NumberBox3->setValue(W->NumberBox3->minimum());
        W->Button4->click();
        TWorker::WaitForAll();
        QVERIFY(!W->EditP1->text().isEmpty());
        QCOMPARE(MarkState(), QStringLiteral("match"));

        // N = 3233, E = 17, D = 2753 (E^-1 mod phi).
        Load(W->Button8, KeyFile("Vantorel RSA Keys", {"CA1", "11", "AC1"}));
        QCOMPARE(MarkState(), QStringLiteral("match"));
        QVERIFY(PrimesMarkedEarlier());
        QCOMPARE(Request(W->Button5, "41"), QStringLiteral("AE6"));  // 65^17 mod 3233
        QCOMPARE(Request(W->Button6, "AE6"), QStringLiteral("41"));
        QCOMPARE(Fake->Questions, QStringList());

        // The details recover the primes and say the shown ones are earlier.
        W->ShowDetails();
        TWorker::WaitForAll();
        auto* Dialog = W->findChild<TDetailsDialog*>();
        QVERIFY(Dialog);
        const QString Texts = LabelTexts(Dialog);
        QVERIFY(!Texts.contains(QStringLiteral("do not match")));
        QVERIFY(Texts.contains(QStringLiteral("P1 and P2 belong to an earlier N")));
        QVERIFY(Texts.contains(QStringLiteral("P1 and P2 were recovered from N, E and D.")));
        Dialog->close();

        // A friend's public key: 3127 = 53 * 59, E = 3.
        Load(W->Button1, KeyFile("Vantorel RSA Public Key", {SetB[0], SetB[1]}));
        QCOMPARE(Request(W->Button5, "41"), QStringLiteral("A10"));
        QCOMPARE(Fake->Questions, QStringList());
        Fake->QuestionAnswers.push_back(false);
        QCOMPARE(Request(W->Button6, "A10"), QStringLiteral("A10"));  // nothing ran
        QCOMPARE(Fake->Questions.size(), 1);
        QVERIFY(Fake->Questions[0].startsWith(
            "The key set does not belong together:\nE and D do not belong together for N"));
        QVERIFY(Fake->Questions[0].endsWith("\n\nEncrypt or decrypt anyway?"));
    }

    // A 4,000,000-bit N in the program's own format loads; the check is not
    // made (the mark says why) and the details say why they stop at N.
    void hugeModulusBounded() {
        const QByteArray N = "1" + QByteArray(999998, '0') + "1";
        Load(W->Button1, KeyFile("Vantorel RSA Public Key", {N.constData(), "11"}));
        QCOMPARE(MarkState(), QStringLiteral("N has 3999997 bits: the key check is made for keys "
                                             "of up to 16384 bits"));
        QCOMPARE(Mark()->property("state").toString(), QStringLiteral("unchecked"));
        W->ShowDetails();
        TWorker::WaitForAll();
        auto* Dialog = W->findChild<TDetailsDialog*>();
        QVERIFY(Dialog);
        QVERIFY(LabelTexts(Dialog).contains(QStringLiteral(
            "N has 3999997 bits: details are worked out for keys of up to 16384 bits")));
        QCOMPARE(Dialog->findChild<QTableWidget*>(QStringLiteral("DetailsValues"))->rowCount(), 0);
        Dialog->close();
    }

    // Primes in a standard key that do not multiply to N are not loaded; a
    // note says so, and the rest of the key loads.
    void loadedPrimesNotOfN() {
        // N = 3233, E = 17, D = 413; p = 7 and q = 11 belong to no such N.
        Load(W->Button8, R"({"kty":"RSA","n":"DKE","e":"EQ","d":"AZ0","p":"Bw","q":"Cw"})");
        QCOMPARE(
            Fake->Informations,
            QStringList{"The two primes in the file do not multiply to N; they were not loaded"});
        QCOMPARE(W->EditN->text(), QStringLiteral("CA1"));
        QCOMPARE(W->EditP1->text(), QString());
        QCOMPARE(MarkState(), QStringLiteral("match"));
    }

    // A cancel while the details are worked out opens no view and leaves the
    // window usable.
    void detailsCancelled() {
        Load(W->Button8, KeyFile("Vantorel RSA Keys", {SetA[0], SetA[1], SetA[2]}));
        W->ShowDetails();
        QVERIFY(!W->Back->isEnabled());
        QVERIFY(W->WorkRunning());
        W->CancelWork();
        TWorker::WaitForAll();
        // The worker may have finished before the cancel; either way the
        // window is usable again.
        QVERIFY(W->Back->isEnabled());
        QVERIFY(!W->WorkRunning());
    }

    // A set known not to match is asked about before a decryption; No starts
    // nothing; encryption does not ask.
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

        W->Button5->click();
        TWorker::WaitForAll();
        QVERIFY(W->Back->isEnabled());
        // 0x41 = 65; 65^3 mod 3127 = 2576 = 0xA10.
        QCOMPARE(W->Memo1->toPlainText(), QStringLiteral("A10"));
        QCOMPARE(Fake->Questions.size(), 1);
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
        QCOMPARE(Fake->Errors, QStringList{Message});
        QVERIFY(W->Back->isEnabled());
        QCOMPARE(W->Memo1->toPlainText(), Text);
        QCOMPARE(ValueM->ToString16(), std::string("77"));  // no task ran
        // The same text is a fine decryption input in text form: the task
        // runs (and finds the value too big for this N).
        W->ComboBox3->setCurrentIndex(2);
        W->Button6->click();
        TWorker::WaitForAll();
        QVERIFY(W->Back->isEnabled());
        QCOMPARE(Fake->Errors,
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
        TWorker::WaitForAll();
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
        TWorker::WaitForAll();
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
