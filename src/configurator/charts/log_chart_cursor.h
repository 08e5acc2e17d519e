#pragma once
// The log chart's cursor line: a vertical line at a time, on a layer of its own with its own paint
// buffer, so that moving it draws that layer again and not the thirteen curves under it.

#include <optional>

class QCPItemStraightLine;
class QCPLayer;
class QCustomPlot;

class LogChartCursorLine {
public:
    explicit LogChartCursorLine(QCustomPlot& plot);

    // At a time on the time axis, or hidden; drawn at the plot's next replot.
    void Place(std::optional<double> seconds);
    // Draws the cursor's layer again, and only it: the curves' buffer is shown as it was.
    void Redraw();
    const QCPLayer& Layer() const { return *layer; }
    // The time it stands at; none while hidden.
    std::optional<double> Seconds() const;

private:
    QCPLayer* layer;
    QCPItemStraightLine* line;
};
