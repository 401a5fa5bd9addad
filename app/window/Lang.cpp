#include "Lang.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QVariant>

namespace {

struct TRow {
    const char* Key;
    const char* Sc;
    const char* Tc;
    const char* En;
};

// The translation table in its stored key order.
constexpr TRow Table[] = {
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
    // Key files in standard formats, refusals, the key check and the details.
    {"$KeyFileRefused", "无法载入“%1”：%2", "無法載入「%1」：%2", "Cannot load \"%1\": %2"},
    {"$NotRegularFile", "它不是普通文件", "它不是一般文件", "it is not a regular file"},
    {"$KeyFileTooLarge", "文件大于 1 MiB，不是密钥文件", "文件大於 1 MiB，不是密鑰文件",
     "it is larger than 1 MiB, too large for a key file"},
    {"$NotAKey", "其中没有可识别的密钥（第一行应为“%1”，或为 PEM、DER、OpenSSH、JWK 密钥）",
     "其中沒有可識別的密鑰（第一行應為「%1」，或為 PEM、DER、OpenSSH、JWK 密鑰）",
     "it holds no key this tool reads (the first line should be \"%1\", or a PEM, DER, OpenSSH "
     "or JWK key)"},
    {"$OtherKind", "这是“%1”文件，不是“%2”文件", "這是「%1」文件，不是「%2」文件",
     "it is a \"%1\" file, not a \"%2\" file"},
    {"$NotHexLine", "第 %1 行不是十六进制数：第 %2 个字符是“%3”",
     "第 %1 行不是十六進制數：第 %2 個字符是「%3」",
     "line %1 is not a hexadecimal number: character %2 is \"%3\""},
    {"$NoDigitLine", "第 %1 行没有数字", "第 %1 行沒有數字", "line %1 holds no digit"},
    {"$ModulusBelowTwo", "模数 N 小于 2", "模數 N 小於 2", "the modulus N is below 2"},
    {"$NoPrivateExponent", "其中没有私钥 D", "其中沒有私鑰 D", "it holds no private exponent D"},
    {"$NoPublicExponent", "其中没有公钥 E", "其中沒有公鑰 E", "it holds no public exponent E"},
    {"$NotRsa", "其中的密钥不是 RSA 密钥", "其中的密鑰不是 RSA 密鑰", "its key is not an RSA key"},
    {"$WrongPassphrase", "口令错误，或密钥已损坏", "口令錯誤，或密鑰已損壞",
     "the passphrase is wrong or the key is damaged"},
    {"$KeyDamaged", "密钥已损坏，无法解码", "密鑰已損壞，無法解碼",
     "the key is damaged and cannot be decoded"},
    {"$Passphrase", "“%1”的口令：", "「%1」的口令：", "Passphrase for \"%1\":"},
    {"$KeySaveRefused", "无法保存“%1”：%2", "無法保存「%1」：%2", "Cannot save \"%1\": %2"},
    {"$SaveZeroE", "公钥 E 为零", "公鑰 E 為零", "the public exponent E is zero"},
    {"$SaveZeroD", "私钥 D 为零", "私鑰 D 為零", "the private exponent D is zero"},
    {"$SaveNoPrimes", "此格式的私钥需要 N 的两个素数：它们没有显示，也无法由 N、E、D 求出",
     "此格式的私鑰需要 N 的兩個素數：它們沒有顯示，也無法由 N、E、D 求出",
     "a private key in this format needs the two primes of N: they are not shown, and N, E and D "
     "do not give them"},
    {"$MemoNotNumber", "输入不是“%1”：第 %2 行第 %3 个字符“%4”不允许",
     "輸入不是「%1」：第 %2 行第 %3 個字符「%4」不允許",
     "The input is not a \"%1\" value: line %2, character %3 (\"%4\") is not allowed"},
    {"$MemoNoDigit", "输入中没有“%1”的数字", "輸入中沒有「%1」的數字",
     "The input holds no digit of \"%1\""},
    {"$CheckMatch", "密钥组相互匹配", "密鑰組相互匹配", "The key set belongs together"},
    {"$CheckExponents", "E 与 D 对 N 不匹配：(m^E)^D mod N ≠ m",
     "E 與 D 對 N 不匹配：(m^E)^D mod N ≠ m",
     "E and D do not belong together for N: (m^E)^D mod N ≠ m"},
    {"$CheckPrimes", "素数不匹配：P1 × P2 ≠ N", "素數不匹配：P1 × P2 ≠ N",
     "The primes do not match: P1 × P2 ≠ N"},
    {"$CheckAsk", "密钥组不匹配：\n%1\n\n仍要加密或解密吗？",
     "密鑰組不匹配：\n%1\n\n仍要加密或解密嗎？",
     "The key set does not belong together:\n%1\n\nEncrypt or decrypt anyway?"},
    {"$Details", "详细信息…", "詳細資訊…", "Details…"},
    {"$WholeValue", "完整数值…", "完整數值…", "Whole value…"},
    {"$DetailsTitle", "密钥组详细信息", "密鑰組詳細資訊", "Key set details"},
    {"$ValueName", "名称", "名稱", "Name"},
    {"$EuclidTitle", "λ(N) 与 E 的扩展欧几里得算法：λ(N)·s + E·t = r",
     "λ(N) 與 E 的擴展歐幾里得算法：λ(N)·s + E·t = r",
     "Extended Euclid on λ(N) and E: λ(N)·s + E·t = r"},
    {"$DetailsNote",
     "D 是 E 模 λ(N) 的逆元：最后一个非零余数行的 t 对 λ(N) 取模。模 φ(N) 的逆元 E⁻¹ mod φ(N) "
     "列在旁边，两者解密结果相同。",
     "D 是 E 模 λ(N) 的逆元：最後一個非零餘數行的 t 對 λ(N) 取模。模 φ(N) 的逆元 E⁻¹ mod φ(N) "
     "列在旁邊，兩者解密結果相同。",
     "D is the inverse of E modulo λ(N): the t of the last row with a non-zero r, taken modulo "
     "λ(N). The inverse modulo φ(N), E⁻¹ mod φ(N), is listed beside it; both decrypt alike."},
    {"$PrimesRecovered", "P1 和 P2 由 N、E、D 求出。", "P1 和 P2 由 N、E、D 求出。",
     "P1 and P2 were recovered from N, E and D."},
    {"$PrimesUnknown", "N 的素数未知：请生成或载入它们，或载入与 N 匹配的 E 和 D。",
     "N 的素數未知：請生成或載入它們，或載入與 N 匹配的 E 和 D。",
     "The primes of N are unknown: generate or load them, or load E and D that belong to N."},
    {"$Copy", "复制", "複製", "Copy"},
    {"$Close", "关闭", "關閉", "Close"},
    // Tooltips, the menu, the About box and the key-file filter.
    {"$TipPrimeSize", "此随机素数的位数：16 至 1024。", "此隨機素數的位數：16 至 1024。",
     "Size of this random prime in bits: 16 to 1024."},
    {"$TipPrime", "“计算参数”生成的随机素数（十六进制）。",
     "「計算參數」產生的隨機素數（十六進制）。",
     "The random prime drawn by Calculate Para (hexadecimal)."},
    {"$TipStartSize", "公钥起点的位数：16 至 64。", "公鑰起點的位數：16 至 64。",
     "Size of the public start in bits: 16 to 64."},
    {"$TipStart", "公钥起点：从这个随机值开始寻找公钥指数 E（十六进制）。",
     "公鑰起點：從這個隨機值開始尋找公鑰指數 E（十六進制）。",
     "Public Start: the random value from which the public exponent E is sought "
     "(hexadecimal)."},
    {"$TipModule", "模数 N，两个素数之积（十六进制）。", "模數 N，兩個素數之積（十六進制）。",
     "The modulus N, the product of the two primes (hexadecimal)."},
    {"$TipPublicKey", "公钥指数 E，用于加密（十六进制）。", "公鑰指數 E，用於加密（十六進制）。",
     "The public exponent E, used to encrypt (hexadecimal)."},
    {"$TipPrivateKey", "私钥指数 D，用于解密（十六进制）。", "私鑰指數 D，用於解密（十六進制）。",
     "The private exponent D, used to decrypt (hexadecimal)."},
    {"$TipBitLength", "「n」：此值的位数。", "「n」：此值的位數。",
     "「n」: the length of this value in bits."},
    {"$TipDropKey", "把密钥文件拖放到这三行即可载入。", "把密鑰文件拖放到這三行即可載入。",
     "Drop a key file on these three rows to load it."},
    {"$TipCalculate", "按所选位数生成两个随机素数和公钥起点，并计算 N、E、D。",
     "按所選位數產生兩個隨機素數和公鑰起點，並計算 N、E、D。",
     "Draw two random primes and a public start of the chosen sizes, and derive N, E and D."},
    {"$TipEncoding", "用 N 和 E 加密：文本页加密备忘框中的值，文件页把源文件加密到目标文件。",
     "用 N 和 E 加密：文本頁加密備忘框中的值，文件頁把源文件加密到目標文件。",
     "Encrypt with N and E: the memo's value on the text tab, the source file into the "
     "destination on the file tab."},
    {"$TipDecoding", "用 N 和 D 解密：文本页解密备忘框中的值，文件页把源文件解密到目标文件。",
     "用 N 和 D 解密：文本頁解密備忘框中的值，文件頁把源文件解密到目標文件。",
     "Decrypt with N and D: the memo's value on the text tab, the source file into the "
     "destination on the file tab."},
    {"$TipLoadPublic", "载入公钥文件（N、E）。", "載入公鑰文件（N、E）。",
     "Load a public key file (N, E)."},
    {"$TipSavePublic", "把 N 和 E 保存为公钥文件。", "把 N 和 E 保存為公鑰文件。",
     "Save N and E as a public key file."},
    {"$TipLoadPrivate", "载入私钥文件（N、D）。", "載入私鑰文件（N、D）。",
     "Load a private key file (N, D)."},
    {"$TipSavePrivate", "把 N 和 D 保存为私钥文件。", "把 N 和 D 保存為私鑰文件。",
     "Save N and D as a private key file."},
    {"$TipLoadKeys", "载入含两把密钥的文件（N、E、D）。", "載入含兩把密鑰的文件（N、E、D）。",
     "Load a file holding both keys (N, E, D)."},
    {"$TipSaveKeys", "把 N、E、D 保存到一个密钥文件。", "把 N、E、D 保存到一個密鑰文件。",
     "Save N, E and D in one key file."},
    {"$TipEncodingInput", "待加密值的形式：十六进制、十进制，或文本（按 UTF-16LE 字节读作数）。",
     "待加密值的形式：十六進制、十進制，或文本（按 UTF-16LE 位元組讀作數）。",
     "Form of the value to encrypt: hexadecimal, decimal, or text (its UTF-16LE bytes read "
     "as a number)."},
    {"$TipEncodingOutput", "加密结果的显示形式。", "加密結果的顯示形式。",
     "Form in which the encrypted value is shown."},
    {"$TipDecodingInput", "待解密值的形式。", "待解密值的形式。", "Form of the value to decrypt."},
    {"$TipDecodingOutput", "解密结果的显示形式：十六进制、十进制，或文本（UTF-16LE）。",
     "解密結果的顯示形式：十六進制、十進制，或文本（UTF-16LE）。",
     "Form in which the decrypted value is shown: hexadecimal, decimal, or text "
     "(UTF-16LE)."},
    {"$TipMemo", "待加密或解密的值，结果会替换它。Tab 移到下一项，Ctrl+Tab 输入制表符。",
     "待加密或解密的值，結果會替換它。Tab 移到下一項，Ctrl+Tab 輸入定位字元。",
     "The value to encrypt or decrypt; the result replaces it. Tab moves on, Ctrl+Tab types "
     "a tab."},
    {"$TipTextTab", "加密或解密在备忘框中输入的一个值。", "加密或解密在備忘框中輸入的一個值。",
     "Encrypt or decrypt one value typed in the memo."},
    {"$TipFileTab", "逐块加密或解密整个文件。", "逐塊加密或解密整個文件。",
     "Encrypt or decrypt a whole file, block by block."},
    {"$TipSource", "要加密或解密的文件。按 Enter、F4 或 Alt+下箭头选择，也可拖放文件到此处。",
     "要加密或解密的文件。按 Enter、F4 或 Alt+下箭頭選擇，也可拖放文件到此處。",
     "The file to encrypt or decrypt. Enter, F4 or Alt+Down picks it; a file can be dropped "
     "here too."},
    {"$TipDestination", "接收结果的文件。按 Enter、F4 或 Alt+下箭头选择，也可拖放文件到此处。",
     "接收結果的文件。按 Enter、F4 或 Alt+下箭頭選擇，也可拖放文件到此處。",
     "The file that receives the result. Enter, F4 or Alt+Down picks it; a file can be "
     "dropped here too."},
    {"$TipLanguage", "界面语言。", "介面語言。", "Language of the window."},
    {"$TipMenu", "菜单：关于本程序。", "選單：關於本程式。", "Menu: about this program."},
    {"$MenuAbout", "关于 Vantorel RSA Tool…", "關於 Vantorel RSA Tool…",
     "About Vantorel RSA Tool…"},
    {"$AboutTitle", "关于 Vantorel RSA Tool", "關於 Vantorel RSA Tool", "About Vantorel RSA Tool"},
    {"$AboutVersion", "版本 %1", "版本 %1", "Version %1"},
    {"$AboutLicence", "许可证：%1。", "授權條款：%1。", "Licence: %1."},
    {"$AboutLibraries",
     "使用 Qt %1（LGPL-3.0）。所有运算都由本程序自己的大整数类 TLongInteger 完成。",
     "使用 Qt %1（LGPL-3.0）。所有運算都由本程式自己的大整數類 TLongInteger 完成。",
     "Built with Qt %1 (LGPL-3.0). All arithmetic runs on the program's own big-integer "
     "class TLongInteger."},
    {"$AboutWarning",
     "警告：本程序做的是不加填充的教科书式 RSA，只适合学习和实验，不能保护真正的秘密。",
     "警告：本程式做的是不加填充的教科書式 RSA，只適合學習和實驗，不能保護真正的秘密。",
     "Warning: this is textbook RSA without padding, for learning and experiments. It does "
     "not protect real secrets."},
    {"$KeyFilesFilter", "密钥文件 (*.TXT)", "密鑰文件 (*.TXT)", "Key files (*.TXT)"},
    {"$Cancel", "取消", "取消", "Cancel"},
    {"$Elapsed", "已用 %1", "已用 %1", "Elapsed %1"},
    {"$TimeLeft", "剩余约 %1", "剩餘約 %1", "About %1 left"},
    {"$FileDone", "完成：%1，用时 %2", "完成：%1，用時 %2", "Done: %1 in %2"},
    {"$StopWorkAndQuit", "工作尚未完成。停止工作并退出？", "工作尚未完成。停止工作並退出？",
     "The work is not finished. Stop it and quit?"},
    {"$SourceNotRegularFile", "不是普通文件，无法作为源文件", "不是普通文件，無法作為源文件",
     "Not a regular file, so it cannot be a source"},
};

// Where a control keeps its key and the text last installed on it: dynamic
// properties for a control's own text, per-item data roles for combo box
// items, and per-index list properties for tab headers.
constexpr char KeyProperty[] = "vantorelLangKey";
constexpr char ShownProperty[] = "vantorelLangShown";
constexpr int KeyRole = Qt::UserRole + 0x4C4B;    // combo box item key
constexpr int ShownRole = Qt::UserRole + 0x4C53;  // combo box item text last installed

const QString* Lookup(const TLangList& List, const QString& Key) {
    for (const TLangEntry& Entry : List)
        if (Entry.Key == Key) return &Entry.Value;
    return nullptr;
}

// The text a control should show after installing List, given its current
// text and what it remembers; updates the memory. Gives nothing when the text
// stays as it is.
std::optional<QString> Translate(const TLangList& List, const QString& Current, QString& Key,
                                 QString& Shown) {
    if (Key.isEmpty() || Current != Shown) {
        // Never translated, or the program set a new text since: that text is
        // the design text now.
        Key = Lookup(List, Current) ? Current : QString();
    }
    if (Key.isEmpty()) return std::nullopt;
    const QString* Value = Lookup(List, Key);
    if (!Value) return std::nullopt;
    Shown = *Value;
    return *Value;
}

template <typename Get, typename Set>
void TranslateProperty(QObject* Object, const TLangList& List, Get GetText, Set SetText) {
    QString Key = Object->property(KeyProperty).toString();
    QString Shown = Object->property(ShownProperty).toString();
    if (auto Text = Translate(List, GetText(), Key, Shown)) {
        Object->setProperty(KeyProperty, Key);
        Object->setProperty(ShownProperty, Shown);
        SetText(*Text);
    } else {
        Object->setProperty(KeyProperty, QVariant());
        Object->setProperty(ShownProperty, QVariant());
    }
}

void TranslateTabs(QTabWidget* Tabs, const TLangList& List) {
    QStringList Keys = Tabs->property(KeyProperty).toStringList();
    QStringList Shown = Tabs->property(ShownProperty).toStringList();
    while (Keys.size() < Tabs->count()) Keys << QString();
    while (Shown.size() < Tabs->count()) Shown << QString();
    for (int i = 0; i < Tabs->count(); ++i) {
        if (auto Text = Translate(List, Tabs->tabText(i), Keys[i], Shown[i]))
            Tabs->setTabText(i, *Text);
        else
            Keys[i].clear(), Shown[i].clear();
    }
    Tabs->setProperty(KeyProperty, Keys);
    Tabs->setProperty(ShownProperty, Shown);
}

void TranslateItems(QComboBox* Box, const TLangList& List) {
    for (int i = 0; i < Box->count(); ++i) {
        QString Key = Box->itemData(i, KeyRole).toString();
        QString Shown = Box->itemData(i, ShownRole).toString();
        if (auto Text = Translate(List, Box->itemText(i), Key, Shown)) {
            Box->setItemData(i, Key, KeyRole);
            Box->setItemData(i, Shown, ShownRole);
            Box->setItemText(i, *Text);
        } else {
            Box->setItemData(i, QVariant(), KeyRole);
            Box->setItemData(i, QVariant(), ShownRole);
        }
    }
}

}  // namespace

