// One key value shown whole, in hexadecimal and decimal, wrapped and
// selectable, with its bit length: the edits of the window show only the
// value's start.
#pragma once

#include <QDialog>

#include "Long.h"

class TWholeValueDialog : public QDialog {
    Q_OBJECT
public:
    // Caption: the value's row caption ("Module", ...).
    TWholeValueDialog(const QString& Caption, const TLongInteger& Value, QWidget* Parent = nullptr);
};
