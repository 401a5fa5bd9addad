// Widgets laid out in design units: a TDesignArea places each child at a
// rectangle given for the area's design size and scales those rectangles
// with the area's actual size, independently in width and height. Nested
// areas scale alike, so a whole tree keeps its proportions at any size.
#pragma once

#include <QRect>
#include <QSize>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

class TDesignArea : public QWidget {
    Q_OBJECT
public:
    TDesignArea(QSize DesignSize, QWidget* Parent = nullptr);

    QSize DesignSize() const { return FDesignSize; }
    // Makes Child (made a child of this area) occupy DesignRect, given in
    // this area's design units.
    void Place(QWidget* Child, const QRect& DesignRect);
    // The rectangle Child is placed at, in design units (empty when unplaced).
    static QRect DesignRect(const QWidget* Child);

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    QSize FDesignSize;
};

// The point size Widget's font had at design scale (0 before the first
// scaling).
double DesignPointSize(const QWidget* Widget);

// The root of the scaled content (the window's "Back"): besides placing its
// children it scales the font of every widget in it. Above the design size
// the font grows with the smaller of the two factors; below it, the font
// shrinks only as far as the captions need to fit their controls (never
// below half), so that small windows keep text near the desktop's size. The
// combo boxes' padding and arrow scale with the controls.
class TScaledArea : public TDesignArea {
    Q_OBJECT
public:
    explicit TScaledArea(QSize DesignSize, QWidget* Parent = nullptr);

    double ScaleX() const { return FScaleX; }
    double ScaleY() const { return FScaleY; }
    // The factor the fonts have now, against their design sizes.
    double FontScale() const { return FFontScale; }
    // Scales the fonts again for the current size, after texts changed
    // (another language).
    void Rescale();

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    double FFontScale = 1.0;
    double FScaleX = 1.0;
    double FScaleY = 1.0;
};

// A tab bar whose headers have fixed design sizes, scaled with the nearest
// TScaledArea above it.
class TDesignTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit TDesignTabBar(QWidget* Parent = nullptr);
    // Design size of the header at Index (tabs are added in order).
    void SetHeaderSize(int Index, QSize DesignSize);
    // Drops the cached header sizes after the scale changed.
    void Rescale();
    // The design size of the header at Index (invalid when not set).
    QSize HeaderDesignSize(int Index) const {
        return Index >= 0 && Index < FHeaderSizes.size() ? FHeaderSizes[Index] : QSize();
    }

protected:
    QSize tabSizeHint(int Index) const override;
    QSize minimumTabSizeHint(int Index) const override { return tabSizeHint(Index); }

private:
    QList<QSize> FHeaderSizes;
};

// A tab widget whose headers are TDesignTabBar headers.
class TDesignTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit TDesignTabWidget(QWidget* Parent = nullptr);
    TDesignTabBar* DesignTabBar() const { return FBar; }

private:
    TDesignTabBar* FBar;
};
