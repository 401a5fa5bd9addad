#include "EllipsisEdit.h"

#include <QResizeEvent>

TEllipsisEdit::TEllipsisEdit(QWidget* Parent) : QLineEdit(Parent), FButton(new QToolButton(this)) {
    setReadOnly(true);
    FButton->setText(QStringLiteral("…"));
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setCursor(Qt::ArrowCursor);
}

void TEllipsisEdit::resizeEvent(QResizeEvent* Event) {
    QLineEdit::resizeEvent(Event);
    // A square button inside the frame; the text stops short of it.
    const int Inset = 3;
    const int Side = std::max(0, height() - 2 * Inset);
    const int Width = Side + Side / 2;
    FButton->setGeometry(width() - Width - Inset, Inset, Width, Side);
    setTextMargins(0, 0, Width + Inset, 0);
}
