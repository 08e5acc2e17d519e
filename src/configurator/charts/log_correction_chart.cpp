/*
 * Builds the correction chart over MAF 0..255 on a QCustomPlot: four graphs on the left output
 * axis, sample counts as impulses on the right axis, and mean errors with error bars on a further
 * right axis added here. SetCaptions names the curves and labels the two right axes. Show refills
 * every graph in one pass over the MAF points and rescales only the two right axes. A left-button
 * press becomes a MAF coordinate and a reach, emitted as PointClicked; the chart picks no point
 * itself.
 */
#include "log_correction_chart.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace {

// Every graph uses the plot's MAF axis for keys; only the value axis differs. With ssNone the
// style draws only lines or impulses.
QCPGraph* AddCurve(QCustomPlot* plot, QCPAxis* valueAxis, const QColor& colour, QCPScatterStyle::ScatterShape shape,
                   QCPGraph::LineStyle line) {
    QCPGraph* graph = plot->addGraph(plot->xAxis, valueAxis);
    graph->setPen(QPen(colour, 1.5));
    graph->setScatterStyle(QCPScatterStyle(shape, colour, colour, 5));
    graph->setLineStyle(line);
    return graph;
}

} // namespace

TLogCorrectionChart::TLogCorrectionChart(QCustomPlot* chart) : QObject(chart), plot(chart) {
    // Show never touches these two axes, so MAF and output stay at 0..255 as set here.
    plot->xAxis->setRange(0, 255);
    plot->yAxis->setRange(0, 255);
    plot->yAxis2->setVisible(true);
    // A second right axis beside yAxis2, so the error and the sample counts keep separate scales.
    errorAxis = plot->axisRect()->addAxis(QCPAxis::atRight);
    // The legend goes under the plot, three entries a row, so it hides no curve.
    plot->legend->setVisible(true);
    QFont small = plot->legend->font();
    small.setPointSize(7);
    plot->legend->setFont(small);
    plot->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    plot->legend->setWrap(3);
    plot->legend->setBorderPen(Qt::NoPen);
    plot->legend->setRowSpacing(0);
    // The legend leaves the axis rectangle's inset for its own layout row under it; the tiny
    // stretch factor keeps that row at its minimum height, and the plot keeps the rest.
    auto* legendRow = new QCPLayoutGrid;
    plot->plotLayout()->addElement(1, 0, legendRow);
    legendRow->addElement(0, 0, plot->legend);
    plot->plotLayout()->setRowStretchFactor(1, 0.001);

    // Graphs are drawn in the order they are added, so the grey impulses go first and the other
    // curves draw over them.
    sampleCounts = AddCurve(plot, plot->yAxis2, QColor(190, 190, 190), QCPScatterStyle::ssNone, QCPGraph::lsImpulse);
    inEffectCurve = AddCurve(plot, plot->yAxis, QColor(0, 0, 160), QCPScatterStyle::ssDisc, QCPGraph::lsNone);
    workingCurve = AddCurve(plot, plot->yAxis, QColor(0, 150, 0), QCPScatterStyle::ssNone, QCPGraph::lsLine);
    proposalCurve = AddCurve(plot, plot->yAxis, QColor(220, 0, 0), QCPScatterStyle::ssCircle, QCPGraph::lsLine);
    excludedPoints = AddCurve(plot, plot->yAxis, QColor(90, 90, 90), QCPScatterStyle::ssCross, QCPGraph::lsNone);
    errorCurve = AddCurve(plot, errorAxis, QColor(200, 120, 0), QCPScatterStyle::ssDiamond, QCPGraph::lsNone);
    // The bars hang on errorCurve: Show gives them only the spreads, one per error point, so both
    // must get the same count of values.
    errorSpread = new QCPErrorBars(plot->xAxis, errorAxis);
    errorSpread->setDataPlottable(errorCurve);
    errorSpread->setPen(QPen(QColor(200, 120, 0, 140)));
    errorSpread->removeFromLegend();

    connect(plot, &QCustomPlot::mousePress, this, [this](QMouseEvent* event) {
        // The reach is how many MAF counts five pixels span at the current zoom. With 0..255
        // across 510 pixels, that is 2.5 counts. abs keeps it positive on a reversed axis.
        constexpr double kReachPixels = 5;
        if (event->button() != Qt::LeftButton)
            return;
        const double x = event->position().x();
        const double maf = plot->xAxis->pixelToCoord(x);
        emit PointClicked(maf, std::abs(plot->xAxis->pixelToCoord(x + kReachPixels) - maf));
    });
}

void TLogCorrectionChart::SetCaptions(const QString& inEffect, const QString& working, const QString& proposal,
                                      const QString& excluded, const QString& samples, const QString& error) {
    inEffectCurve->setName(inEffect);
    workingCurve->setName(working);
    proposalCurve->setName(proposal);
    excludedPoints->setName(excluded);
    sampleCounts->setName(samples);
    errorCurve->setName(error);
    plot->yAxis2->setLabel(samples);
    errorAxis->setLabel(error);
    plot->replot();
}

void TLogCorrectionChart::Show(const Shown& shown) {
    QVector<double> inEffectX, inEffectY, workingX, workingY, proposalX, proposalY, excludedX, excludedY;
    QVector<double> countX, countY, errorX, errorY, spread;
    // These floors give an empty chart a valid range: counts 0..1.05, and error ±1 AFR or ±0.1 V.
    double mostSamples = 1;
    double widestError = shown.afr ? 1 : 0.1;
    // The working table is drawn at every MAF. The in-effect output, counts and errors appear only
    // where a point has samples. Each proposed value goes to the proposal or the excluded series,
    // as its excluded bit says.
    for (int maf = 0; maf < MafCount; ++maf) {
        const PointStatistics& point = shown.points[static_cast<std::size_t>(maf)];
        workingX << maf;
        workingY << shown.working[static_cast<std::size_t>(maf)];
        if (point.count > 0) {
            inEffectX << maf;
            inEffectY << point.outputInEffect();
            countX << maf;
            countY << point.count;
            errorX << maf;
            errorY << point.meanError();
            spread << point.spread();
            mostSamples = std::max(mostSamples, static_cast<double>(point.count));
            // The error axis must hold each mean plus its spread. A mean of -0.4 with a spread of
            // 0.3 needs ±0.7, kept symmetric about zero.
            widestError = std::max(widestError, std::abs(point.meanError()) + point.spread());
        }
        // A MAF with no proposed value is in neither series, so the proposal's line joins only
        // proposed points.
        if (const auto value = shown.proposal[static_cast<std::size_t>(maf)]) {
            QVector<double>& x = shown.excluded[static_cast<std::size_t>(maf)] ? excludedX : proposalX;
            QVector<double>& y = shown.excluded[static_cast<std::size_t>(maf)] ? excludedY : proposalY;
            x << maf;
            y << *value;
        }
    }
    // The true flag tells QCustomPlot the keys are sorted. That holds because each vector is
    // filled in rising MAF.
    inEffectCurve->setData(inEffectX, inEffectY, true);
    workingCurve->setData(workingX, workingY, true);
    proposalCurve->setData(proposalX, proposalY, true);
    excludedPoints->setData(excludedX, excludedY, true);
    sampleCounts->setData(countX, countY, true);
    errorCurve->setData(errorX, errorY, true);
    errorSpread->setData(spread);
    // 5 % headroom keeps the tallest impulse below the top edge.
    plot->yAxis2->setRange(0, mostSamples * 1.05);
    errorAxis->setRange(-widestError, widestError);
    plot->replot();
}
