// The worker requests through the real window: key generation, text and
// file encryption and decryption, their messages in each language, the busy
// state, and closing while workers run.
#include <sys/stat.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <random>

#include "Application.h"
#include "BusyIndicator.h"
#include "DesignArea.h"
#include "FakeDialogs.h"
#include "FileTask.h"
#include "GmpOracle.h"
#include "Prime.h"
#include "ProgressPanel.h"
#include "RSAForm.h"
#include "SystemLanguage.h"
#include "TaskHold.h"
#include "TestFiles.h"
#include "TestKeys.h"
#include "WindowFixture.h"
#include "Worker.h"

namespace {

QString Hex(const TLongInteger& V) { return QString::fromStdString(V.ToString16()); }
QString Hex(const mpz_class& V) { return QString::fromStdString(V.get_str(16)).toUpper(); }

mpz_class PowMod(const mpz_class& Base, const mpz_class& Exponent, const mpz_class& Modulus) {
    mpz_class Result;
    mpz_powm(Result.get_mpz_t(), Base.get_mpz_t(), Exponent.get_mpz_t(), Modulus.get_mpz_t());
    return Result;
}

bool IsPrime(const TLongInteger& V) { return mpz_probab_prime_p(ToMpz(V).get_mpz_t(), 40) > 0; }

}  // namespace

class TRequestsTest : public QObject, private TWindowFixture {
    Q_OBJECT

    TTestKey Key;

    bool IsBusy() const {
        return !W->Back->isEnabled() && !W->AniIndicator->isHidden() &&
               W->AniIndicator->isEnabled();
    }
    bool IsIdle() const {
        return W->Back->isEnabled() && W->AniIndicator->isHidden() && !W->AniIndicator->isEnabled();
    }
    // Clicks a request button: the window is busy at once; then waits for
    // the request's workers and their completion handlers.
    void Run(QPushButton* Button) {
        Button->click();
        QVERIFY(IsBusy());
        TWorker::WaitForAll();
        QVERIFY(IsIdle());
    }
    void UseKey(int NBits, uint64_t Seed) {
        std::mt19937_64 Rng(Seed);
        Key = MakeTestKey(Rng, NBits);
        *ValueN = Key.LongN();
        *ValueE = Key.LongE();
        *ValueD = Key.LongD();
    }
    // A text request on the text tab with the given forms.
    void Text(bool Encrypt, int Input, int Output) {
        W->TabControl1->setCurrentIndex(0);
        (Encrypt ? W->ComboBox1 : W->ComboBox3)->setCurrentIndex(Input);
        (Encrypt ? W->ComboBox2 : W->ComboBox4)->setCurrentIndex(Output);
        Run(Encrypt ? W->Button5 : W->Button6);
    }
    QString PathOf(const char* Name) const { return Dir->filePath(QLatin1String(Name)); }
    // A file request on the file tab, the paths chosen through the pickers.
    void File(bool Encrypt, const QString& Source, const QString& Destination) {
        W->TabControl1->setCurrentIndex(1);
        Fake->OpenAnswers.push_back(Source);
        W->EllipsesEditButton1->click();
        Fake->SaveAnswers.push_back(Destination);
        W->EllipsesEditButton2->click();
        Run(Encrypt ? W->Button5 : W->Button6);
    }

private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

    void keyGeneration_data() {
        QTest::addColumn<int>("B1");
        QTest::addColumn<int>("B2");
        QTest::addColumn<int>("B3");
        QTest::newRow("16 16 16") << 16 << 16 << 16;
        QTest::newRow("16 16 64") << 16 << 16 << 64;
        QTest::newRow("16 64 64") << 16 << 64 << 64;
        QTest::newRow("defaults") << 128 << 128 << 16;
        QTest::newRow("1024 1024 64") << 1024 << 1024 << 64;
    }

