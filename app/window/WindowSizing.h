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
