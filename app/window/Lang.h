// The translation component of the window: a table of interface texts keyed
// by "$" names in three languages ("tc", "sc", "en"), and the install
// operation that puts one language's texts on every keyed control of every
// window of the process.
#pragma once

#include <QObject>
#include <QString>
#include <vector>

// One key=value entry of a language.
struct TLangEntry {
    QString Key;
    QString Value;
};
using TLangList = std::vector<TLangEntry>;

class TLang : public QObject {
    Q_OBJECT
public:
    explicit TLang(QObject* Parent = nullptr);

    // The keys of the table in their stored order.
    const std::vector<QString>& Keys() const { return FKeys; }
    // The entries of language Code ("tc", "sc", "en"), one per key in stored
    // order, or nullptr when the table has no such language.
    const TLangList* GetLangStr(const QString& Code) const;
    // The component's own language setting; it plays no part in what the
    // window shows, because the window always installs a language itself.
    QString Lang() const { return FLang; }

private:
    std::vector<QString> FKeys;
    TLangList FTc, FSc, FEn;
    QString FLang = QStringLiteral("zh");
};

// The value of Key in List, or Key itself when List is nullptr or lacks it.
QString LangText(const TLangList* List, const QString& Key);

// Installs List: every label, button, tab header and combo box item of every
// widget of the process whose design text is a key of List now shows the
// key's value. Each control remembers its key, so languages can be switched
// any number of times; a text the program set since the last install is
// taken as the control's new design text. Texts that are not keys stay as
// they are. A nullptr List changes nothing.
void InstallLanguage(const TLangList* List);

// The text of Key in the language installed last, or Key itself before any
// install: for the texts the window builds at run time (messages, menus,
// dialogs) rather than a control's design text.
QString LangText(const char* Key);
