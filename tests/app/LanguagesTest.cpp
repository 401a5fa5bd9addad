// Interface languages: the translation table, the start-up choice from the
// system locale, and switching languages back and forth.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "FakeDialogs.h"
#include "Lang.h"
#include "RSAForm.h"
#include "SystemLanguage.h"

namespace {

struct TExpected {
    const char* Key;
    const char* Sc;
    const char* Tc;
    const char* En;
};

// The table as the window must carry it, key order included.
const TExpected Table[] = {
    {"$CalculatePara", "计算参数", "計算參數", "Calculate Para"},
    {"$Encoding", "加密", "加密", "Encoding"},
    {"$Decoding", "解密", "解密", "Decoding"},
    {"$Module", "模数", "模數", "Module"},
    {"$PublicKey", "公钥", "公鑰", "Public Key"},
    {"$PrivateKey", "私钥", "私鑰", "Private Key"},
    {"$RandomPrime", "随机素数", "隨機素數", "Random Prime"},
    {"$PublicStart", "公钥起点", "公鑰起點", "Public Start"},
    {"$LoadPublic", "载入公钥", "載入公鑰", "Load Public"},
    {"$SavePublic", "保存公钥", "保存公鑰", "Save Public"},
    {"$LoadPrivate", "载入私钥", "載入私鑰", "Load Private"},
    {"$SavePrivate", "保存私钥", "保存私鑰", "Save Private"},
    {"$LoadKeys", "载入密钥", "載入密鑰", "Load Keys"},
    {"$SaveKeys", "保存密钥", "保存密鑰", "Save Keys"},
    {"$EncodingInput", "加密输入", "加密輸入", " Encode Input"},
    {"$Number16", "十六进制数", "十六進制數", "Number 16"},
    {"$Number10", "十进制数", "十進制數", "Number 10"},
    {"$String", "字符串", "字符串", "String"},
    {"$EncodingOutput", "加密输出", "加密輸出", "Encode Output"},
    {"$DecodingOutput", "解密输出", "解密輸出", "Decode Output"},
    {"$DecodingInput", "解密输入", "解密輸入", "Decode Input"},
    {"$TextEncoding", "文本加密", "文本加密", "Text Encoding"},
    {"$FileEncodng", "文件加密", "文件加密", "File Encoding"},
    {"$Source", "源", "源", "Source"},
    {"$Destination", "目标", "目標", "Destination"},
    {"$ErrorTooLong", "数据过大，无法加密", "數據過大，無法加密",
     "The size is too big to Encoding"},
    {"$ErrorFileError", "文件加密未知错误", "文件加密未知錯誤", "Unkonw file encoding error"},
    {"$ErrorTextError", "文本加密类型错误", "本文加密類型錯誤", "Text encoding type error"},
    {"$Cancel", "取消", "取消", "Cancel"},
    {"$Elapsed", "已用 %1", "已用 %1", "Elapsed %1"},
    {"$TimeLeft", "剩余约 %1", "剩餘約 %1", "About %1 left"},
    {"$FileDone", "完成：%1，用时 %2", "完成：%1，用時 %2", "Done: %1 in %2"},
    {"$StopWorkAndQuit", "工作尚未完成。停止工作并退出？", "工作尚未完成。停止工作並退出？",
     "The work is not finished. Stop it and quit?"},
    {"$SourceNotRegularFile", "不是普通文件，无法作为源文件", "不是普通文件，無法作為源文件",
     "Not a regular file, so it cannot be a source"},
};

// The keys of the window's design, first in the table.
constexpr size_t DesignKeyCount = 28;

QString Expected(const char* Key, const QString& Code) {
    for (const TExpected& Row : Table)
        if (QLatin1String(Row.Key) == QLatin1String(Key))
            return QString::fromUtf8(Code == "sc" ? Row.Sc : Code == "tc" ? Row.Tc : Row.En);
    return QString();
}

// Every keyed text of the window: control (or control:item) -> key.
const std::pair<const char*, const char*> KeyedLabels[] = {
    {"Button4", "$CalculatePara"},
    {"Button5", "$Encoding"},
    {"Button6", "$Decoding"},
    {"Label1", "$Module"},
    {"Label2", "$PublicKey"},
    {"Label3", "$PrivateKey"},
    {"Label5", "$RandomPrime"},
    {"Label6", "$RandomPrime"},
    {"Label7", "$PublicStart"},
    {"Button1", "$LoadPublic"},
    {"Button2", "$SavePublic"},
    {"Button3", "$LoadPrivate"},
    {"Button7", "$SavePrivate"},
    {"Button8", "$LoadKeys"},
    {"Button9", "$SaveKeys"},
    {"Label10", "$EncodingInput"},
    {"Label11", "$EncodingOutput"},
    {"Label12", "$DecodingOutput"},
    {"Label13", "$DecodingInput"},
    {"Label14", "$Source"},
    {"Label15", "$Destination"},
    {"ErrorTooLong", "$ErrorTooLong"},
    {"ErrorFileError", "$ErrorFileError"},
    {"ErrorTextError", "$ErrorTextError"},
};

QString TextOf(TRSATest& W, const char* Name) {
    QWidget* Control = W.findChild<QWidget*>(QLatin1String(Name));
    if (auto* Label = qobject_cast<QLabel*>(Control)) return Label->text();
    if (auto* Button = qobject_cast<QPushButton*>(Control)) return Button->text();
    return QStringLiteral("<no control %1>").arg(QLatin1String(Name));
}

// Every text the window shows, keyed or not, in a fixed order.
QStringList AllTexts(TRSATest& W) {
    QStringList Texts;
    for (const auto& [Name, Key] : KeyedLabels) Texts << TextOf(W, Name);
    for (QComboBox* Box : {W.ComboBox1, W.ComboBox2, W.ComboBox3, W.ComboBox4, W.ComboBoxLang})
        for (int i = 0; i < Box->count(); ++i) Texts << Box->itemText(i);
    Texts << W.TabControl1->tabText(0) << W.TabControl1->tabText(1) << W.windowTitle()
          << W.Label4->text() << W.Label8->text() << W.Label9->text();
    return Texts;
}

// Checks that every keyed text of W shows Code's value and that the texts
// that are not keys are as designed.
void VerifyLanguage(TRSATest& W, const QString& Code) {
    for (const auto& [Name, Key] : KeyedLabels) QCOMPARE(TextOf(W, Name), Expected(Key, Code));
    for (QComboBox* Box : {W.ComboBox1, W.ComboBox2, W.ComboBox3, W.ComboBox4}) {
        QCOMPARE(Box->itemText(0), Expected("$Number16", Code));
        QCOMPARE(Box->itemText(1), Expected("$Number10", Code));
        QCOMPARE(Box->itemText(2), Expected("$String", Code));
    }
    QCOMPARE(W.TabControl1->tabText(0), Expected("$TextEncoding", Code));
    QCOMPARE(W.TabControl1->tabText(1), Expected("$FileEncodng", Code));
    QCOMPARE(W.ComboBoxLang->itemText(0), QStringLiteral("傳統中文"));
    QCOMPARE(W.ComboBoxLang->itemText(1), QStringLiteral("简化中文"));
    QCOMPARE(W.ComboBoxLang->itemText(2), QStringLiteral("English"));
    QVERIFY(W.windowTitle().startsWith(QStringLiteral("Vantorel RSA Tool v")));
}

}  // namespace

