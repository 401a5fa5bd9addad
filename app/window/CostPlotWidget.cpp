#include "CostPlotWidget.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include "Lang.h"

namespace {

QPen PenOf(TPlotRole Role) {
    QPen Pen(QColor(PlotRoleColour(Role)));
    Pen.setWidthF(Role == TPlotRole::Grid ? 1 : Role == TPlotRole::Axis ? 1.2 : 2);
    if (Role == TPlotRole::Universe) Pen.setStyle(Qt::DashLine);
    return Pen;
}

QString UnitText(const char* Unit) {
    return LangText(QStringLiteral("$BreakUnit_%1").arg(QLatin1String(Unit)).toUtf8().constData());
}

}  // namespace

TCostPlotWidget::TCostPlotWidget(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("CostPlot"));
    setMinimumSize(480, 300);
    setAutoFillBackground(false);
}

void TCostPlotWidget::SetSamples(std::vector<TCostSample> Samples) {
    FSamples = std::move(Samples);
    update();
}

TPlotScene TCostPlotWidget::Scene(QSizeF Size) const {
    const TPlotTexts Texts{LangText("$BreakPlotBits"),
                           LangText("$BreakPlotMeasured"),
                           LangText("$BreakPlotQs"),
                           LangText("$BreakPlotNfs"),
                           LangText("$BreakPlotUniverse"),
                           LangText("$BreakPlotNoData"),
                           UnitText};
    return BuildCostPlot(Size, FSamples, Fit(), Texts);
}

void PaintCostPlot(QPainter& Painter, const TPlotScene& Scene) {
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.fillRect(QRectF(QPointF(0, 0), Scene.Size), Qt::white);
    for (const TPlotLine& Line : Scene.Lines) {
        Painter.setPen(PenOf(Line.Role));
        Painter.drawLine(Line.Line);
    }
    for (const TPlotPath& Path : Scene.Paths) {
        Painter.setPen(PenOf(Path.Role));
        Painter.drawPolyline(Path.Points.data(), int(Path.Points.size()));
    }
    Painter.setPen(Qt::NoPen);
    for (const TPlotDot& Dot : Scene.Dots) {
        Painter.setBrush(QColor(PlotRoleColour(Dot.Role)));
        Painter.drawEllipse(Dot.At, 3.5, 3.5);
    }
    const QFontMetricsF Metrics(Painter.font());
    for (const TPlotText& Text : Scene.Texts) {
        Painter.setPen(QColor(PlotRoleColour(Text.Role)));
        const double Width = Metrics.horizontalAdvance(Text.Text);
        double X = Text.At.x();
        if (Text.Align == TPlotText::Right) X -= Width;
        if (Text.Align == TPlotText::Centre) X -= Width / 2;
        Painter.drawText(QPointF(X, Text.At.y() + Metrics.ascent() / 2 - 1), Text.Text);
    }
}

void TCostPlotWidget::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    PaintCostPlot(Painter, Scene(size()));
}

bool TCostPlotWidget::SaveTo(const QString& Path) const {
    const QSize Size(800, 500);
    QByteArray Bytes;
    if (Path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        Bytes = CostPlotSvg(Scene(Size));
    } else {
        QImage Image(Size, QImage::Format_RGB32);
        QPainter Painter(&Image);
        PaintCostPlot(Painter, Scene(Size));
        Painter.end();
        QSaveFile File(Path);
        return File.open(QIODevice::WriteOnly) && Image.save(&File, "PNG") && File.commit();
    }
    QSaveFile File(Path);
    return File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size() && File.flush() &&
           File.commit();
}
