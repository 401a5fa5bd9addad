// The "Sign and pad" window through the real window headless: opened from
// the menu and by its shortcut, its texts in the main window's language, a
// file signed and verified (and refused once altered), a block encrypted
// and decrypted with OAEP, the lesson's results, and a signature of the
// window checked by openssl.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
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
#include <random>

#include "KeyExport.h"
#include "OpenSslPeer.h"
#include "SignPadCryptTab.h"
#include "SignPadLessonTab.h"
#include "SignPadSignTab.h"
#include "SignPadWindow.h"
#include "TestKeys.h"
#include "WindowFixture.h"
#include "Worker.h"

namespace {

// One 1024-bit key for the whole program, made with GMP.
const TTestKey& Key() {
    static const TTestKey Made = [] {
        std::mt19937_64 Rng(20);
        return MakeTestKey(Rng, 1024);
    }();
    return Made;
}

QString WriteFile(const QString& Path, const QByteArray& Bytes) {
    QFile File(Path);
    if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size()) return QString();
    return Path;
}

QByteArray ReadFile(const QString& Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// Clicks Button and lets the work it started end and show its result.
void ClickAndWait(QAbstractButton* Button) {
    QTest::mouseClick(Button, Qt::LeftButton);
    TWorker::WaitForAll();
}

}  // namespace

class TSignPadWindowTest : public QObject, TWindowFixture {
    Q_OBJECT

    TSignPadWindow* SignPad() const {
        return W->findChild<TSignPadWindow*>(QString(), Qt::FindDirectChildrenOnly);
    }

    // The main window showing the test key with its primes (or without),
    // and the signature window open on it.
    TSignPadWindow* OpenWithKey(bool WithPrimes = true) {
        const TTestKey& K = Key();
        TKeyNumbers Numbers{K.LongN(), K.LongE(), K.LongD(), std::nullopt, std::nullopt};
        if (WithPrimes) Numbers.P = FromMpz(K.P1), Numbers.Q = FromMpz(K.P2);
        W->UseKeySet(Numbers);
        TWorker::WaitForAll();
        return OpenSignPadWindow(W.get());
    }

    // Signs the file at Message with the tab's settings into Signature, then
    // gives the signature file's bytes.
    QByteArray SignFile(TSignPadSignTab* Tab, const QString& Message, const QString& Signature) {
        Tab->FileEdit->setText(Message);
        Tab->SourceFile->setChecked(true);
        Fake->SaveAnswers.push_back(Signature);
        ClickAndWait(Tab->SignButton);
        return ReadFile(Signature);
    }