    // Six edits and three labels show the new key set; a second generation
    // replaces all of them.
    void keyGeneration() {
        QFETCH(int, B1);
        QFETCH(int, B2);
        QFETCH(int, B3);
        W->NumberBox1->setValue(B1);
        W->NumberBox2->setValue(B2);
        W->NumberBox3->setValue(B3);
        QString PreviousN;
        for (int Round = 0; Round < 2; ++Round) {
            Run(W->Button4);
            QCOMPARE(W->EditP1->text(), Hex(*ValueP1));
            QCOMPARE(W->EditP2->text(), Hex(*ValueP2));
            QCOMPARE(W->EditE0->text(), Hex(*ValueE0));
            QCOMPARE(W->EditE->text(), Hex(*ValueE));
            QCOMPARE(W->EditD->text(), Hex(*ValueD));
            QCOMPARE(W->EditN->text(), Hex(*ValueN));
            QCOMPARE(W->Label8->text(), QStringLiteral("「%1」").arg(ValueE->Digit()));
            QCOMPARE(W->Label9->text(), QStringLiteral("「%1」").arg(ValueD->Digit()));
            QCOMPARE(W->Label4->text(), QStringLiteral("「%1」").arg(ValueN->Digit()));
            QVERIFY(IsPrime(*ValueP1) && IsPrime(*ValueP2));
            QVERIFY(!ValueP1->Equal(*ValueP2));
            QVERIFY(ValueP1->Digit() == B1 || ValueP1->Digit() == B1 - 1);
            QVERIFY(ValueP2->Digit() == B2 || ValueP2->Digit() == B2 - 1);
            QCOMPARE(ValueE0->Digit(), B3);
            const mpz_class P1 = ToMpz(*ValueP1), P2 = ToMpz(*ValueP2);
            QCOMPARE(ToMpz(*ValueN), P1 * P2);
            mpz_class L;
            mpz_lcm(L.get_mpz_t(), mpz_class(P1 - 1).get_mpz_t(), mpz_class(P2 - 1).get_mpz_t());
            const mpz_class E = ToMpz(*ValueE), D = ToMpz(*ValueD);
            QCOMPARE(mpz_class(gcd(E, L)), mpz_class(1));
            QCOMPARE(mpz_class(E * D % L), mpz_class(1));
            QVERIFY(ValueD->Digit() < ValueN->Digit());
            if (B3 == 64 && B1 + B2 <= 32) {
                // The exponent start is above L: halved, so E differs.
                QVERIFY(W->EditE->text() != W->EditE0->text());
            }
            if (Round == 1 && B2 >= 64) QVERIFY(W->EditN->text() != PreviousN);
            PreviousN = W->EditN->text();
        }
        QVERIFY(Fake->Errors.isEmpty());
        QVERIFY(Fake->Informations.isEmpty());
    }

    // A search that fails (here a table entry of zero makes the remainder
    // test divide by zero) ends the generation: the window is usable again,
    // the error is shown, no key is derived.
    void failedGeneration() {
        W->NumberBox1->setValue(16);
        W->NumberBox2->setValue(16);
        SmallPrimeTable[0] = TLongInteger();
        Run(W->Button4);
        QCOMPARE(Fake->Errors, QStringList({"Error Message: Cannot divide ZERO!!"}));
        QVERIFY(ValueN->IsZero());
        QCOMPARE(W->EditN->text(), QString());
        QCOMPARE(W->EditE0->text(), QString());
        QCOMPARE(W->Label4->text(), QStringLiteral("「0」"));
        QVERIFY(!P1Ready && !P2Ready && !E0Ready);
        SmallPrimeTable = SmallPrimes(32);
        Run(W->Button4);
        QVERIFY(!ValueN->IsZero());
        QCOMPARE(Fake->Errors.size(), 1);
    }

    // While busy nothing else starts; closing waits for the workers, then
    // frees the working state once.
    void closeDuringGeneration() {
        W->NumberBox1->setValue(512);
        W->NumberBox2->setValue(512);
        W->show();
        W->Button4->click();
        QVERIFY(IsBusy());
        QVERIFY(W->AniIndicator->IsAnimating());
        W->Button5->click();  // disabled: no second request
        QCOMPARE(TWorker::Running(), 3);
        QVERIFY(W->close());
        QCOMPARE(TWorker::Running(), 0);
        for (auto* Value : {&ValueP1, &ValueP2, &ValueE0, &ValueE, &ValueD, &ValueN, &ValueM})
            QVERIFY(!*Value);
        QVERIFY(SmallPrimeTable.empty());
        W.reset();
        QVERIFY(Fake->Errors.isEmpty());
    }

