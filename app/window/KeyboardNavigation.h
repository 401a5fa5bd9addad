// The window used with the keyboard alone: Enter presses a focused button,
// the path edits open their file dialog with Enter, F4 or Alt+Down, Tab in
// the memo moves the focus (Ctrl+Tab types a tab), a menu button opens its
// menu from the keyboard, and the frequent actions have shortcuts, which
// work wherever the focus is in the window (a line edit's own bindings of
// the same keys give way).
#pragma once

#include <QKeySequence>
#include <QString>

class QWidget;

// The shortcut of the button named ButtonName (its objectName), or an empty
// sequence when it has none.
QKeySequence ActionShortcut(const QString& ButtonName);

// Installs all of the above on the controls inside Window: its buttons, its
// TEllipsisEdit path edits, its memos, and a shortcut for every button named
// in the table of ActionShortcut. A shortcut does nothing while its button
// is disabled.
void InstallKeyboardNavigation(QWidget* Window);

// Gives the focus back to the control inside Area that had it when Area was
// disabled (the busy state), once Area is enabled again.
void KeepFocusWhileDisabled(QWidget* Area);