TLang::TLang(QObject* Parent) : QObject(Parent) {
    setObjectName(QStringLiteral("Lang"));
    for (const TRow& Row : Table) {
        const QString Key = QString::fromUtf8(Row.Key);
        FKeys.push_back(Key);
        FSc.push_back({Key, QString::fromUtf8(Row.Sc)});
        FTc.push_back({Key, QString::fromUtf8(Row.Tc)});
        FEn.push_back({Key, QString::fromUtf8(Row.En)});
    }
}

QString LangText(const TLangList* List, const QString& Key) {
    const QString* Value = List ? Lookup(*List, Key) : nullptr;
    return Value ? *Value : Key;
}

const TLangList* TLang::GetLangStr(const QString& Code) const {
    if (Code == QLatin1String("tc")) return &FTc;
    if (Code == QLatin1String("sc")) return &FSc;
    if (Code == QLatin1String("en")) return &FEn;
    return nullptr;
}

namespace {
// A copy: the window that owns the table may go before the texts are read.
TLangList Installed;
}  // namespace

QString LangText(const char* Key) { return LangText(&Installed, QString::fromUtf8(Key)); }

void InstallLanguage(const TLangList* List) {
    if (!List) return;
    Installed = *List;
    for (QWidget* Widget : QApplication::allWidgets()) {
        if (auto* Label = qobject_cast<QLabel*>(Widget)) {
            TranslateProperty(
                Label, *List, [Label] { return Label->text(); },
                [Label](const QString& Text) { Label->setText(Text); });
        } else if (auto* Button = qobject_cast<QAbstractButton*>(Widget)) {
            TranslateProperty(
                Button, *List, [Button] { return Button->text(); },
                [Button](const QString& Text) { Button->setText(Text); });
        } else if (auto* Tabs = qobject_cast<QTabWidget*>(Widget)) {
            TranslateTabs(Tabs, *List);
        } else if (auto* Box = qobject_cast<QComboBox*>(Widget)) {
            TranslateItems(Box, *List);
        }
    }
}