    // A generated key set encrypts; saved and loaded into a new window, it
    // decrypts.
    void generatedKeysAcrossWindows() {
        W->NumberBox1->setValue(128);
        W->NumberBox2->setValue(128);
        Run(W->Button4);
        W->Memo1->setPlainText(QString::fromUtf8("Hello, 世界"));
        Text(true, 2, 0);
        const QString Cipher = W->Memo1->toPlainText();
        Fake->SaveAnswers.push_back(PathOf("keys.txt"));
        W->Button9->click();
        W.reset();
        W = std::make_unique<TRSATest>();
        Fake->OpenAnswers.push_back(PathOf("keys.txt"));
        W->Button8->click();
        W->Memo1->setPlainText(Cipher);
        Text(false, 0, 2);
        QCOMPARE(W->Memo1->toPlainText(), QString::fromUtf8("Hello, 世界"));
        QVERIFY(Fake->Errors.isEmpty());
        QVERIFY(Fake->Informations.isEmpty());
    }

    void textRequests() {
        UseKey(256, 1);
        // "A" in text form is 41 00, the number 41 hexadecimal.
        W->Memo1->setPlainText("A");
        Text(true, 2, 0);
        QCOMPARE(W->Memo1->toPlainText(), Hex(PowMod(0x41, Key.E, Key.N)));
        Text(false, 0, 2);
        QCOMPARE(W->Memo1->toPlainText(), QStringLiteral("A"));

        // A number over several lines is one number; decimal output.
        W->Memo1->setPlainText("12\n34");
        Text(true, 0, 0);
        QCOMPARE(W->Memo1->toPlainText(), Hex(PowMod(0x1234, Key.E, Key.N)));
        Text(false, 0, 1);
        QCOMPARE(W->Memo1->toPlainText(), QStringLiteral("4660"));

        // Lines of text travel as CR LF and come back as lines.
        W->Memo1->setPlainText("first\nsecond");
        Text(true, 2, 0);
        Text(false, 0, 2);
        QCOMPARE(W->Memo1->toPlainText(), QStringLiteral("first\nsecond"));

        // Zero is accepted and stays zero.
        W->Memo1->setPlainText("0");
        Text(true, 0, 1);
        QCOMPARE(W->Memo1->toPlainText(), QStringLiteral("0"));

        // N is refused, N - 1 accepted.
        W->Memo1->setPlainText(Hex(Key.N));
        Text(true, 0, 0);
        QCOMPARE(Fake->Errors, QStringList({"The size is too big to Encoding"}));
        QCOMPARE(W->Memo1->toPlainText(), Hex(Key.N));
        W->Memo1->setPlainText(Hex(Key.N - 1));
        Text(true, 0, 0);
        QCOMPARE(W->Memo1->toPlainText(), Hex(PowMod(Key.N - 1, Key.E, Key.N)));
        QCOMPARE(Fake->Errors.size(), 1);

        // An empty memo: nothing but the short busy state.
        W->Memo1->clear();
        Text(true, 2, 0);
        Text(false, 0, 2);
        QCOMPARE(W->Memo1->toPlainText(), QString());
        QCOMPARE(Fake->Errors.size(), 1);
        QVERIFY(Fake->Informations.isEmpty());
    }