    // Verifies the file at Message against Signature; gives the shown answer.
    QString VerifyFile(TSignPadSignTab* Tab, const QString& Message, const QString& Signature) {
        Tab->FileEdit->setText(Message);
        Tab->SourceFile->setChecked(true);
        Fake->OpenAnswers.push_back(Signature);
        ClickAndWait(Tab->VerifyButton);
        return Tab->VerifyResult->text();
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
            {0, "簽名與填充", "簽名 / 驗證", "教科書式（一個數）", "加密一個塊"},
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

    // A file signed in the window verifies in the window; one altered byte
    // of the file, or a signature one byte longer, is refused with the
    // reason. Each scheme, with and without the primes.
    void signsAndVerifiesFiles_data() {
        QTest::addColumn<int>("Scheme");
        QTest::addColumn<int>("Hash");
        QTest::addColumn<bool>("Primes");
        QTest::newRow("pkcs1 sha256") << 0 << 0 << true;
        QTest::newRow("pkcs1 sha512, no primes") << 0 << 2 << false;
        QTest::newRow("pss sha384") << 1 << 1 << true;
        QTest::newRow("pss sha256, no primes") << 1 << 0 << false;
        QTest::newRow("textbook") << 2 << 0 << true;
    }
    void signsAndVerifiesFiles() {
        QFETCH(int, Scheme);
        QFETCH(int, Hash);
        QFETCH(bool, Primes);
        TSignPadSignTab* Tab = OpenWithKey(Primes)->SignTab;
        Tab->SchemeBox->setCurrentIndex(Scheme);
        Tab->HashBox->setCurrentIndex(Hash);
        const QString Message = WriteFile(Dir->filePath("message.txt"), "A short message\n");
        const QString Signature = Dir->filePath("message.sig");

        const QByteArray Signed = SignFile(Tab, Message, Signature);
        QCOMPARE(Signed.size(), 128);
        QVERIFY(Fake->Errors.isEmpty());
        QCOMPARE(Tab->SignatureHex->toPlainText(), QString::fromLatin1(Signed.toHex().toUpper()));
        QCOMPARE(VerifyFile(Tab, Message, Signature), QStringLiteral("✔ The signature is valid."));

        WriteFile(Message, "A short messagf\n");
        QCOMPARE(VerifyFile(Tab, Message, Signature),
                 QStringLiteral("✘ Invalid signature: it is for another message."));
        WriteFile(Message, "A short message\n");
        WriteFile(Signature, Signed + '\0');
        QCOMPARE(VerifyFile(Tab, Message, Signature),
                 QStringLiteral("✘ Invalid signature: its length is not the byte length of N."));
        QVERIFY(Fake->Errors.isEmpty());
    }

    // Refusals leave no signature file: SHA-1 makes no new signature, a
    // textbook message not below N has no signature, a missing message
    // file says why; a key without D signs nothing.
    void refusesWithoutWriting() {
        TSignPadSignTab* Tab = OpenWithKey()->SignTab;
        const QString Signature = Dir->filePath("refused.sig");
        const QString Message = WriteFile(Dir->filePath("m.bin"), QByteArray(129, '\xFF'));

        Tab->HashBox->setCurrentIndex(3);
        SignFile(Tab, Message, Signature);
        Tab->HashBox->setCurrentIndex(0);
        Tab->SchemeBox->setCurrentIndex(2);
        SignFile(Tab, Message, Signature);
        Tab->SchemeBox->setCurrentIndex(0);
        SignFile(Tab, Dir->filePath("missing.txt"), Signature);
        QCOMPARE(Fake->Errors.size(), 3);
        QVERIFY(Fake->Errors[0].startsWith("SHA-1 only verifies old signatures"));
        QVERIFY(Fake->Errors[1].startsWith("The message's number is not below N."));
        // The missing file: the system's reason under a lead that says so.
        QVERIFY(Fake->Errors[2].contains("missing.txt"));
        QVERIFY(!Fake->Messages[2].Lead.isEmpty());
        QVERIFY(!QFile::exists(Signature));

        W->UseKeySet(TKeyNumbers{Key().LongN(), Key().LongE(), TLongInteger(), {}, {}});
        TWorker::WaitForAll();
        SignFile(Tab, Message, Signature);
        QCOMPARE(
            Fake->Errors.last(),
            "The main window shows no private exponent D with N: load or generate a key first.");
        QVERIFY(!QFile::exists(Signature));
    }

    // A request disables the window's tabs until its result is shown; while
    // the main window is busy the window reads no key and asks for no file.
    void busyStates() {
        TSignPadWindow* Window = OpenWithKey();
        TSignPadSignTab* Tab = Window->SignTab;
        Tab->TextEdit->setPlainText(QStringLiteral("text"));
        Tab->SourceText->setChecked(true);
        const QString Signature = Dir->filePath("busy.sig");
        Fake->SaveAnswers.push_back(Signature);
        // click() runs no event loop: the completion cannot have run yet.
        Tab->SignButton->click();
        QVERIFY(!Window->Tabs->isEnabled());
        TWorker::WaitForAll();
        QVERIFY(Window->Tabs->isEnabled());
        QCOMPARE(ReadFile(Signature).size(), 128);

        W->EnterBusy();
        Fake->SaveAnswers.push_back(Dir->filePath("not.sig"));
        ClickAndWait(Tab->SignButton);
        W->LeaveBusy();
        QCOMPARE(Fake->Errors,
                 QStringList{"The main window is busy; try again when it has finished."});
        QCOMPARE(Fake->SaveFilters.size(), 1);
        QVERIFY(!QFile::exists(Dir->filePath("not.sig")));
    }

    // A typed text is signed as its UTF-8 bytes: openssl verifies the
    // signatures of the window with the public key as the program exports
    // it, PKCS#1 v1.5 and PSS with each hash.
    void opensslVerifiesTheWindowsSignatures_data() {
        QTest::addColumn<int>("Scheme");
        QTest::addColumn<int>("Hash");
        QTest::addColumn<int>("Salt");
        QTest::addColumn<QStringList>("Options");
        const QStringList Pss{"-sigopt", "rsa_padding_mode:pss", "-sigopt", "rsa_pss_saltlen:auto"};
        QTest::newRow("pkcs1 sha256") << 0 << 0 << -1 << QStringList{"-sha256"};
        QTest::newRow("pkcs1 sha384") << 0 << 1 << -1 << QStringList{"-sha384"};
        QTest::newRow("pss sha256") << 1 << 0 << -1 << (QStringList{"-sha256"} + Pss);
        QTest::newRow("pss sha512, salt 0") << 1 << 2 << 0 << (QStringList{"-sha512"} + Pss);
        QTest::newRow("pss sha384, salt 20") << 1 << 1 << 20 << (QStringList{"-sha384"} + Pss);
    }
    void opensslVerifiesTheWindowsSignatures() {
        if (!HavePeer("openssl")) QSKIP("openssl is not installed");
        QFETCH(int, Scheme);
        QFETCH(int, Hash);
        QFETCH(int, Salt);
        QFETCH(QStringList, Options);
        TSignPadSignTab* Tab = OpenWithKey()->SignTab;
        Tab->SchemeBox->setCurrentIndex(Scheme);
        Tab->HashBox->setCurrentIndex(Hash);
        Tab->SaltBox->setValue(Salt);
        Tab->TextEdit->setPlainText(QStringLiteral("Grüße, openssl"));
        Tab->SourceText->setChecked(true);
        const QString Signature = Dir->filePath("text.sig");
        Fake->SaveAnswers.push_back(Signature);
        ClickAndWait(Tab->SignButton);
        QVERIFY(QFile::exists(Signature));

        const TTestKey& K = Key();
        const QString Public =
            WriteFile(Dir->filePath("public.pem"),
                      StandardKeyFileBytes(TStandardFormat::Pem, TKeyFileKind::Public,
                                           TKeySetValues{K.LongN(), K.LongE(), K.LongD(), {}, {}}));
        const QString Message =
            WriteFile(Dir->filePath("text.txt"), QStringLiteral("Grüße, openssl").toUtf8());
        const QByteArray Out =
            OpenSsl(QStringList{"dgst"} + Options +
                    QStringList{"-verify", Public, "-signature", Signature, Message});
        QCOMPARE(Out.trimmed(), QByteArray("Verified OK"));
    }

    // OAEP in the window both ways: a text encrypted, its cipher decrypted
    // back (hexadecimal and as text); an altered cipher and a message over
    // the limit refused, the latter with its limit.
    void oaepEncryptsAndDecrypts_data() {
        QTest::addColumn<int>("Hash");
        QTest::addColumn<QString>("Label");
        QTest::addColumn<int>("Limit");
        QTest::newRow("sha1, no label") << 0 << QString() << 86;
        QTest::newRow("sha256, label") << 1 << QString("0A0b 0c") << 62;
    }
    void oaepEncryptsAndDecrypts() {
        QFETCH(int, Hash);
        QFETCH(QString, Label);
        QFETCH(int, Limit);
        TSignPadCryptTab* Tab = OpenWithKey()->CryptTab;
        Tab->PaddingBox->setCurrentIndex(0);
        Tab->HashBox->setCurrentIndex(Hash);
        Tab->LabelEdit->setText(Label);
        Tab->InputForm->setCurrentIndex(1);
        Tab->Input->setPlainText(QStringLiteral("hello"));
        ClickAndWait(Tab->EncryptButton);
        const QString Cipher = Tab->Output->toPlainText();
        QCOMPARE(Cipher.size(), 256);
        QCOMPARE(Tab->Status->text(), QStringLiteral("A cipher of 128 bytes."));
        QVERIFY(Fake->Errors.isEmpty());
        // The copy button puts the cipher on the clipboard.
        QTest::mouseClick(Tab->CopyButton, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), Cipher);

        Tab->Input->setPlainText(Cipher);
        ClickAndWait(Tab->DecryptButton);
        QCOMPARE(Tab->Output->toPlainText(), QStringLiteral("68656C6C6F"));
        QCOMPARE(Tab->Status->text(), QStringLiteral("A message of 5 bytes; as text: hello"));

        // The cipher's last digit changed: one and the same message.
        QString Altered = Cipher;
        Altered[255] = Altered[255] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        Tab->Input->setPlainText(Altered);
        ClickAndWait(Tab->DecryptButton);
        QCOMPARE(Fake->Errors.size(), 1);
        QCOMPARE(Fake->Errors[0], QStringLiteral("Decryption failed."));
        QVERIFY(Tab->Output->toPlainText().isEmpty());

        Tab->Input->setPlainText(QString(Limit + 1, QLatin1Char('x')));
        ClickAndWait(Tab->EncryptButton);
        QCOMPARE(Fake->Errors.size(), 2);
        QCOMPARE(Fake->Errors[1],
                 QStringLiteral("The message is too long: one block holds at most %1 bytes.")
                     .arg(Limit));
        Tab->Input->setPlainText(QString(Limit, QLatin1Char('x')));
        ClickAndWait(Tab->EncryptButton);
        QCOMPARE(Fake->Errors.size(), 2);
        QCOMPARE(Tab->Output->toPlainText().size(), 256);
    }

