// The cost curve without a window: the two complexities against values
// worked out by hand (Python's math, ln N = bits ln 2), the fit on samples
// made from a model, the durations for people, the picture's shapes and its
// SVG form, and one real measurement with its cancel.
#include <QTest>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <map>

#include "CostCurve.h"
#include "CostPlot.h"

namespace {

QString Unit(const char* Name) { return QStringLiteral("%1 ") + QLatin1String(Name); }

TPlotTexts PlotTexts() {
    return TPlotTexts{"bits", "measured <&>", "QS", "NFS", "universe", "no data", Unit};
}

// Samples of Bits with the times of Model scaled by e^LnScale.
std::vector<TCostSample> ModelSamples(TCostModel Model, double LnScale) {
    std::vector<TCostSample> Samples;
    for (const int Bits : {64, 96, 128, 160, 192})
        Samples.push_back({Bits, std::exp(LnScale + LnModelComplexity(Model, Bits))});
    return Samples;
}

}  // namespace

class TCostCurveTest : public QObject {
    Q_OBJECT

private slots:
    void complexities_data() {
        QTest::addColumn<int>("Bits");
        QTest::addColumn<double>("Qs");
        QTest::addColumn<double>("Nfs");
        QTest::newRow("256") << 256 << 30.31388524643853 << 32.34542156222858;
        QTest::newRow("512") << 512 << 45.649263089283345 << 44.31244454798291;
        QTest::newRow("2048") << 2048 << 101.50545023488827 << 81.01768563908983;
    }
    void complexities() {
        QFETCH(int, Bits);
        QFETCH(double, Qs);
        QFETCH(double, Nfs);
        QVERIFY(std::abs(LnModelComplexity(TCostModel::Qs, Bits) - Qs) < 1e-9);
        QVERIFY(std::abs(LnModelComplexity(TCostModel::Nfs, Bits) - Nfs) < 1e-9);
    }

    // Samples made from a model give back its scale exactly; the lower half
    // of the sizes and samples without a time do not move the fit.
    void fitRecoversTheScale() {
        for (const TCostModel Model : {TCostModel::Qs, TCostModel::Nfs}) {
            std::vector<TCostSample> Samples = ModelSamples(Model, -27.5);
            const TCostFit Exact = FitCost(Samples);
            QVERIFY(Exact.Valid);
            const double Scale = Model == TCostModel::Qs ? Exact.LnScaleQs : Exact.LnScaleNfs;
            QVERIFY(std::abs(Scale + 27.5) < 1e-9);
            const double At2048 = PredictSeconds(Exact, Model, 2048);
            QVERIFY(std::abs(std::log(At2048) - (-27.5 + LnModelComplexity(Model, 2048))) < 1e-9);
            Samples.push_back({64, 1e6});  // the process's start-up, say
            Samples.push_back({200, 0});
            const TCostFit Noisy = FitCost(Samples);
            QCOMPARE(Noisy.LnScaleQs, Exact.LnScaleQs);
            QCOMPARE(Noisy.LnScaleNfs, Exact.LnScaleNfs);
        }
        QVERIFY(!FitCost({}).Valid);
        QVERIFY(!FitCost({{128, 0}, {160, -1}}).Valid);
    }

    void durations_data() {
        QTest::addColumn<double>("Seconds");
        QTest::addColumn<QString>("Text");
        const double Year = 365.25 * 86400;
        QTest::newRow("zero") << 0.0 << "0 s";
        QTest::newRow("half a millisecond") << 0.0005 << "0.5 ms";
        QTest::newRow("quarter second") << 0.25 << "250 ms";
        QTest::newRow("seconds") << 1.5 << "1.5 s";
        QTest::newRow("minutes") << 90.0 << "1.5 min";
        QTest::newRow("hours") << 7200.0 << "2.0 h";
        QTest::newRow("days") << 3 * 86400.0 << "3.0 d";
        QTest::newRow("years") << 2 * Year << "2.0 y";
        QTest::newRow("centuries") << 500 * Year << "500 y";
        QTest::newRow("power of ten") << 3.2e24 * Year << "3.2e24 y";
        QTest::newRow("rounds up to the next power") << 9.97e5 * Year << "1.0e6 y";
    }
    void durations() {
        QFETCH(double, Seconds);
        QFETCH(QString, Text);
        QCOMPARE(DurationText(Seconds, Unit), Text);
    }