    // The "too big" text stays word for word in an error box; below it the
    // box says why: no key yet, a zero exponent, or the two bit lengths.
    void tooBigSaysWhy_data() {
        QTest::addColumn<QString>("N");
        QTest::addColumn<QString>("E");
        QTest::addColumn<QString>("D");
        QTest::addColumn<bool>("Encrypt");
        QTest::addColumn<QString>("Memo");
        QTest::addColumn<QString>("Why");
        QTest::newRow("no key") << "0"
                                << "0"
                                << "0" << true << "41"
                                << "There is no key yet (N = 0): generate a key set with "
                                   "Calculate Para, or load one.";
        QTest::newRow("no E") << "CA1"
                              << "0"
                              << "AC1" << true << "41"
                              << "The exponent E is 0: load or generate a key set that has it.";
        QTest::newRow("no D") << "CA1"
                              << "11"
                              << "0" << false << "41"
                              << "The exponent D is 0: load or generate a key set that has it.";
        QTest::newRow("value above N")
            << "CA1"
            << "11"
            << "AC1" << true << "10000"
            << "The value has 17 bits and N has 12: the value must be below N.";
        QTest::newRow("value equal to N")
            << "CA1"
            << "11"
            << "AC1" << false << "CA1"
            << "The value has 12 bits and N has 12: the value must be below N.";
    }

    void tooBigSaysWhy() {
        QFETCH(QString, N);
        QFETCH(QString, E);
        QFETCH(QString, D);
        QFETCH(bool, Encrypt);
        QFETCH(QString, Memo);
        QFETCH(QString, Why);
        ValueN->FromString16(N.toStdString());
        ValueE->FromString16(E.toStdString());
        ValueD->FromString16(D.toStdString());
        W->Memo1->setPlainText(Memo);
        Text(Encrypt, 0, 0);
        QCOMPARE(Fake->Messages.size(), size_t{1});
        const TMessage& Box = Fake->Messages[0];
        QCOMPARE(Box.Icon, TMessage::TIcon::Error);
        QCOMPARE(Box.Text, QStringLiteral("The size is too big to Encoding"));
        QCOMPARE(Box.Informative, Why);
        QVERIFY(Box.Lead.isEmpty());
        QCOMPARE(W->Memo1->toPlainText(), Memo);
    }

    // A cipher in text form may hold code units the memo cannot show as
    // they are; while the memo is unchanged, the next request reads exactly
    // the code units of the result.
    void textFormCipherThroughMemo() {
        UseKey(512, 2);
        const QString Plain = QString::fromUtf8("傳統中文\nsecond line ÿ");
        W->Memo1->setPlainText(Plain);
        Text(true, 2, 2);
        Text(false, 2, 2);
        QCOMPARE(W->Memo1->toPlainText(), Plain);

        // A cipher made to hold a lone LF, a lone CR, paragraph and line
        // separators, a no-break space, U+0000 and unpaired surrogates.
        const char16_t Codes[] = {'A',  0x0A, 'B',    0x0D, 0x2029, 0x2028,
                                  0xA0, 0,    0xD800, 'C',  0xDC00, 'D'};
        mpz_class Cipher = 0;
        for (qsizetype I = std::size(Codes) - 1; I >= 0; --I) Cipher = (Cipher << 16) + Codes[I];
        const mpz_class Message = PowMod(Cipher, Key.D, Key.N);
        W->Memo1->setPlainText(Hex(Message));
        Text(true, 0, 2);
        Text(false, 2, 0);
        QCOMPARE(W->Memo1->toPlainText(), Hex(Message));

        // Once the user has typed, the memo's own text is read.
        Text(true, 2, 2);
        W->Memo1->clear();
        QTest::keyClicks(W->Memo1, "5");
        Text(false, 0, 0);
        QCOMPARE(W->Memo1->toPlainText(), Hex(PowMod(5, Key.D, Key.N)));
    }

    // A text result that holds a lone line feed between digits, taken as a
    // hexadecimal input: the memo shows two lines, but the number reader
    // would meet an invalid character there and read zero, so the request
    // is refused at that character and no task runs.
    void loneLineFeedRefusedAsNumber() {
        UseKey(256, 9);
        const char16_t Codes[] = {'1', '2', 0x0A, '3', '4'};
        mpz_class Value = 0;
        for (qsizetype I = std::size(Codes) - 1; I >= 0; --I) Value = (Value << 16) + Codes[I];
        W->Memo1->setPlainText(Hex(PowMod(Value, Key.E, Key.N)));
        Text(false, 0, 2);
        QCOMPARE(W->Memo1->toPlainText(), QStringLiteral("12\n34"));
        W->ComboBox1->setCurrentIndex(0);
        W->Button5->click();
        QVERIFY(IsIdle());
        QCOMPARE(Fake->Errors,
                 QStringList({"The input is not a \"Number 16\" value: line 1, character 3 "
                              "(\"U+000A\") is not allowed"}));
        QCOMPARE(Hex(*ValueM), Hex(Value));  // no task ran
        QCOMPARE(W->Memo1->toPlainText(), QStringLiteral("12\n34"));
    }

