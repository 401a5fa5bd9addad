// The cost curve on screen: paints the shapes of BuildCostPlot with
// QPainter at the widget's size, and saves them as PNG or SVG.
#pragma once

#include <QWidget>
#include <vector>

#include "CostPlot.h"

class TCostPlotWidget : public QWidget {
    Q_OBJECT
public:
    explicit TCostPlotWidget(QWidget* Parent = nullptr);

    void SetSamples(std::vector<TCostSample> Samples);
    const std::vector<TCostSample>& Samples() const { return FSamples; }
    TCostFit Fit() const { return FitCost(FSamples); }
    // The scene at Size with the installed language's texts.
    TPlotScene Scene(QSizeF Size) const;
    // Writes the picture to Path: SVG for a name ending in ".svg", else PNG
    // (800 by 500). False when the file could not be written.
    bool SaveTo(const QString& Path) const;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    std::vector<TCostSample> FSamples;
};

// Paints Scene with Painter (also for the PNG file).
class QPainter;
void PaintCostPlot(QPainter& Painter, const TPlotScene& Scene);
