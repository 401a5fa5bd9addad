// Key files: the byte layout written by the save buttons, the reading rules
// of the load buttons, and what a bad file does (nothing changes, and the
// error box says why).
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "DesignArea.h"
#include "FakeDialogs.h"
#include "FileVersion.h"
#include "KeyFiles.h"
#include "RSAForm.h"
#include "SystemLanguage.h"

namespace {

// The file format as its description gives it, independent of KeyFiles.cpp.
QByteArray ModelFile(const char* Header, std::initializer_list<const char*> Values) {
    QByteArray Bytes;
    Bytes.append(char(0xEF)).append(char(0xBB)).append(char(0xBF));
    Bytes.append(Header).append("\r\n");
    for (const char* V : Values) Bytes.append(V).append("\r\n");
    return Bytes;
}

QByteArray ReadAll(const QString& Path) {
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<unreadable>");
}

void WriteAll(const QString& Path, const QByteArray& Bytes) {
    QFile F(Path);
    QVERIFY(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
    F.write(Bytes);
}

std::string Hex(const std::unique_ptr<TLongInteger>& V) { return V->ToString16(); }

// What the window shows of the key: three edits and three bit-length labels.
QStringList Shown(TRSATest& W) {
    return {W.EditN->text(),  W.EditE->text(),  W.EditD->text(),
            W.Label4->text(), W.Label8->text(), W.Label9->text()};
}

}  // namespace

class TKeyFilesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TRSATest> W;
    std::unique_ptr<TFakeDialogs> Fake;
    std::unique_ptr<QTemporaryDir> Dir;

    QString PathOf(const char* Name) const { return Dir->filePath(QLatin1String(Name)); }

    void SetKeys(const char* N, const char* E, const char* D) {
        ValueN->FromString16(N);
        ValueE->FromString16(E);
        ValueD->FromString16(D);
    }
    void Save(QPushButton* Button, const QString& Path) {
        Fake->SaveAnswers.push_back(Path);
        Button->click();
    }
    void Load(QPushButton* Button, const QString& Path) {
        Fake->OpenAnswers.push_back(Path);
        Button->click();
    }

private slots:
    void init() {
        SetSystemLocaleOverride(QLocale(QLocale::English, QLocale::UnitedStates));
        Fake = std::make_unique<TFakeDialogs>();
        Dir = std::make_unique<QTemporaryDir>();
        W = std::make_unique<TRSATest>();
    }
    void cleanup() {
        W.reset();
        Fake.reset();
        Dir.reset();
    }

    void layoutOfSavedFiles() {
        // Right after start every value is zero.
        Save(W->Button2, PathOf("zero.txt"));
        QCOMPARE(ReadAll(PathOf("zero.txt")), ModelFile("Vantorel RSA Public Key", {"0", "0"}));

        SetKeys("C5", "11", "1F");
        Save(W->Button2, PathOf("public.txt"));
        const QByteArray Public = ReadAll(PathOf("public.txt"));
        QCOMPARE(Public, QByteArray::fromHex("EFBBBF") + "Vantorel RSA Public Key" +
                             QByteArray::fromHex("0D0A43350D0A31310D0A"));
        Save(W->Button7, PathOf("private.txt"));
        QCOMPARE(ReadAll(PathOf("private.txt")),
                 ModelFile("Vantorel RSA Private Key", {"C5", "1F"}));
        Save(W->Button9, PathOf("keys.txt"));
        QCOMPARE(ReadAll(PathOf("keys.txt")), ModelFile("Vantorel RSA Keys", {"C5", "11", "1F"}));
        QVERIFY(Fake->Errors.isEmpty());
        // Saving changes nothing on the window.
        QCOMPARE(W->EditN->text(), QString());
    }