    void messagesInEachLanguage() {
        UseKey(128, 3);
        const struct {
            int Language;
            const char* TooLong;
            const char* FileError;
            const char* TooLongWhy;
            const char* FileErrorWhy;
        } Rows[] = {
            {0, "數據過大，無法加密", "文件加密未知錯誤",
             "該值有 128 位，N 有 128 位：值必須小於 N。",
             "第 1 塊需要 16 個位元組，而密鑰只允許 15 個。這個文件是用此密鑰加密的嗎？"},
            {1, "数据过大，无法加密", "文件加密未知错误",
             "该值有 128 位，N 有 128 位：值必须小于 N。",
             "第 1 块需要 16 个字节，而密钥只允许 15 个。这个文件是用此密钥加密的吗？"},
            {2, "The size is too big to Encoding", "Unkonw file encoding error",
             "The value has 128 bits and N has 128: the value must be below N.",
             "Block 1 needs 16 bytes where the key allows 15. Was the file encrypted with this "
             "key?"}};
        WriteAll(PathOf("plain.bin"), QByteArray(500, 'x'));
        File(true, PathOf("plain.bin"), PathOf("cipher.bin"));
        for (const auto& Row : Rows) {
            W->ComboBoxLang->setCurrentIndex(Row.Language);
            Fake->Errors.clear();
            Fake->Messages.clear();
            W->Memo1->setPlainText(Hex(Key.N));
            Text(true, 0, 0);
            *ValueD = FromMpz(Key.D + 2);
            File(false, PathOf("cipher.bin"), PathOf("restored.bin"));
            *ValueD = Key.LongD();
            QCOMPARE(Fake->Errors, QStringList({QString::fromUtf8(Row.TooLong),
                                                QString::fromUtf8(Row.FileError)}));
            QCOMPARE(Fake->Messages[0].Informative, QString::fromUtf8(Row.TooLongWhy));
            QCOMPARE(Fake->Messages[1].Informative, QString::fromUtf8(Row.FileErrorWhy));
        }
        QVERIFY(!QFile::exists(PathOf("restored.bin")));
    }

    // A request whose worker cannot get a thread says so and leaves the
    // window usable; nothing stays counted as running.
    void refusedThreads() {
        UseKey(128, 5);
        W->Memo1->setPlainText("41");
        TWorker::RefuseThreadsForTesting(1);
        Text(true, 0, 0);
        QCOMPARE(Fake->Errors,
                 QStringList({"Cannot start a thread: Resource temporarily unavailable."}));
        QCOMPARE(W->Memo1->toPlainText(), QStringLiteral("41"));
        TWorker::RefuseThreadsForTesting(2);
        Run(W->Button4);
        QCOMPARE(Fake->Errors.size(), 2);
        QCOMPARE(W->EditE0->text(), QString());
        Run(W->Button4);
        QVERIFY(!ValueN->IsZero());
        QCOMPARE(Fake->Errors.size(), 2);
    }