class TLanguagesTest : public QObject {
    Q_OBJECT

private slots:
    void init() { SetSystemLocaleOverride(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The 28 keys of the interface come first, exactly; the keys added for
    // the later features follow them, and those listed above have their
    // texts.
    void tableIsExact() {
        TLang Lang;
        QVERIFY(Lang.Keys().size() >= std::size(Table));
        for (const QString Code : {"sc", "tc", "en"}) {
            const TLangList* List = Lang.GetLangStr(Code);
            QVERIFY(List);
            QCOMPARE(List->size(), Lang.Keys().size());
            std::set<QString> Keys, Values;
            for (size_t i = 0; i < List->size(); ++i) {
                QCOMPARE((*List)[i].Key, Lang.Keys()[i]);
                if (i < DesignKeyCount) {
                    QCOMPARE((*List)[i].Key, QString::fromUtf8(Table[i].Key));
                    QCOMPARE((*List)[i].Value, Expected(Table[i].Key, Code));
                }
                QVERIFY((*List)[i].Key.startsWith(QLatin1Char('$')));
                QVERIFY(!(*List)[i].Value.isEmpty());
                Keys.insert((*List)[i].Key);
                Values.insert((*List)[i].Value);
            }
            QCOMPARE(Keys.size(), List->size());
            QCOMPARE(Values.size(), List->size());  // no two keys share a text
            for (size_t i = DesignKeyCount; i < std::size(Table); ++i) {
                const QString Key = QString::fromUtf8(Table[i].Key);
                const auto Found = std::find_if(List->begin(), List->end(),
                                                [&](const TLangEntry& E) { return E.Key == Key; });
                QVERIFY2(Found != List->end(), Table[i].Key);
                QCOMPARE(Found->Value, Expected(Table[i].Key, Code));
            }
        }
        QVERIFY(!Lang.GetLangStr(QStringLiteral("zh")));
        QVERIFY(!Lang.GetLangStr(QStringLiteral("de")));
        QCOMPARE(Lang.Lang(), QStringLiteral("zh"));
    }

    void localeToLanguageId_data() {
        QTest::addColumn<QLocale>("Locale");
        QTest::addColumn<int>("Id");
        QTest::newRow("zh_TW") << QLocale("zh_TW") << 0x0404;
        QTest::newRow("zh_HK") << QLocale("zh_HK") << 0x0C04;
        QTest::newRow("zh_MO") << QLocale("zh_MO") << 0x1404;
        QTest::newRow("zh_CN") << QLocale("zh_CN") << 0x0804;
        QTest::newRow("zh_SG") << QLocale("zh_SG") << 0x1004;
        QTest::newRow("zh_Hant_US")
            << QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::UnitedStates)
            << 0x0404;
        // Qt reads a bare "zh" as Chinese (China).
        QTest::newRow("zh") << QLocale("zh") << 0x0804;
        QTest::newRow("en_US") << QLocale("en_US") << 0x0409;
        QTest::newRow("ja_JP") << QLocale("ja_JP") << 0x0000;
        QTest::newRow("C") << QLocale::c() << 0x0000;
    }

    void localeToLanguageId() {
        QFETCH(QLocale, Locale);
        QFETCH(int, Id);
        QCOMPARE(int(LangIdOfLocale(Locale)), Id);
    }

    void startUpChoice_data() {
        QTest::addColumn<QLocale>("Locale");
        QTest::addColumn<QString>("Code");
        QTest::addColumn<int>("Item");
        QTest::newRow("zh_TW") << QLocale("zh_TW") << "tc" << 0;
        QTest::newRow("zh_HK") << QLocale("zh_HK") << "tc" << 0;
        QTest::newRow("zh_MO") << QLocale("zh_MO") << "tc" << 0;
        QTest::newRow("zh_Hant_US")
            << QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::UnitedStates)
            << "tc" << 0;
        QTest::newRow("zh_CN") << QLocale("zh_CN") << "sc" << 1;
        QTest::newRow("zh_SG") << QLocale("zh_SG") << "sc" << 1;
        QTest::newRow("en_US") << QLocale("en_US") << "en" << 2;
        QTest::newRow("ja_JP") << QLocale("ja_JP") << "en" << 2;
        QTest::newRow("de_DE") << QLocale("de_DE") << "en" << 2;
    }

