#include "KeyboardNavigation.h"

#include <QAction>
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

// The window's own shortcuts before the focused control's key bindings: a
// line edit claims Ctrl+E (end of line) and Ctrl+D (delete) through the
// shortcut override of a real key press, and would swallow those of the
// window. Watches the application's events, for the controls of Window
// only.
class TShortcutKeeper final : public QObject {
public:
    explicit TShortcutKeeper(QWidget* Window) : QObject(Window), FWindow(Window) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::ShortcutOverride) return false;
        auto* Widget = qobject_cast<QWidget*>(Watched);
        if (!Widget || Widget->window() != FWindow) return false;
        const auto* Key = static_cast<QKeyEvent*>(Event);
        if (!IsWindowShortcut(Key->keyCombination())) return false;
        // Not accepted: the shortcut map goes on and runs the shortcut.
        Event->ignore();
        return true;
    }

private:
    bool IsWindowShortcut(QKeyCombination Pressed) const {
        const QKeySequence Keys(
            QKeyCombination(Pressed.keyboardModifiers() & ~Qt::KeypadModifier, Pressed.key()));
        for (const QShortcut* Shortcut : FWindow->findChildren<QShortcut*>()) {
            auto* Owner = qobject_cast<QWidget*>(Shortcut->parent());
            if (Shortcut->isEnabled() && Owner && Owner->window() == FWindow &&
                Shortcut->context() != Qt::WidgetShortcut && Shortcut->keys().contains(Keys))
                return true;
        }
        for (const QAction* Action : FWindow->actions())
            if (Action->isEnabled() && Action->shortcuts().contains(Keys)) return true;
        return false;
    }

    QWidget* FWindow;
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
    new TShortcutKeeper(Window);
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
