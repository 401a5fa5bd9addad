// The font scale of the scaled content below its design size: as large as
// the captions still fit their controls, up to the desktop's own size, so
// that a window made smaller than its design (a small screen, a large scale
// factor) keeps its text near the size of the rest of the desktop.
#pragma once

class QWidget;

// The largest factor F between Low and High (the font sizes every widget
// had at design scale, times F) at which every caption under Root fits its
// control at its design rectangle scaled by Sx and Sy: label and button
// texts, every item of a combo box, tab headers, the number boxes' largest
// value, and the line height of every edit. Low when even Low does not fit.
double FittingFontScale(QWidget* Root, double Sx, double Sy, double Low, double High);