    void startUpChoice() {
        QFETCH(QLocale, Locale);
        QFETCH(QString, Code);
        QFETCH(int, Item);
        SetSystemLocaleOverride(Locale);
        TRSATest W;
        VerifyLanguage(W, Code);
        QCOMPARE(W.ComboBoxLang->currentIndex(), Item);
    }

    void switching() {
        SetSystemLocaleOverride(QLocale("zh_CN"));
        TRSATest W;
        TFakeDialogs Fake;
        // Selected items and texts that are not keys survive every switch.
        W.ComboBox2->setCurrentIndex(2);
        W.ComboBox3->setCurrentIndex(1);
        W.Label4->setText(QStringLiteral("「2048」"));
        VerifyLanguage(W, "sc");
        QCOMPARE(W.Label1->text(), QStringLiteral("模数"));
        const QStringList Sc = AllTexts(W);

        W.ComboBoxLang->setCurrentIndex(0);
        VerifyLanguage(W, "tc");
        QCOMPARE(W.Label1->text(), QStringLiteral("模數"));
        QCOMPARE(W.Button5->text(), QStringLiteral("加密"));
        const QStringList Tc = AllTexts(W);

        W.ComboBoxLang->setCurrentIndex(1);
        QCOMPARE(AllTexts(W), Sc);
        W.ComboBoxLang->setCurrentIndex(2);
        VerifyLanguage(W, "en");
        QCOMPARE(W.ErrorFileError->text(), QStringLiteral("Unkonw file encoding error"));
        QCOMPARE(W.Label10->text(), QStringLiteral(" Encode Input"));
        W.ComboBoxLang->setCurrentIndex(0);
        QCOMPARE(AllTexts(W), Tc);
        QCOMPARE(W.ErrorTextError->text(), QStringLiteral("本文加密類型錯誤"));
        QCOMPARE(W.ErrorTooLong->text(), QStringLiteral("數據過大，無法加密"));

        QCOMPARE(W.ComboBox2->currentIndex(), 2);
        QCOMPARE(W.ComboBox3->currentIndex(), 1);
        QCOMPARE(W.ComboBox1->currentIndex(), 0);
        QCOMPARE(W.Label4->text(), QStringLiteral("「2048」"));
        QVERIFY(Fake.Errors.isEmpty() && Fake.Informations.isEmpty());
        // The message labels stay hidden in every language.
        QVERIFY(W.ErrorTooLong->isHidden() && W.ErrorFileError->isHidden() &&
                W.ErrorTextError->isHidden());
    }

