// The busy indicator: a ring of dots that turns while the widget is enabled
// and stands still while it is disabled. It keeps its own size and centres
// itself in its parent whenever the parent is resized.
#pragma once

#include <QTimer>
#include <QWidget>

class TBusyIndicator : public QWidget {
    Q_OBJECT
public:
    explicit TBusyIndicator(QWidget* Parent = nullptr);

    // True while the animation runs (the widget is enabled and shown).
    bool IsAnimating() const { return FTimer.isActive(); }
    // The current step of the turn, 0 to DotCount - 1.
    int Step() const { return FStep; }
    static constexpr int DotCount = 12;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void UpdateAnimation();
    void Centre();

    QTimer FTimer;
    int FStep = 0;
};
