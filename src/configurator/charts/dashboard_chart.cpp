#include "dashboard_chart.h"

#include "chart_look.h"

#include <QEvent>
#include <qcustomplot.h>

namespace {

enum Curve { Tab1, Tab2, Learned, MafBeg, MafEnd, ConvOut };

const QColor InitialMiddle("#EDF06C");

void AddCurve(QCustomPlot* plot, const QString& title, const QColor& colour, int width, bool markers) {
    QCPGraph* graph = plot->addGraph();
    graph->setName(title);
    graph->setPen(QPen(colour, width));
    if (markers)
        graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, colour, 7));
}

} // namespace

TDashboardChart::TDashboardChart(QCustomPlot* plot, const TTableChart::CurveStyle& tab1,
                                 const TTableChart::CurveStyle& tab2)
    : QObject(plot), plot(plot), zoom(new TRubberBandZoom(plot)), colour(InitialMiddle) {
    plot->clearGraphs();
    SetGradientMiddle(plot, colour);
    StyleTableAxes(plot);
    plot->legend->setVisible(true);
    AddCurve(plot, tab1.title, tab1.colour, 2, false);
    AddCurve(plot, tab2.title, tab2.colour, 2, false);
    AddCurve(plot, "Learned", QColor("#008000"), 2, false);
    AddCurve(plot, "MafBeg", QColor("#0000FF"), 1, false);
    AddCurve(plot, "MafEnd", QColor("#0000FF"), 1, false);
    AddCurve(plot, "ConvOut", QColor("#FF0000"), 1, true);
    // Right above the curves' layer, under the axes and the legend, as the three were drawn before:
    // the picture is the same, only drawn in two parts.
    plot->addLayer("live", plot->layer("main"), QCustomPlot::limAbove);
    liveLayer = plot->layer("live");
    liveLayer->setMode(QCPLayer::lmBuffered);
    for (const Curve curve : {MafBeg, MafEnd, ConvOut})
        plot->graph(curve)->setLayer(liveLayer);
    // Every paint composes each buffer over the whole chart. The overlay, buffered of its own by
    // default, only holds the zoom's rubber band while it is dragged: drawn with the axes instead.
    plot->layer("overlay")->setMode(QCPLayer::lmLogical);
    // The gradient covers the chart: nothing under it need be painted first.
    plot->setAttribute(Qt::WA_OpaquePaintEvent);
    plot->installEventFilter(this);
    connect(zoom, &TRubberBandZoom::Restored, this, [this] {
        MarkStale(Stale::Whole);
        emit AxesRestored();
    });
}

void TDashboardChart::Fill(const Content& c) {
    SetTableCurves(c);
    SetLiveCurves(c);
}

void TDashboardChart::SetTableCurves(const Content& c) {
    const std::optional<MafValues> learned = c.learned ? std::optional<MafValues>(*c.learned) : std::nullopt;
    if (tableShown && tableShown->set1 == *c.set1 && tableShown->learned == learned &&
        tableShown->table2InEffect == c.table2InEffect)
        return;
    tableShown = TableShown{*c.set1, learned, c.table2InEffect};
    QVector<double> maf(MafCount), tab1(MafCount), tab2(MafCount), learnedCurve(MafCount);
    for (int x = 0; x < MafCount; ++x) {
        maf[x] = x;
        tab1[x] = (*c.set1)[x];
        tab2[x] = tab2Value(*c.set1, x);
        learnedCurve[x] = c.learned ? (*c.learned)[x] : 0;
    }
    plot->graph(Tab1)->setData(maf, tab1, true);
    plot->graph(Tab2)->setData(maf, tab2, true);
    if (c.learned)
        plot->graph(Learned)->setData(maf, learnedCurve, true);
    else
        plot->graph(Learned)->data()->clear();
    plot->graph(Tab1)->setVisible(!c.table2InEffect);
    plot->graph(Tab2)->setVisible(c.table2InEffect);
    MarkStale(Stale::Whole);
}

void TDashboardChart::SetLiveCurves(const Content& c) {
    const LiveShown live{c.windowBegin, c.windowEnd, c.liveMaf, c.liveOut};
    if (liveShown == live)
        return;
    liveShown = live;
    plot->graph(MafBeg)->setData({double(c.windowBegin), double(c.windowBegin)}, {0, MafAxisMax}, true);
    plot->graph(MafEnd)->setData({double(c.windowEnd), double(c.windowEnd)}, {0, MafAxisMax}, true);
    plot->graph(ConvOut)->setData({double(c.liveMaf)}, {double(c.liveOut)}, true);
    MarkStale(Stale::Live);
}

void TDashboardChart::SetColour(const QColor& middle) {
    if (middle == colour)
        return;
    colour = middle;
    // Painted under the layers at every paint: the layers need not be drawn again.
    SetGradientMiddle(plot, middle);
}

void TDashboardChart::MarkStale(Stale what) {
    stale = std::max(stale, what);
    // One live tick fills the chart several times (the live point, each edge of the window, the
    // correction): drawn once, with the last of them, when the tick is over. A hidden chart is drawn
    // when it is shown.
    if (drawQueued || !plot->isVisible())
        return;
    drawQueued = true;
    QMetaObject::invokeMethod(this, &TDashboardChart::DrawQueued, Qt::QueuedConnection);
}

void TDashboardChart::DrawQueued() {
    drawQueued = false;
    Draw();
}

void TDashboardChart::Draw() {
    if (stale == Stale::Nothing || !plot->isVisible())
        return;
    // A layer drawn alone falls back to drawing everything when the other layers' buffers are stale.
    if (stale == Stale::Whole)
        plot->replot();
    else
        liveLayer->replot();
    stale = Stale::Nothing;
}

bool TDashboardChart::eventFilter(QObject* watched, QEvent* event) {
    // Before the first paint of the page shown again: what changed while it was hidden.
    if (watched == plot && event->type() == QEvent::Show)
        Draw();
    return QObject::eventFilter(watched, event);
}
