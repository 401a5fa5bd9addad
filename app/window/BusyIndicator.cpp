#include "BusyIndicator.h"

#include <QEvent>
#include <QPainter>
#include <cmath>
#include <numbers>

TBusyIndicator::TBusyIndicator(QWidget* Parent) : QWidget(Parent) {
    setFixedSize(100, 100);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    FTimer.setInterval(80);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        FStep = (FStep + 1) % DotCount;
        update();
    });
    if (Parent) Parent->installEventFilter(this);
    Centre();
}

void TBusyIndicator::UpdateAnimation() {
    const bool Run = isEnabled() && isVisible();
    if (Run && !FTimer.isActive())
        FTimer.start();
    else if (!Run && FTimer.isActive())
        FTimer.stop();
}

void TBusyIndicator::Centre() {
    if (QWidget* Parent = parentWidget())
        move((Parent->width() - width()) / 2, (Parent->height() - height()) / 2);
}

void TBusyIndicator::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::EnabledChange) UpdateAnimation();
}

void TBusyIndicator::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    Centre();
    raise();
    UpdateAnimation();
}

void TBusyIndicator::hideEvent(QHideEvent* Event) {
    QWidget::hideEvent(Event);
    UpdateAnimation();
}

bool TBusyIndicator::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == parentWidget() && Event->type() == QEvent::Resize) Centre();
    return QWidget::eventFilter(Watched, Event);
}

void TBusyIndicator::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Painter.setRenderHint(QPainter::Antialiasing);
    // A soft disc behind the ring keeps it visible over any content.
    const QPointF Centre(width() / 2.0, height() / 2.0);
    const double Radius = std::min(width(), height()) / 2.0;
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(QColor(255, 255, 255, 220));
    Painter.drawEllipse(Centre, Radius - 1, Radius - 1);

    const QColor Accent = palette().color(QPalette::Highlight);
    const double Ring = Radius * 0.62;
    const double Dot = Radius * 0.11;
    for (int i = 0; i < DotCount; ++i) {
        // The dot at the current step is the head; the others fade behind it.
        const int Behind = (FStep - i + DotCount) % DotCount;
        QColor Color = Accent;
        Color.setAlphaF(isEnabled() ? 1.0 - 0.8 * Behind / double(DotCount - 1) : 0.3);
        const double Angle = 2 * std::numbers::pi * i / DotCount - std::numbers::pi / 2;
        Painter.setBrush(Color);
        Painter.drawEllipse(
            QPointF(Centre.x() + Ring * std::cos(Angle), Centre.y() + Ring * std::sin(Angle)), Dot,
            Dot);
    }
}
