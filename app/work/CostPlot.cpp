#include "CostPlot.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

constexpr double SecondsPerYear = 365.25 * 86400;
constexpr double UniverseSeconds = 13.8e9 * SecondsPerYear;
// Room for the time labels left, the size labels below, the legend above.
constexpr double MarginLeft = 88, MarginRight = 24, MarginTop = 34, MarginBottom = 46;
// Tick labels closer than this (in the scene's units) to the one before
// are left out.
constexpr double MinTickGap = 16;

// A time marked on the axis: its value and its label ("1 min", "1e6 y").
struct TTimeTick {
    double Seconds;
    const char* Unit;
    QString Number;
};

// The times marked on the axis: one of each unit, then years by thousands.
std::vector<TTimeTick> TimeTicks(double MaxSeconds) {
    const QString One = QStringLiteral("1");
    std::vector<TTimeTick> Ticks = {{1e-3, "ms", One}, {1, "s", One},
                                    {60, "min", One},  {3600, "h", One},
                                    {86400, "d", One}, {SecondsPerYear, "y", One}};
    int Exponent = 3;
    for (double Years = 1e3; Years * SecondsPerYear <= MaxSeconds; Years *= 1e3, Exponent += 3)
        Ticks.push_back({Years * SecondsPerYear, "y", QStringLiteral("1e%1").arg(Exponent)});
    return Ticks;
}

// About the width of Text in the scene's units at the plot's font size:
// wide (East Asian) characters count twice.
double TextWidth(const QString& Text) {
    double Width = 0;
    for (const QChar Ch : Text) Width += Ch.unicode() >= 0x2E80 ? 12 : 7;
    return Width;
}

class TAxes {
public:
    TAxes(QRectF Area, double MinLog, double MaxLog)
        : FArea(Area), FMinLog(MinLog), FMaxLog(MaxLog) {}
    double X(double Bits) const {
        const double Span = std::log2(double(PlotMaxBits)) - std::log2(double(PlotMinBits));
        return FArea.left() +
               (std::log2(Bits) - std::log2(double(PlotMinBits))) / Span * FArea.width();
    }
    double Y(double Seconds) const {
        return FArea.bottom() -
               (std::log10(Seconds) - FMinLog) / (FMaxLog - FMinLog) * FArea.height();
    }

private:
    QRectF FArea;
    double FMinLog, FMaxLog;
};

}  // namespace

QString PlotRoleColour(TPlotRole Role) {
    switch (Role) {
        case TPlotRole::Axis:
            return QStringLiteral("#202020");
        case TPlotRole::Grid:
            return QStringLiteral("#d0d0d0");
        case TPlotRole::Measured:
            return QStringLiteral("#000000");
        case TPlotRole::Qs:
            return QStringLiteral("#1f60c0");
        case TPlotRole::Nfs:
            return QStringLiteral("#c03020");
        case TPlotRole::Universe:
            return QStringLiteral("#508030");
    }
    return QStringLiteral("#000000");
}

