// The tooltips of the window's controls in the installed language: what a
// control does, its range, and the shortcut of its action.
#pragma once

#include "Lang.h"

class QWidget;

// Puts the tooltip of every control of Window named in the tooltip table (by
// objectName), and of the two tabs of "TabControl1", in the language of List.
void ApplyTooltips(QWidget* Window, const TLangList* List);
