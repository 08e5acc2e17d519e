#pragma once
// The dashboard's view of the working table: the table in effect, the learned curve, the correction
// window's two edges and the live operating point, on a gradient whose middle shows the
// autocorrection's state.
//
// A live tick moves the point and the window ten times a second while the table stays: those three
// are drawn on a layer of their own, so that a tick redraws that layer alone; the table, the axes and
// the legend are drawn again only when they change. Nothing is drawn while the chart is hidden (another
// page shown): what changed meanwhile is drawn when it is shown again.

#include "table_chart.h"
#include "table_image.h"

#include <QObject>

#include <optional>

class QCPLayer;
class QCustomPlot;
class TRubberBandZoom;

class TDashboardChart : public QObject {
    Q_OBJECT
public:
    struct Content {
        const TableImage* set1;
        const MafValues* learned; // null: no learned curve
        int windowBegin;
        int windowEnd;
        int liveMaf;
        int liveOut;
        bool table2InEffect;
    };

    TDashboardChart(QCustomPlot* plot, const TTableChart::CurveStyle& tab1,
                    const TTableChart::CurveStyle& tab2);

    void Fill(const Content& content);
    void SetColour(const QColor& middle);

signals:
    void AxesRestored();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What has to be drawn again: nothing, the live layer, or everything.
    enum class Stale { Nothing, Live, Whole };

    // The table curves as the content has them, when they differ from those set.
    void SetTableCurves(const Content& content);
    // The window's edges and the live point, when they differ from those set.
    void SetLiveCurves(const Content& content);
    void MarkStale(Stale stale);
    void DrawQueued();
    // What is stale, when the chart is shown.
    void Draw();

    QCustomPlot* plot;
    TRubberBandZoom* zoom;
    QCPLayer* liveLayer;
    Stale stale = Stale::Nothing;
    bool drawQueued = false;
    // What the curves were last set from; none before the first fill.
    struct TableShown {
        TableImage set1;
        std::optional<MafValues> learned;
        bool table2InEffect;
    };
    std::optional<TableShown> tableShown;
    struct LiveShown {
        int windowBegin;
        int windowEnd;
        int liveMaf;
        int liveOut;
        bool operator==(const LiveShown&) const = default;
    };
    std::optional<LiveShown> liveShown;
    QColor colour;
};
