#include "DesignArea.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace {
constexpr char DesignRectProperty[] = "vantorelDesignRect";
constexpr char BasePointSizeProperty[] = "vantorelBasePointSize";
}  // namespace

TDesignArea::TDesignArea(QSize DesignSize, QWidget* Parent)
    : QWidget(Parent), FDesignSize(DesignSize) {
    resize(DesignSize);
}

void TDesignArea::Place(QWidget* Child, const QRect& DesignRect) {
    if (Child->parentWidget() != this) Child->setParent(this);
    Child->setProperty(DesignRectProperty, DesignRect);
    QResizeEvent Event(size(), size());
    resizeEvent(&Event);
}

QRect TDesignArea::DesignRect(const QWidget* Child) {
    return Child->property(DesignRectProperty).toRect();
}

void TDesignArea::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    const double Sx = double(width()) / FDesignSize.width();
    const double Sy = double(height()) / FDesignSize.height();
    // Edges are scaled, not sizes, so neighbours that touch in design units
    // still touch after rounding.
    for (QObject* Object : children()) {
        auto* Child = qobject_cast<QWidget*>(Object);
        if (!Child) continue;
        const QRect R = DesignRect(Child);
        if (!R.isValid()) continue;
        const int Left = int(std::lround(R.x() * Sx));
        const int Top = int(std::lround(R.y() * Sy));
        const int Right = int(std::lround((R.x() + R.width()) * Sx));
        const int Bottom = int(std::lround((R.y() + R.height()) * Sy));
        Child->setGeometry(Left, Top, std::max(0, Right - Left), std::max(0, Bottom - Top));
    }
}

TScaledArea::TScaledArea(QSize DesignSize, QWidget* Parent) : TDesignArea(DesignSize, Parent) {}

void TScaledArea::resizeEvent(QResizeEvent* Event) {
    FScaleX = double(width()) / DesignSize().width();
    FScaleY = double(height()) / DesignSize().height();
    // Below half size the text would be unreadable; it is clipped instead.
    const double Scale = std::max(0.5, std::min(FScaleX, FScaleY));
    // Style sheets cut a widget's font off from its parent's, so each widget
    // gets its scaled font itself, from the size it had at design scale.
    QList<QWidget*> Tree = findChildren<QWidget*>();
    Tree.prepend(this);
    for (QWidget* W : Tree) {
        QVariant Base = W->property(BasePointSizeProperty);
        if (!Base.isValid()) {
            Base = W->font().pointSizeF();
            W->setProperty(BasePointSizeProperty, Base);
        }
        if (Base.toDouble() <= 0) continue;
        QFont Scaled = W->font();
        Scaled.setPointSizeF(Base.toDouble() * Scale);
        if (Scaled != W->font()) W->setFont(Scaled);
    }
    for (TDesignTabBar* Bar : findChildren<TDesignTabBar*>()) Bar->Rescale();
    TDesignArea::resizeEvent(Event);
}

TDesignTabBar::TDesignTabBar(QWidget* Parent) : QTabBar(Parent) {
    setExpanding(false);
    setElideMode(Qt::ElideRight);
    setUsesScrollButtons(false);
    setDrawBase(false);
}

void TDesignTabBar::SetHeaderSize(int Index, QSize DesignSize) {
    while (FHeaderSizes.size() <= Index) FHeaderSizes << QSize();
    FHeaderSizes[Index] = DesignSize;
}

void TDesignTabBar::Rescale() {
    // A font change is what makes QTabBar forget its cached tab sizes.
    QEvent Changed(QEvent::FontChange);
    QTabBar::changeEvent(&Changed);
}

QSize TDesignTabBar::tabSizeHint(int Index) const {
    if (Index < 0 || Index >= FHeaderSizes.size() || !FHeaderSizes[Index].isValid())
        return QTabBar::tabSizeHint(Index);
    double Sx = 1.0, Sy = 1.0;
    for (QWidget* Up = parentWidget(); Up; Up = Up->parentWidget()) {
        if (auto* Root = qobject_cast<TScaledArea*>(Up)) {
            Sx = Root->ScaleX();
            Sy = Root->ScaleY();
            break;
        }
    }
    return QSize(int(std::lround(FHeaderSizes[Index].width() * Sx)),
                 int(std::lround(FHeaderSizes[Index].height() * Sy)));
}

TDesignTabWidget::TDesignTabWidget(QWidget* Parent)
    : QTabWidget(Parent), FBar(new TDesignTabBar(this)) {
    setTabBar(FBar);
}
