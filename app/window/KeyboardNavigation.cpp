#include "KeyboardNavigation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

#include "EllipsisEdit.h"

namespace {

struct TActionKeys {
    const char* Button;
    const char* Keys;
};

// The three requests, then the six key-file buttons in their order along the
// button row.
constexpr TActionKeys ActionKeys[] = {
    {"Button4", "Ctrl+G"}, {"Button5", "Ctrl+E"}, {"Button6", "Ctrl+D"},
    {"Button1", "Ctrl+1"}, {"Button2", "Ctrl+2"}, {"Button3", "Ctrl+3"},
    {"Button7", "Ctrl+4"}, {"Button8", "Ctrl+5"}, {"Button9", "Ctrl+6"},
};

bool IsEnter(const QKeyEvent* Key) {
    const auto Modifiers = Key->modifiers() & ~Qt::KeypadModifier;
    return (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) &&
           Modifiers == Qt::NoModifier;
}

// Enter, F4 or Alt+Down: the keys that open a drop-down.
bool IsOpenKey(const QKeyEvent* Key) {
    const auto Modifiers = Key->modifiers() & ~Qt::KeypadModifier;
    return IsEnter(Key) || (Key->key() == Qt::Key_F4 && Modifiers == Qt::NoModifier) ||
           (Key->key() == Qt::Key_Down && Modifiers == Qt::AltModifier);
}

bool IsCtrlTab(const QKeyEvent* Key) {
    return Key->key() == Qt::Key_Tab && Key->modifiers() == Qt::ControlModifier;
}

class TKeyboardFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::KeyPress && Event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* Key = static_cast<QKeyEvent*>(Event);
        auto* Widget = qobject_cast<QWidget*>(Watched);
        if (!Widget || !Widget->isEnabled()) return false;
        if (auto* Memo = qobject_cast<QPlainTextEdit*>(Watched); Memo && IsCtrlTab(Key)) {
            // Claimed before any shortcut (the tab widget's Ctrl+Tab) sees it.
            Event->accept();
            if (Event->type() == QEvent::KeyPress && !Memo->isReadOnly())
                Memo->insertPlainText(QStringLiteral("\t"));
            return true;
        }
        if (Event->type() != QEvent::KeyPress || Key->isAutoRepeat()) return false;
        if (auto* Path = qobject_cast<TEllipsisEdit*>(Watched); Path && IsOpenKey(Key)) {
            Path->Button()->click();
            return true;
        }
        if (auto* Tool = qobject_cast<QToolButton*>(Watched); Tool && Tool->menu()) {
            if (!IsOpenKey(Key)) return false;
            Tool->showMenu();
            return true;
        }
        if (auto* Button = qobject_cast<QPushButton*>(Watched); Button && IsEnter(Key)) {
            Button->click();
            return true;
        }
        return false;
    }
};

// Follows the focus inside the area while it is enabled; disabling takes the
// focus away before the area hears of it, so the last focus is kept as it
// moves.
class TFocusKeeper final : public QObject {
public:
    explicit TFocusKeeper(QWidget* Area) : QObject(Area), FArea(Area) {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Now) {
            if (Now && FArea->isEnabled() && FArea->isAncestorOf(Now)) FFocus = Now;
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::EnabledChange && FArea->isEnabled() && FFocus &&
            FFocus->isEnabled() && FFocus->isVisible())
            FFocus->setFocus(Qt::OtherFocusReason);
        return false;
    }

private:
    QWidget* FArea;
    QPointer<QWidget> FFocus;
};

}  // namespace

void KeepFocusWhileDisabled(QWidget* Area) { Area->installEventFilter(new TFocusKeeper(Area)); }

QKeySequence ActionShortcut(const QString& ButtonName) {
    for (const TActionKeys& Action : ActionKeys)
        if (ButtonName == QLatin1String(Action.Button))
            return QKeySequence(QLatin1String(Action.Keys));
    return QKeySequence();
}

void InstallKeyboardNavigation(QWidget* Window) {
    auto* Filter = new TKeyboardFilter(Window);
    for (QWidget* Control : Window->findChildren<QWidget*>()) {
        if (qobject_cast<QPushButton*>(Control) || qobject_cast<TEllipsisEdit*>(Control))
            Control->installEventFilter(Filter);
        if (auto* Tool = qobject_cast<QToolButton*>(Control); Tool && Tool->menu())
            Tool->installEventFilter(Filter);
        if (auto* Memo = qobject_cast<QPlainTextEdit*>(Control)) {
            Memo->setTabChangesFocus(true);
            Memo->installEventFilter(Filter);
        }
    }
    for (const TActionKeys& Action : ActionKeys) {
        auto* Button = Window->findChild<QPushButton*>(QLatin1String(Action.Button));
        if (!Button) continue;
        auto* Shortcut = new QShortcut(QKeySequence(QLatin1String(Action.Keys)), Button);
        Shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(Shortcut, &QShortcut::activated, Button, [Button] {
            if (Button->isEnabled()) Button->click();
        });
    }
}
