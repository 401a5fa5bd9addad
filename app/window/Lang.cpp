#include "Lang.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QVariant>

#include "LangTable.h"

namespace {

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
    for (const TLangRow& Row : LangTableRows()) {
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
