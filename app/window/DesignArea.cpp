#include "DesignArea.h"

#include <QComboBox>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "TextFit.h"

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

double DesignPointSize(const QWidget* Widget) {
    return Widget->property(BasePointSizeProperty).toDouble();
}

TScaledArea::TScaledArea(QSize DesignSize, QWidget* Parent) : TDesignArea(DesignSize, Parent) {}

void TScaledArea::resizeEvent(QResizeEvent* Event) {
    FScaleX = double(width()) / DesignSize().width();
    FScaleY = double(height()) / DesignSize().height();
    Rescale();
    TDesignArea::resizeEvent(Event);
}

void TScaledArea::Rescale() {
    const double Scale = std::min(FScaleX, FScaleY);
    // Style sheets cut a widget's font off from its parent's, so each widget
    // gets its scaled font itself, from the size it had at design scale.
    QList<QWidget*> Tree = findChildren<QWidget*>();
    Tree.prepend(this);
    for (QWidget* W : Tree) {
        if (!W->property(BasePointSizeProperty).isValid()) {
            W->ensurePolished();
            W->setProperty(BasePointSizeProperty, W->font().pointSizeF());
        }
        // The style book's padding (8) and arrow width (22) of a combo box,
        // in step with its size, leave its text the same share of it.
        if (auto* Combo = qobject_cast<QComboBox*>(W)) {
            const QString Sheet =
                QStringLiteral(
                    "QComboBox { padding: 0px %1px; } QComboBox::drop-down { width: %2px; }")
                    .arg(std::lround(8 * Scale))
                    .arg(std::lround(22 * Scale));
            if (Combo->styleSheet() != Sheet) Combo->setStyleSheet(Sheet);
        }
    }
    // Below half size the text would be unreadable; it is clipped instead.
    FFontScale =
        Scale >= 1 ? Scale : FittingFontScale(this, FScaleX, FScaleY, std::max(0.5, Scale), 1.0);
    for (QWidget* W : Tree) {
        const double Base = DesignPointSize(W);
        if (Base <= 0) continue;
        QFont Scaled = W->font();
        Scaled.setPointSizeF(Base * FFontScale);
        if (Scaled != W->font()) W->setFont(Scaled);
    }
    for (TDesignTabBar* Bar : findChildren<TDesignTabBar*>()) Bar->Rescale();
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
