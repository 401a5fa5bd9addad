#include "Tooltips.h"

#include <QTabWidget>
#include <QWidget>

#include "KeyboardNavigation.h"

namespace {

struct TTip {
    const char* Control;
    const char* Key;
    // A second paragraph, or nullptr.
    const char* More = nullptr;
};

// Captions share the tooltip of the value they name.
constexpr TTip Tips[] = {
    {"Label5", "$TipPrime"},
    {"NumberBox1", "$TipPrimeSize"},
    {"EditP1", "$TipPrime"},
    {"Label6", "$TipPrime"},
    {"NumberBox2", "$TipPrimeSize"},
    {"EditP2", "$TipPrime"},
    {"Label7", "$TipStart"},
    {"NumberBox3", "$TipStartSize"},
    {"EditE0", "$TipStart"},
    {"Label1", "$TipModule", "$TipDropKey"},
    {"EditN", "$TipModule", "$TipDropKey"},
    {"Label4", "$TipBitLength"},
    {"Label2", "$TipPublicKey", "$TipDropKey"},
    {"EditE", "$TipPublicKey", "$TipDropKey"},
    {"Label8", "$TipBitLength"},
    {"Label3", "$TipPrivateKey", "$TipDropKey"},
    {"EditD", "$TipPrivateKey", "$TipDropKey"},
    {"Label9", "$TipBitLength"},
    {"Label10", "$TipEncodingInput"},
    {"ComboBox1", "$TipEncodingInput"},
    {"Label11", "$TipEncodingOutput"},
    {"ComboBox2", "$TipEncodingOutput"},
    {"Label13", "$TipDecodingInput"},
    {"ComboBox3", "$TipDecodingInput"},
    {"Label12", "$TipDecodingOutput"},
    {"ComboBox4", "$TipDecodingOutput"},
    {"Memo1", "$TipMemo"},
    {"Label14", "$TipSource"},
    {"Edit1", "$TipSource"},
    {"EllipsesEditButton1", "$TipSource"},
    {"Label15", "$TipDestination"},
    {"Edit2", "$TipDestination"},
    {"EllipsesEditButton2", "$TipDestination"},
    {"Button4", "$TipCalculate"},
    {"Button5", "$TipEncoding"},
    {"Button6", "$TipDecoding"},
    {"Button1", "$TipLoadPublic"},
    {"Button2", "$TipSavePublic"},
    {"Button3", "$TipLoadPrivate"},
    {"Button7", "$TipSavePrivate"},
    {"Button8", "$TipLoadKeys"},
    {"Button9", "$TipSaveKeys"},
    {"MenuButton", "$TipMenu"},
    {"ComboBoxLang", "$TipLanguage"},
};

QString Text(const TLangList* List, const char* Key) {
    return LangText(List, QString::fromUtf8(Key));
}

}  // namespace

void ApplyTooltips(QWidget* Window, const TLangList* List) {
    for (const TTip& Tip : Tips) {
        auto* Control = Window->findChild<QWidget*>(QLatin1String(Tip.Control));
        if (!Control) continue;
        QString Tooltip = Text(List, Tip.Key);
        if (Tip.More) Tooltip += QLatin1Char('\n') + Text(List, Tip.More);
        const QKeySequence Keys = ActionShortcut(Control->objectName());
        if (!Keys.isEmpty())
            Tooltip += QStringLiteral(" (%1)").arg(Keys.toString(QKeySequence::NativeText));
        Control->setToolTip(Tooltip);
    }
    if (auto* Tabs = Window->findChild<QTabWidget*>(QStringLiteral("TabControl1"))) {
        Tabs->setTabToolTip(0, Text(List, "$TipTextTab"));
        Tabs->setTabToolTip(1, Text(List, "$TipFileTab"));
    }
}