    // The curves rise from left to right inside the area, each marked size
    // has its time written, measured points sit where their values are.
    void plotShapes() {
        const std::vector<TCostSample> Samples = ModelSamples(TCostModel::Qs, -28);
        const TCostFit Fit = FitCost(Samples);
        const TPlotScene Scene = BuildCostPlot(QSizeF(800, 500), Samples, Fit, PlotTexts());
        QCOMPARE(Scene.Paths.size(), size_t(2));
        for (const TPlotPath& Path : Scene.Paths) {
            for (size_t i = 1; i < Path.Points.size(); ++i) {
                QVERIFY(Path.Points[i].x() > Path.Points[i - 1].x());
                QVERIFY(Path.Points[i].y() < Path.Points[i - 1].y());
            }
            for (const QPointF& P : Path.Points)
                QVERIFY(Scene.Area.adjusted(-0.01, -0.01, 0.01, 0.01).contains(P));
        }
        int Measured = 0, Marked = 0;
        for (const TPlotDot& Dot : Scene.Dots) {
            Measured += Dot.Role == TPlotRole::Measured && Scene.Area.contains(Dot.At);
            Marked += Dot.Role == TPlotRole::Qs || Dot.Role == TPlotRole::Nfs;
        }
        QCOMPARE(Measured, int(Samples.size()));
        QCOMPARE(Marked, 2 * int(std::size(PlotMarkedBits)));
        // The predicted time at 2,048 bits is among the texts.
        const QString At2048 = DurationText(PredictSeconds(Fit, TCostModel::Nfs, 2048), Unit);
        QVERIFY(std::any_of(Scene.Texts.begin(), Scene.Texts.end(),
                            [&](const TPlotText& T) { return T.Text == At2048; }));
        const TPlotScene Empty = BuildCostPlot(QSizeF(800, 500), {}, TCostFit{}, PlotTexts());
        QVERIFY(Empty.Paths.empty());
        QVERIFY(std::any_of(Empty.Texts.begin(), Empty.Texts.end(),
                            [](const TPlotText& T) { return T.Text == "no data"; }));
    }

    // The SVG is well-formed XML with every shape and the texts escaped.
    void svgHoldsTheScene() {
        const std::vector<TCostSample> Samples = ModelSamples(TCostModel::Nfs, -30);
        const TPlotScene Scene =
            BuildCostPlot(QSizeF(640, 400), Samples, FitCost(Samples), PlotTexts());
        QXmlStreamReader Reader(CostPlotSvg(Scene));
        std::map<QString, size_t> Count;
        QStringList Texts;
        while (!Reader.atEnd()) {
            if (Reader.readNext() != QXmlStreamReader::StartElement) continue;
            ++Count[Reader.name().toString()];
            if (Reader.name() == QLatin1String("text")) Texts << Reader.readElementText();
        }
        QVERIFY2(!Reader.hasError(), qPrintable(Reader.errorString()));
        QCOMPARE(Count["line"], Scene.Lines.size());
        QCOMPARE(Count["polyline"], Scene.Paths.size());
        QCOMPARE(Count["circle"], Scene.Dots.size());
        QCOMPARE(Count["text"], Scene.Texts.size());
        QVERIFY(Texts.contains("measured <&>"));
    }

    void measureAndCancel() {
        const TCostSample Sample = MeasureFactoring(48);
        QVERIFY(Sample.Bits >= 46 && Sample.Bits <= 48);
        QVERIFY(Sample.Seconds > 0);
        TFactorControl Control;
        Control.Cancel();
        QVERIFY_THROWS_EXCEPTION(EFactorCancelled, MeasureFactoring(160, &Control));
    }
};

QTEST_GUILESS_MAIN(TCostCurveTest)
#include "CostCurveTest.moc"