    // The lesson's three demonstrations show what they claim: the textbook
    // cipher repeats and OAEP's does not, the doubled cipher decrypts to 2m
    // and OAEP refuses it, the forged textbook signature verifies and the
    // padded schemes refuse it.
    void lessonShowsItsResults() {
        TSignPadLessonTab* Tab = OpenWithKey()->LessonTab;
        Tab->Message->setText(QStringLiteral("HELLO"));
        ClickAndWait(Tab->ShowButton);
        QVERIFY(Fake->Errors.isEmpty());
        auto Value = [](const QString& Text, const QString& Name) {
            for (const QString& Line : Text.split('\n'))
                if (Line.startsWith(Name)) return Line.section(QStringLiteral(" = "), -1);
            return QString();
        };
        // m = "HELLO" as a big-endian number.
        const QString Repeat = Tab->Textbook[0]->toPlainText();
        QCOMPARE(Value(Repeat, "m ="), QStringLiteral("48454C4C4F"));
        QCOMPARE(Value(Repeat, "c1 ="), Value(Repeat, "c2 ="));
        QVERIFY(Repeat.startsWith(
            "The two ciphers are the same: an onlooker sees the message repeat."));
        const QString RepeatOaep = Tab->Padded[0]->toPlainText();
        QVERIFY(Value(RepeatOaep, "c1 =") != Value(RepeatOaep, "c2 ="));
        QVERIFY(RepeatOaep.startsWith(
            "The two ciphers differ: the repeat does not show, yet both decrypt to m."));

        const QString Malleable = Tab->Textbook[1]->toPlainText();
        QCOMPARE(Value(Malleable, "c'^D mod N ="), QStringLiteral("908A98989E"));
        QCOMPARE(Value(Malleable, "2m mod N ="), QStringLiteral("908A98989E"));
        QVERIFY(Tab->Padded[1]->toPlainText().startsWith(
            "Decrypting the altered cipher is refused: Decryption failed.\n"));

        // The forged signature is checked here with GMP: s^E mod N = m1·m2.
        const QString Forgery = Tab->Textbook[2]->toPlainText();
        const mpz_class S(Value(Forgery, "s = s1").toStdString(), 16);
        mpz_class Check;
        mpz_powm(Check.get_mpz_t(), S.get_mpz_t(), Key().E.get_mpz_t(), Key().N.get_mpz_t());
        QCOMPARE(Check, mpz_class("48454C4C4F", 16) * 3);
        QVERIFY(Forgery.contains("which the key's owner never signed."));
        const QString Padded = Tab->Padded[2]->toPlainText();
        QVERIFY(Padded.contains("PKCS#1 v1.5 signatures, offered as the signature of m1·m2: ✘"));
        QVERIFY(Padded.contains("PSS signatures, offered as the signature of m1·m2: ✘"));

        // The results follow the language.
        W->ComboBoxLang->setCurrentIndex(1);
        QVERIFY(Tab->Textbook[0]->toPlainText().startsWith("两个密文相同：旁人看得出消息重复了。"));
    }

