// The cost curve as a picture: measured factoring times and the fitted
// extrapolations on a log-scale time axis over key sizes from 64 to 2,048
// bits (a log2 axis: each doubling the same width), as plain shapes that
// the window paints with QPainter and CostPlotSvg writes as SVG.
#pragma once

#include <QByteArray>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

#include "CostCurve.h"

// The role of a shape, which chooses its colour and stroke.
enum class TPlotRole { Axis, Grid, Measured, Qs, Nfs, Universe };

struct TPlotLine {
    QLineF Line;
    TPlotRole Role;
};
struct TPlotPath {
    std::vector<QPointF> Points;
    TPlotRole Role;
};
struct TPlotDot {
    QPointF At;
    TPlotRole Role;
};
// Text placed with its left end (AlignRight: its right end; Centre: its
// middle) at At, baseline a little below At's y.
struct TPlotText {
    QPointF At;
    QString Text;
    TPlotRole Role;
    enum { Left, Right, Centre } Align = Left;
};

struct TPlotScene {
    QSizeF Size;
    QRectF Area;  // the plotting area inside the axes
    std::vector<TPlotLine> Lines;
    std::vector<TPlotPath> Paths;
    std::vector<TPlotDot> Dots;
    std::vector<TPlotText> Texts;
};

// The texts of the picture in the window's language.
struct TPlotTexts {
    QString Bits;                              // the x axis ("key size N in bits")
    QString Measured;                          // the legend of the measured points
    QString Qs, Nfs;                           // the legends of the two curves
    QString Universe;                          // the line at the age of the universe
    QString NoData;                            // shown without a valid fit
    std::function<QString(const char*)> Unit;  // as DurationText takes it
};

// The key sizes the axis spans, and those whose extrapolated times are
// written beside the curves.
constexpr int PlotMinBits = 64, PlotMaxBits = 2048;
constexpr int PlotMarkedBits[] = {256, 512, 1024, 2048};

// The scene for Size (in pixels or points) from the samples and their fit.
TPlotScene BuildCostPlot(QSizeF Size, const std::vector<TCostSample>& Samples, const TCostFit& Fit,
                         const TPlotTexts& Texts);

// The colour of a role, as "#rrggbb".
QString PlotRoleColour(TPlotRole Role);

// The scene as an SVG 1.1 document (UTF-8), text escaped.
QByteArray CostPlotSvg(const TPlotScene& Scene);