TPlotScene BuildCostPlot(QSizeF Size, const std::vector<TCostSample>& Samples, const TCostFit& Fit,
                         const TPlotTexts& Texts) {
    TPlotScene Scene;
    Scene.Size = Size;
    Scene.Area =
        QRectF(MarginLeft, MarginTop, std::max(1.0, Size.width() - MarginLeft - MarginRight),
               std::max(1.0, Size.height() - MarginTop - MarginBottom));
    const QRectF& Area = Scene.Area;

    double MinSeconds = 1e-3, MaxSeconds = UniverseSeconds * 10;
    for (const TCostSample& Sample : Samples)
        if (Sample.Seconds > 0) MinSeconds = std::min(MinSeconds, Sample.Seconds);
    if (Fit.Valid)
        for (const TCostModel Model : {TCostModel::Qs, TCostModel::Nfs})
            MaxSeconds = std::max(MaxSeconds, PredictSeconds(Fit, Model, PlotMaxBits) * 10);
    const TAxes Axes(Area, std::floor(std::log10(MinSeconds)), std::ceil(std::log10(MaxSeconds)));

    // Grid and ticks: sizes below, times left.
    for (int Bits = PlotMinBits; Bits <= PlotMaxBits; Bits *= 2) {
        const double X = Axes.X(Bits);
        Scene.Lines.push_back({QLineF(X, Area.top(), X, Area.bottom()), TPlotRole::Grid});
        Scene.Texts.push_back({QPointF(X, Area.bottom() + 16), QString::number(Bits),
                               TPlotRole::Axis, TPlotText::Centre});
    }
    Scene.Texts.push_back({QPointF(Area.center().x(), Area.bottom() + 36), Texts.Bits,
                           TPlotRole::Axis, TPlotText::Centre});
    double LastTickY = 1e9;
    for (const TTimeTick& Tick : TimeTicks(MaxSeconds)) {
        const double Y = Axes.Y(Tick.Seconds);
        if (Y < Area.top() || Y > Area.bottom() || LastTickY - Y < MinTickGap) continue;
        LastTickY = Y;
        Scene.Lines.push_back({QLineF(Area.left(), Y, Area.right(), Y), TPlotRole::Grid});
        Scene.Texts.push_back({QPointF(Area.left() - 6, Y), Texts.Unit(Tick.Unit).arg(Tick.Number),
                               TPlotRole::Axis, TPlotText::Right});
    }
    Scene.Lines.push_back({QLineF(Area.bottomLeft(), Area.bottomRight()), TPlotRole::Axis});
    Scene.Lines.push_back({QLineF(Area.bottomLeft(), Area.topLeft()), TPlotRole::Axis});

    const double UniverseY = Axes.Y(UniverseSeconds);
    Scene.Lines.push_back(
        {QLineF(Area.left(), UniverseY, Area.right(), UniverseY), TPlotRole::Universe});
    Scene.Texts.push_back(
        {QPointF(Area.left() + 6, UniverseY - 6), Texts.Universe, TPlotRole::Universe});

    for (const TCostSample& Sample : Samples)
        if (Sample.Seconds > 0 && Sample.Bits >= PlotMinBits)
            Scene.Dots.push_back(
                {QPointF(Axes.X(Sample.Bits), Axes.Y(Sample.Seconds)), TPlotRole::Measured});

    // The legend along the top.
    const std::pair<TPlotRole, QString> Legend[] = {{TPlotRole::Measured, Texts.Measured},
                                                    {TPlotRole::Qs, Texts.Qs},
                                                    {TPlotRole::Nfs, Texts.Nfs}};
    double LegendX = Area.left();
    for (const auto& [Role, Text] : Legend) {
        if (Role == TPlotRole::Measured)
            Scene.Dots.push_back({QPointF(LegendX + 9, 14), Role});
        else
            Scene.Lines.push_back({QLineF(LegendX, 14, LegendX + 18, 14), Role});
        Scene.Texts.push_back({QPointF(LegendX + 24, 14), Text, Role});
        LegendX += 24 + TextWidth(Text) + 28;
    }

    if (!Fit.Valid) {
        Scene.Texts.push_back({Area.center(), Texts.NoData, TPlotRole::Axis, TPlotText::Centre});
        return Scene;
    }
    for (const TCostModel Model : {TCostModel::Qs, TCostModel::Nfs}) {
        const TPlotRole Role = Model == TCostModel::Qs ? TPlotRole::Qs : TPlotRole::Nfs;
        TPlotPath Path{{}, Role};
        constexpr int Steps = 80;
        for (int i = 0; i <= Steps; ++i) {
            const double Bits = PlotMinBits * std::pow(2.0, 5.0 * i / Steps);
            Path.Points.emplace_back(Axes.X(Bits), Axes.Y(PredictSeconds(Fit, Model, Bits)));
        }
        Scene.Paths.push_back(std::move(Path));
        for (const int Bits : PlotMarkedBits) {
            const double Seconds = PredictSeconds(Fit, Model, Bits);
            const QPointF At(Axes.X(Bits), Axes.Y(Seconds));
            Scene.Dots.push_back({At, Role});
            // QS above and left of its curve, NFS below and right (left at
            // the edge): the curves rise to the right, so both stay clear.
            const bool Left = Model == TCostModel::Qs || Bits == PlotMaxBits;
            const double Dy = Model == TCostModel::Qs ? -10 : 16;
            Scene.Texts.push_back({At + QPointF(Left ? -6 : 6, Dy),
                                   DurationText(Seconds, Texts.Unit), Role,
                                   Left ? TPlotText::Right : TPlotText::Left});
        }
    }
    return Scene;
}

namespace {

QString Escaped(const QString& Text) { return Text.toHtmlEscaped(); }

QString Number(double Value) { return QString::number(Value, 'f', 1); }

}  // namespace

QByteArray CostPlotSvg(const TPlotScene& Scene) {
    QString Svg =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%1\" "
            "height=\"%2\" viewBox=\"0 0 %1 %2\" font-family=\"sans-serif\" "
            "font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n")
            .arg(Number(Scene.Size.width()), Number(Scene.Size.height()));
    const auto Stroke = [](TPlotRole Role) {
        const double Width = Role == TPlotRole::Grid ? 1 : Role == TPlotRole::Axis ? 1.2 : 2;
        QString Text = QStringLiteral("stroke=\"%1\" stroke-width=\"%2\"")
                           .arg(PlotRoleColour(Role), Number(Width));
        if (Role == TPlotRole::Universe) Text += QStringLiteral(" stroke-dasharray=\"6 4\"");
        return Text;
    };
    for (const TPlotLine& Line : Scene.Lines)
        Svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" %5/>\n")
                   .arg(Number(Line.Line.x1()), Number(Line.Line.y1()), Number(Line.Line.x2()),
                        Number(Line.Line.y2()), Stroke(Line.Role));
    for (const TPlotPath& Path : Scene.Paths) {
        QStringList Points;
        for (const QPointF& P : Path.Points)
            Points << Number(P.x()) + QLatin1Char(',') + Number(P.y());
        Svg += QStringLiteral("<polyline fill=\"none\" points=\"%1\" %2/>\n")
                   .arg(Points.join(QLatin1Char(' ')), Stroke(Path.Role));
    }
    for (const TPlotDot& Dot : Scene.Dots)
        Svg += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"3.5\" fill=\"%3\"/>\n")
                   .arg(Number(Dot.At.x()), Number(Dot.At.y()), PlotRoleColour(Dot.Role));
    for (const TPlotText& Text : Scene.Texts) {
        const char* Anchor = Text.Align == TPlotText::Right    ? "end"
                             : Text.Align == TPlotText::Centre ? "middle"
                                                               : "start";
        Svg += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"%3\" fill=\"%4\">%5</text>\n")
                   .arg(Number(Text.At.x()), Number(Text.At.y() + 4), QLatin1String(Anchor),
                        PlotRoleColour(Text.Role), Escaped(Text.Text));
    }
    Svg += QStringLiteral("</svg>\n");
    return Svg.toUtf8();
}