    void fileRequests() {
        UseKey(1024, 4);
        std::mt19937_64 Rng(9);
        QByteArray Source(3000, '\0');
        for (char& Byte : Source) Byte = static_cast<char>(Rng());
        WriteAll(PathOf("plain.bin"), Source);
        File(true, PathOf("plain.bin"), PathOf("cipher.bin"));
        QCOMPARE(Fake->OpenFilters, QStringList({"（*.*）|*.*"}));
        QCOMPARE(Fake->SaveFilters, QStringList({"（*.*）|*.*"}));
        QCOMPARE(Fake->SaveSuffixes, QStringList({"txt"}));
        QCOMPARE(W->Edit1->text(), PathOf("plain.bin"));
        QCOMPARE(W->Edit2->text(), PathOf("cipher.bin"));
        // 3000 bytes: 23 full blocks of 127 bytes, each 128 bytes encrypted,
        // and a last block of 79 bytes and the marker.
        const QByteArray Cipher = ReadAll(PathOf("cipher.bin"));
        QVERIFY(Cipher.size() > 23 * 128 && Cipher.size() <= 24 * 128);
        File(false, PathOf("cipher.bin"), PathOf("restored.bin"));
        QCOMPARE(ReadAll(PathOf("restored.bin")), Source);

        // A wrong key: the message, the destination as it was.
        WriteAll(PathOf("keep.bin"), "keep");
        *ValueD = FromMpz(Key.D + 2);
        File(false, PathOf("cipher.bin"), PathOf("keep.bin"));
        QCOMPARE(Fake->Errors, QStringList({"Unkonw file encoding error"}));
        QCOMPARE(ReadAll(PathOf("keep.bin")), QByteArray("keep"));
    }

    // A block that does not fit names itself below the fixed message: the
    // first one in file order, counted from 1, also in a later piece.
    void fileErrorNamesTheBlock() {
        UseKey(256, 4);
        WriteAll(PathOf("plain.bin"), QByteArray(40 * 31, 'x'));
        File(true, PathOf("plain.bin"), PathOf("cipher.bin"));
        QByteArray Cipher = ReadAll(PathOf("cipher.bin"));
        // Block 36 (from 1) becomes N - 1, which decrypts to N - 1: 32 bytes
        // where a plain block has 31. Read in pieces of 8 blocks, it lies in
        // the fifth piece.
        std::vector<uint8_t> Bytes = FromMpz(Key.N - 1).ToBytes();
        Bytes.resize(32, 0);
        Cipher.replace(35 * 32, 32, QByteArray(reinterpret_cast<const char*>(Bytes.data()), 32));
        WriteAll(PathOf("cipher.bin"), Cipher);
        SetPieceBytesForTesting(8 * 32);
        const auto Restore = qScopeGuard([] { SetPieceBytesForTesting(0); });
        File(false, PathOf("cipher.bin"), PathOf("out.bin"));
        QCOMPARE(Fake->Messages.size(), size_t{1});
        QCOMPARE(Fake->Messages[0].Icon, TMessage::TIcon::Error);
        QCOMPARE(Fake->Messages[0].Text, QStringLiteral("Unkonw file encoding error"));
        QCOMPARE(Fake->Messages[0].Informative,
                 QStringLiteral("Block 36 needs 32 bytes where the key allows 31. Was the file "
                                "encrypted with this key?"));
        QVERIFY(!QFile::exists(PathOf("out.bin")));

        // A modulus below 9 bits holds no byte per block.
        ValueN->FromString16("DD");
        File(true, PathOf("plain.bin"), PathOf("out.bin"));
        QCOMPARE(Fake->Messages.back().Informative,
                 QStringLiteral("N has only 8 bits: a block of one byte needs an N of at least 9 "
                                "bits."));
    }

    // A file request without a source or a destination says what is
    // missing, in an error box, and starts nothing.
    void fileRequestSaysWhatIsMissing_data() {
        QTest::addColumn<QString>("Source");
        QTest::addColumn<QString>("Destination");
        QTest::addColumn<QString>("Message");
        const QString NoSource =
            QStringLiteral("No source file is chosen: pick one with the … button of Source.");
        const QString NoDestination = QStringLiteral(
            "No destination file is chosen: pick one with the … button of Destination.");
        QTest::newRow("neither") << ""
                                 << "" << NoSource + "\n" + NoDestination;
        QTest::newRow("no source") << ""
                                   << "out.bin" << NoSource;
        QTest::newRow("no destination") << "plain.bin"
                                        << "" << NoDestination;
        QTest::newRow("source gone") << "gone.bin"
                                     << "out.bin"
                                     << "The source file \"%1/gone.bin\" does not exist.";
        QTest::newRow("source a folder") << "."
                                         << "out.bin"
                                         << "The source \"%1/.\" is a folder, not a file.";
    }