    // A text the program puts on a keyed control stays its text; a key put
    // there later is translated again.
    void programTextsAreNotTranslated() {
        TRSATest W;
        W.Label14->setText(QStringLiteral("Input file"));
        W.ComboBoxLang->setCurrentIndex(1);
        QCOMPARE(W.Label14->text(), QStringLiteral("Input file"));
        W.Label14->setText(QStringLiteral("$Destination"));
        W.ComboBoxLang->setCurrentIndex(0);
        QCOMPARE(W.Label14->text(), QStringLiteral("目標"));
        InstallLanguage(nullptr);
        QCOMPARE(W.Label14->text(), QStringLiteral("目標"));
    }

    void messageLabels_data() {
        QTest::addColumn<int>("Item");
        QTest::addColumn<QString>("TooLong");
        QTest::addColumn<QString>("FileError");
        QTest::addColumn<QString>("TextError");
        QTest::newRow("tc") << 0 << "數據過大，無法加密"
                            << "文件加密未知錯誤"
                            << "本文加密類型錯誤";
        QTest::newRow("sc") << 1 << "数据过大，无法加密"
                            << "文件加密未知错误"
                            << "文本加密类型错误";
        QTest::newRow("en") << 2 << "The size is too big to Encoding"
                            << "Unkonw file encoding error"
                            << "Text encoding type error";
    }

    void messageLabels() {
        QFETCH(int, Item);
        QFETCH(QString, TooLong);
        QFETCH(QString, FileError);
        QFETCH(QString, TextError);
        SetSystemLocaleOverride(QLocale("zh_HK"));
        TRSATest W;
        W.ComboBoxLang->setCurrentIndex(Item);
        QCOMPARE(W.ErrorTooLong->text(), TooLong);
        QCOMPARE(W.ErrorFileError->text(), FileError);
        QCOMPARE(W.ErrorTextError->text(), TextError);
    }
};

QTEST_MAIN(TLanguagesTest)
#include "LanguagesTest.moc"
