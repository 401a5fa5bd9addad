// A read-only single-line edit with an ellipsis button inside its right end,
// the way a path is picked rather than typed.
#pragma once

#include <QLineEdit>
#include <QToolButton>

class TEllipsisEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEllipsisEdit(QWidget* Parent = nullptr);
    QToolButton* Button() const { return FButton; }

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    QToolButton* FButton;
};
