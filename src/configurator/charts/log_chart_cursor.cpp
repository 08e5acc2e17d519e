#include "log_chart_cursor.h"

#include <qcustomplot.h>

namespace {

const char* const CursorLayer = "cursor";

} // namespace

LogChartCursorLine::LogChartCursorLine(QCustomPlot& plot) {
    // Above everything the curves and axes draw, below the rubber band of a zoom.
    plot.addLayer(CursorLayer, plot.layer("legend"), QCustomPlot::limAbove);
    layer = plot.layer(CursorLayer);
    layer->setMode(QCPLayer::lmBuffered);
    line = new QCPItemStraightLine(&plot);
    line->setLayer(layer);
    line->setSelectable(false);
    line->setPen(QPen(Qt::white, 1));
    line->setVisible(false);
}

void LogChartCursorLine::Place(std::optional<double> seconds) {
    line->setVisible(seconds.has_value());
    if (seconds) {
        // Two points at one time make the line vertical; it reaches across the whole axis rectangle.
        line->point1->setCoords(*seconds, 0);
        line->point2->setCoords(*seconds, 1);
    }
}

void LogChartCursorLine::Redraw() {
    layer->replot();
}

std::optional<double> LogChartCursorLine::Seconds() const {
    if (!line->visible())
        return std::nullopt;
    return line->point1->coords().x();
}