    void fileRequestSaysWhatIsMissing() {
        QFETCH(QString, Source);
        QFETCH(QString, Destination);
        QFETCH(QString, Message);
        UseKey(128, 4);
        WriteAll(PathOf("plain.bin"), "data");
        W->TabControl1->setCurrentIndex(1);
        W->Edit1->setText(Source.isEmpty() ? QString() : Dir->filePath(Source));
        W->Edit2->setText(Destination.isEmpty() ? QString() : Dir->filePath(Destination));
        for (QPushButton* Button : {W->Button5, W->Button6}) {
            Fake->Messages.clear();
            Button->click();
            QVERIFY(IsIdle());
            QCOMPARE(Fake->Messages.size(), size_t{1});
            QCOMPARE(Fake->Messages[0].Icon, TMessage::TIcon::Error);
            const QString Expected =
                Message.contains(QLatin1String("%1")) ? Message.arg(Dir->path()) : Message;
            QCOMPARE(Fake->Messages[0].Text, Expected);
        }
        QVERIFY(!QFile::exists(PathOf("out.bin")));
        QVERIFY(Fake->Questions.isEmpty());
    }

    // Every way a file task can fail says why in an error box; a finished
    // one tells its size and time in the notice, without a box.
    void fileTaskOutcomesReported() {
        UseKey(256, 6);
        WriteAll(PathOf("plain.bin"), QByteArray(1000, 'x'));
        File(true, PathOf("plain.bin"), PathOf("cipher.bin"));
        QVERIFY(Fake->Errors.isEmpty() && Fake->Informations.isEmpty());
        QVERIFY(W->ProgressPanel->Notice->isVisibleTo(W.get()));
        QVERIFY(W->ProgressPanel->Notice->text().startsWith(QStringLiteral("Done: 1")));

        QVERIFY(::mkfifo(QFile::encodeName(PathOf("fifo")).constData(), 0600) == 0);
        File(true, PathOf("fifo"), PathOf("out.bin"));
        File(true, PathOf("plain.bin"), PathOf("gone/out.bin"));
        *ValueN = TLongInteger();
        File(true, PathOf("plain.bin"), PathOf("out.bin"));
        QCOMPARE(Fake->Errors,
                 QStringList({QStringLiteral("Cannot open file \"%1\". Not a regular file, so it "
                                             "cannot be a source.")
                                  .arg(PathOf("fifo")),
                              QStringLiteral("Cannot create file \"%1\". No such file or "
                                             "directory.")
                                  .arg(PathOf("gone/out.bin")),
                              QStringLiteral("Error Message: Cannot divide ZERO!")}));
        // Each under a lead sentence in the interface language.
        QCOMPARE(Fake->Messages.size(), size_t{3});
        QCOMPARE(Fake->Messages[0].Lead, QStringLiteral("The file could not be read."));
        QCOMPARE(Fake->Messages[1].Lead,
                 QStringLiteral("The file could not be written; an existing file is unchanged."));
        QCOMPARE(Fake->Messages[2].Lead,
                 QStringLiteral("The calculation is not possible with these values."));
        QVERIFY(Fake->Informations.isEmpty());
        QVERIFY(!QFile::exists(PathOf("out.bin")));
    }

