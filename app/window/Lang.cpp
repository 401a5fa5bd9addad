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
    {"$Cancel", "取消", "取消", "Cancel"},
    {"$Elapsed", "已用 %1", "已用 %1", "Elapsed %1"},
    {"$TimeLeft", "剩余约 %1", "剩餘約 %1", "About %1 left"},
    {"$FileDone", "完成：%1，用时 %2", "完成：%1，用時 %2", "Done: %1 in %2"},
    {"$StopWorkAndQuit", "工作尚未完成。停止工作并退出？", "工作尚未完成。停止工作並退出？",
     "The work is not finished. Stop it and quit?"},
    {"$NotRegularFile", "不是普通文件，无法作为源文件", "不是普通文件，無法作為源文件",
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

const TLangList* TLang::GetLangStr(const QString& Code) const {
    if (Code == QLatin1String("tc")) return &FTc;
    if (Code == QLatin1String("sc")) return &FSc;
    if (Code == QLatin1String("en")) return &FEn;
    return nullptr;
}

void InstallLanguage(const TLangList* List) {
    if (!List) return;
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