    void fileModes() {
        SetKeys("C5", "11", "1F");
        Save(W->Button2, PathOf("public.txt"));
        Save(W->Button7, PathOf("private.txt"));
        Save(W->Button9, PathOf("keys.txt"));
        const mode_t Mask = ::umask(022);
        ::umask(Mask);
        auto Mode = [](const QString& Path) {
            struct stat St {};
            ::stat(QFile::encodeName(Path).constData(), &St);
            return St.st_mode & 0777;
        };
        QCOMPARE(Mode(PathOf("public.txt")), 0666 & ~Mask);
        QCOMPARE(Mode(PathOf("private.txt")), mode_t{0600});
        QCOMPARE(Mode(PathOf("keys.txt")), mode_t{0600});
        // Replacing a readable file keeps the private key private too.
        WriteAll(PathOf("old.txt"), "old");
        QFile::setPermissions(PathOf("old.txt"), QFile::Permissions(0x6666));
        Save(W->Button9, PathOf("old.txt"));
        QCOMPARE(Mode(PathOf("old.txt")), mode_t{0600});
        // No temporary file is left beside the keys.
        QCOMPARE(QDir(Dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
    }

    void roundTrips_data() {
        QTest::addColumn<int>("Kind");
        QTest::newRow("public") << int(TKeyFileKind::Public);
        QTest::newRow("private") << int(TKeyFileKind::Private);
        QTest::newRow("both") << int(TKeyFileKind::Both);
    }

    void roundTrips() {
        QFETCH(int, Kind);
        QPushButton* SaveButton[] = {W->Button2, W->Button7, W->Button9};
        QPushButton* LoadButton[] = {W->Button1, W->Button3, W->Button8};
        const char* N =
            "C7F1D1B4A3E29F8C6B5A49382716F5E4D3C2B1A09F8E7D6C5B4A39281706F5E4D3C2B1A0"
            "9F8E7D6C5B4A392817";
        SetKeys(N, "10001", "0");
        Save(SaveButton[Kind], PathOf("k.txt"));

        SetKeys("7", "8", "9");
        Load(LoadButton[Kind], PathOf("k.txt"));
        QVERIFY(Fake->Errors.isEmpty());
        QCOMPARE(Hex(ValueN), std::string(N));
        QCOMPARE(W->EditN->text(), QString::fromLatin1(N));
        QCOMPARE(W->Label4->text(), QStringLiteral("「%1」").arg(ValueN->Digit()));
        if (Kind != int(TKeyFileKind::Private)) {
            QCOMPARE(Hex(ValueE), std::string("10001"));
            QCOMPARE(W->EditE->text(), QStringLiteral("10001"));
            QCOMPARE(W->Label8->text(), QStringLiteral("「17」"));
        } else {
            QCOMPARE(Hex(ValueE), std::string("8"));  // a private key keeps E
            QCOMPARE(W->EditE->text(), QString());
        }
        if (Kind != int(TKeyFileKind::Public)) {
            QCOMPARE(Hex(ValueD), std::string("0"));
            QCOMPARE(W->EditD->text(), QStringLiteral("0"));
            QCOMPARE(W->Label9->text(), QStringLiteral("「1」"));
        } else {
            QCOMPARE(Hex(ValueD), std::string("9"));  // a public key keeps D
            QCOMPARE(W->Label9->text(), QStringLiteral("「0」"));
        }
        // The primes are not touched.
        QCOMPARE(W->EditP1->text(), QString());
    }

    void lenientReading_data() {
        QTest::addColumn<QByteArray>("Bytes");
        QTest::newRow("LF, no mark") << QByteArray("Vantorel RSA Keys\nC5\n11\n1F\n");
        QTest::newRow("CR") << QByteArray("Vantorel RSA Keys\rC5\r11\r1F");
        QTest::newRow("mixed, no last break")
            << QByteArray("\xEF\xBB\xBFVantorel RSA Keys\r\nC5\n11\r1F");
        QTest::newRow("lower case, spaces, zeros")
            << QByteArray("Vantorel RSA Keys\r\n00c 5\r\n 1 1\r\n1f \r\nextra line\r\n");
    }

    void lenientReading() {
        QFETCH(QByteArray, Bytes);
        WriteAll(PathOf("k.txt"), Bytes);
        Load(W->Button8, PathOf("k.txt"));
        QVERIFY(Fake->Errors.isEmpty());
        QCOMPARE(Hex(ValueN), std::string("C5"));
        QCOMPARE(Hex(ValueE), std::string("11"));
        QCOMPARE(Hex(ValueD), std::string("1F"));
        QCOMPARE(Shown(*W), (QStringList{"C5", "11", "1F", "「8」", "「5」", "「5」"}));
    }

    // Files of another kind or with a damaged header are ignored silently.
    void wrongHeaders_data() {
        QTest::addColumn<int>("Button");
        QTest::addColumn<QByteArray>("Bytes");
        QTest::newRow("case") << 1 << QByteArray("Vantorel RSA public key\r\nC5\r\n11\r\n");
        QTest::newRow("trailing space")
            << 1 << QByteArray("Vantorel RSA Public Key \r\nC5\r\n11\r\n");
        QTest::newRow("empty first line") << 1 << QByteArray("\r\nC5\r\n11\r\n");
        QTest::newRow("only a break") << 1 << QByteArray("\r\n");
        QTest::newRow("keys as public")
            << 1 << QByteArray("Vantorel RSA Keys\r\nC5\r\n11\r\n1F\r\n");
        QTest::newRow("public as keys")
            << 8 << QByteArray("Vantorel RSA Public Key\r\nC5\r\n11\r\n");
        QTest::newRow("public as private")
            << 3 << QByteArray("Vantorel RSA Public Key\r\nC5\r\n11\r\n");
        QTest::newRow("short, wrong header") << 8 << QByteArray("Vantorel RSA Key\r\n");
        QTest::newRow("UTF-16") << 1 << QByteArray("\xFF\xFEV\0a\0n\0t\0o\0r\0e\0l\0", 18);
    }

    void wrongHeaders() {
        QFETCH(int, Button);
        QFETCH(QByteArray, Bytes);
        SetKeys("7", "8", "9");
        WriteAll(PathOf("k.txt"), Bytes);
        Load(W->findChild<QPushButton*>(QStringLiteral("Button%1").arg(Button)), PathOf("k.txt"));
        QVERIFY(Fake->Errors.isEmpty());
        QCOMPARE(Hex(ValueN) + Hex(ValueE) + Hex(ValueD), std::string("789"));
        QCOMPARE(Shown(*W), (QStringList{"", "", "", "「0」", "「0」", "「0」"}));
    }

    // A file that lacks a line the kind needs changes nothing at all.
    void missingLines_data() {
        QTest::addColumn<int>("Button");
        QTest::addColumn<QByteArray>("Bytes");
        QTest::addColumn<QString>("Message");
        QTest::newRow("empty file") << 1 << QByteArray() << "List index out of bounds (0)";
        QTest::newRow("only the mark")
            << 8 << QByteArray("\xEF\xBB\xBF") << "List index out of bounds (0)";
        QTest::newRow("public, header only")
            << 1 << QByteArray("Vantorel RSA Public Key\r\n") << "List index out of bounds (1)";
        QTest::newRow("public without E") << 1 << QByteArray("Vantorel RSA Public Key\r\nC5\r\n")
                                          << "List index out of bounds (2)";
        QTest::newRow("private without D")
            << 3 << QByteArray("Vantorel RSA Private Key\r\nC5") << "List index out of bounds (2)";
        QTest::newRow("keys without D") << 8 << QByteArray("Vantorel RSA Keys\r\nC5\r\n11\r\n")
                                        << "List index out of bounds (3)";
    }

    void missingLines() {
        QFETCH(int, Button);
        QFETCH(QByteArray, Bytes);
        QFETCH(QString, Message);
        // A loaded key first, so that a partial load would show.
        WriteAll(PathOf("good.txt"), ModelFile("Vantorel RSA Keys", {"7", "8", "9"}));
        Load(W->Button8, PathOf("good.txt"));
        const QStringList Before = Shown(*W);

        WriteAll(PathOf("k.txt"), Bytes);
        Load(W->findChild<QPushButton*>(QStringLiteral("Button%1").arg(Button)), PathOf("k.txt"));
        QCOMPARE(Fake->Errors, QStringList{Message});
        QCOMPARE(Hex(ValueN) + Hex(ValueE) + Hex(ValueD), std::string("789"));
        QCOMPARE(Shown(*W), Before);
        QVERIFY(W->Back->isEnabled());
    }

    void unreadableAndUncreatable() {
        SetKeys("7", "8", "9");
        const QString Missing = PathOf("missing.txt");
        Load(W->Button1, Missing);
        Load(W->Button8, Dir->path());
        const QString NoFolder = PathOf("no/such/folder/k.txt");
        Save(W->Button2, NoFolder);
        Save(W->Button9, Dir->path());
        QCOMPARE(
            Fake->Errors,
            (QStringList{
                QStringLiteral("Cannot open file \"%1\". No such file or directory.").arg(Missing),
                QStringLiteral("Cannot open file \"%1\". Is a directory.").arg(Dir->path()),
                QStringLiteral("Cannot create file \"%1\". No such file or directory.")
                    .arg(NoFolder),
                QStringLiteral("Cannot create file \"%1\". Is a directory.").arg(Dir->path()),
            }));
        QCOMPARE(Hex(ValueN) + Hex(ValueE) + Hex(ValueD), std::string("789"));
        QCOMPARE(QDir(Dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void saveReplacesExistingFile() {
        WriteAll(PathOf("k.txt"), QByteArray(5000, 'x'));
        SetKeys("C5", "11", "1F");
        Save(W->Button2, PathOf("k.txt"));
        QCOMPARE(ReadAll(PathOf("k.txt")), ModelFile("Vantorel RSA Public Key", {"C5", "11"}));
    }

    void cancelledDialogsDoNothing() {
        SetKeys("7", "8", "9");
        for (QPushButton* B :
             {W->Button1, W->Button2, W->Button3, W->Button7, W->Button8, W->Button9})
            B->click();
        QVERIFY(Fake->Errors.isEmpty());
        QCOMPARE(Hex(ValueN) + Hex(ValueE) + Hex(ValueD), std::string("789"));
        QCOMPARE(QDir(Dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void lineSplitting_data() {
        QTest::addColumn<QByteArray>("Bytes");
        QTest::addColumn<QStringList>("Lines");
        QTest::newRow("empty") << QByteArray() << QStringList();
        QTest::newRow("one break") << QByteArray("\n") << QStringList{""};
        QTest::newRow("CR LF pairs") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
        QTest::newRow("LF CR") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("blank lines") << QByteArray("\n\nx") << QStringList{"", "", "x"};
        QTest::newRow("mark inside")
            << QByteArray("a\n\xEF\xBB\xBF") << QStringList{"a", QString(QChar(0xFEFF))};
    }

    void lineSplitting() {
        QFETCH(QByteArray, Bytes);
        QFETCH(QStringList, Lines);
        QCOMPARE(SplitKeyFileLines(Bytes), Lines);
    }
};

QTEST_MAIN(TKeyFilesTest)
#include "KeyFilesTest.moc"