    // A decryption (plain power, no primes known) held once its first
    // blocks are done, stopped by Esc or by the Cancel button while the
    // panel counts: the old destination stays, no temporary file, no box;
    // run again, it ends.
    void cancelFileTask() {
        UseKey(1024, 7);
        QByteArray Source(127 * 3000, '\0');
        std::mt19937_64 Rng(5);
        for (char& Byte : Source) Byte = static_cast<char>(Rng());
        WriteAll(PathOf("plain.bin"), Source);
        File(true, PathOf("plain.bin"), PathOf("cipher.bin"));
        *ValueE = TLongInteger();  // no primes to recover: the plain power
        W->Edit1->setText(PathOf("cipher.bin"));
        W->Edit2->setText(PathOf("restored.bin"));
        WriteAll(PathOf("restored.bin"), "old");
        W->show();
        QVERIFY(QTest::qWaitForWindowExposed(W.get()));
        for (const bool ByEscape : {true, false}) {
            TTaskHold Hold;
            W->Button6->click();
            QVERIFY(IsBusy());
            auto* Progress = W->findChild<QProgressBar*>(QStringLiteral("Progress"));
            QVERIFY(Progress && Progress->isVisible());
            Hold.WaitReached();
            WaitUntil([Progress] { return Progress->value() > 0; });
            QVERIFY(IsBusy());
            if (ByEscape)
                QTest::keyClick(W.get(), Qt::Key_Escape);
            else
                W->ProgressPanel->Cancel->click();
            TWorker::WaitForAll();
            QVERIFY(IsIdle());
            QCOMPARE(ReadAll(PathOf("restored.bin")), QByteArray("old"));
            QCOMPARE(QDir(Dir->path()).entryList(QDir::Files | QDir::Hidden),
                     QStringList({"cipher.bin", "plain.bin", "restored.bin"}));
        }
        QVERIFY(Fake->Errors.isEmpty() && Fake->Informations.isEmpty());
        Run(W->Button6);
        QCOMPARE(ReadAll(PathOf("restored.bin")), Source);
    }

    // A cancelled key generation leaves the six edits, the three labels and
    // every working value as they were, also once its workers have ended.
    void cancelKeyGeneration() {
        W->NumberBox1->setValue(64);
        W->NumberBox2->setValue(64);
        Run(W->Button4);
        const QLineEdit* Edits[] = {W->EditP1, W->EditP2, W->EditE0, W->EditE, W->EditD, W->EditN};
        const QLabel* Labels[] = {W->Label4, W->Label8, W->Label9};
        auto Snapshot = [&] {
            QStringList Shown;
            for (const QLineEdit* Edit : Edits) Shown << Edit->text();
            for (const QLabel* Label : Labels) Shown << Label->text();
            for (auto* Value : {&ValueP1, &ValueP2, &ValueE0, &ValueE, &ValueD, &ValueN})
                Shown << Hex(**Value);
            return Shown;
        };
        const QStringList Before = Snapshot();
        W->NumberBox1->setValue(1024);
        W->NumberBox2->setValue(1024);
        W->Button4->click();
        QVERIFY(IsBusy());
        W->ProgressPanel->Cancel->click();
        QVERIFY(IsIdle());
        QCOMPARE(Snapshot(), Before);
        TWorker::WaitForAll();
        QCOMPARE(Snapshot(), Before);
        QVERIFY(!P1Ready && !P2Ready && !E0Ready);
        QVERIFY(Fake->Errors.isEmpty());
    }

    // Closing while a file task runs (held after its first blocks, so it
    // cannot end first) asks first: No keeps the work going, Yes stops it
    // and closes, leaving no destination behind.
    void closeDuringFileTask() {
        UseKey(1024, 8);
        WriteAll(PathOf("plain.bin"), QByteArray(127 * 3000, 'y'));
        File(true, PathOf("plain.bin"), PathOf("cipher.bin"));
        *ValueE = TLongInteger();  // no primes to recover: the plain power
        W->Edit1->setText(PathOf("cipher.bin"));
        W->Edit2->setText(PathOf("restored.bin"));
        W->show();
        TTaskHold Hold;
        W->Button6->click();
        QVERIFY(IsBusy());
        Fake->QuestionAnswer = false;
        QVERIFY(!W->close());
        QVERIFY(IsBusy());
        Fake->QuestionAnswer = true;
        QVERIFY(W->close());
        QCOMPARE(TWorker::Running(), 0);
        QCOMPARE(Fake->Questions, QStringList({"The work is not finished. Stop it and quit?",
                                               "The work is not finished. Stop it and quit?"}));
        QVERIFY(!QFile::exists(PathOf("restored.bin")));
        QCOMPARE(QDir(Dir->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"cipher.bin", "plain.bin"}));
        QVERIFY(Fake->Errors.isEmpty());
    }
};

int main(int Argc, char** Argv) {
    TApplication Application(Argc, Argv);
    TRequestsTest Test;
    return QTest::qExec(&Test, Argc, Argv);
}

#include "RequestsTest.moc"
