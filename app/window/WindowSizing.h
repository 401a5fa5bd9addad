// The size a window designed at a fixed size opens at, and the smallest it
// may become, on a screen of a given available size (all in device-
// independent pixels, so the same at every scale factor).
#pragma once

#include <QSize>

// The design size when it fits Available with the window frame Frame around
// it; otherwise the largest size of the design's proportions that fits 95 %
// of Available with the frame.
QSize FirstWindowSize(QSize Design, QSize Available, QSize Frame);

// The smallest size at which every text of the design stays readable (three
// quarters of the design), but never more than the first size, so that a
// small screen can still hold the window.
QSize MinimumWindowSize(QSize Design, QSize Available, QSize Frame);

// The size a window that asks for Wanted opens at on a screen of Available
// size, with the frame Frame around it: Wanted where it fits, else each side
// cut to what fits, but never below Minimum.
QSize FittedWindowSize(QSize Wanted, QSize Minimum, QSize Available, QSize Frame);

class QWidget;

// Fits every dialog of the process, as it is shown, to the available
// geometry of the screen it opens on (its parent's screen): no side larger
// than that screen, placed inside it. Owner holds the filter.
void FitDialogsToScreen(QWidget* Owner);

// The frame around Window, or an allowance for a title bar and borders
// while the window has not been shown yet.
QSize FrameAllowance(const QWidget* Window);