    // Without a key each demonstration says so in both its boxes; with a key
    // too short for the padded schemes the textbook side still shows its
    // result and the padded side says why it has none.
    void lessonRefusesWhatCannotRun_data() {
        QTest::addColumn<int>("Bits");
        QTest::addColumn<QStringList>("TextbookStarts");
        QTest::addColumn<QStringList>("Padded");
        const QString NoKey =
            "The lesson needs N, E and D: load or generate a key in the main window first.";
        const QString Short =
            "The modulus N is too short for this scheme: it needs at least %1 bytes.";
        QTest::newRow("no key") << 0 << QStringList{NoKey, NoKey, NoKey}
                                << QStringList{NoKey, NoKey, NoKey};
        QTest::newRow("256 bits") << 256
                                  << QStringList{"The two ciphers are the same",
                                                 "The altered cipher decrypts to 2m",
                                                 "s verifies as the textbook signature of m1·m2"}
                                  << QStringList{Short.arg(42), Short.arg(42), Short.arg(62)};
    }
    void lessonRefusesWhatCannotRun() {
        QFETCH(int, Bits);
        QFETCH(QStringList, TextbookStarts);
        QFETCH(QStringList, Padded);
        if (Bits) {
            std::mt19937_64 Rng(Bits);
            const TTestKey K = MakeTestKey(Rng, Bits);
            W->UseKeySet(TKeyNumbers{K.LongN(), K.LongE(), K.LongD(), {}, {}});
            TWorker::WaitForAll();
        }
        TSignPadLessonTab* Tab = OpenSignPadWindow(W.get())->LessonTab;
        Tab->Message->setText(QStringLiteral("Hi"));
        ClickAndWait(Tab->ShowButton);
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(Tab->Textbook[i]->toPlainText().startsWith(TextbookStarts[i]),
                     qPrintable(Tab->Textbook[i]->toPlainText()));
            QCOMPARE(Tab->Padded[i]->toPlainText(), Padded[i]);
        }
        QVERIFY(Fake->Errors.isEmpty());
    }
};

QTEST_MAIN(TSignPadWindowTest)
#include "SignPadWindowTest.moc"
