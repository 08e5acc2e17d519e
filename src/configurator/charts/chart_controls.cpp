/*
 * Pointer geometry shared by the charts: how a dragged rectangle is read, which axis values lie
 * under a pixel, and which drawn point lies under the pointer. Each function only reads the plot's
 * current axis ranges and pixel mapping, so its answer follows the latest layout and changes
 * nothing.
 */
#include "chart_controls.h"

#include <QRect>
#include <qcustomplot.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr double PointHitRadius = 4.0;
// A smaller rectangle is a click, not a zoom.
constexpr int MinimumZoomDrag = 4;

} // namespace

ZoomDrag ZoomDragOf(const QRect& rectangle, Qt::MouseButton button, Qt::MouseButtons zoomButtons) {
    if (!(zoomButtons & button))
        return ZoomDrag::None;
    // Both sides must reach 4 pixels, measured without sign because a drag leftward or upward
    // gives negative sizes: a 100 by 3 drag is still a click.
    if (std::abs(rectangle.width()) < MinimumZoomDrag || std::abs(rectangle.height()) < MinimumZoomDrag)
        return ZoomDrag::None;
    // Only both sides negative restores; a drag toward the lower left, with one side negative,
    // zooms the normalised rectangle.
    if (rectangle.width() < 0 && rectangle.height() < 0)
        return ZoomDrag::WholeView;
    return ZoomDrag::ZoomIn;
}

std::optional<AxisValues> ValuesAtPixel(const QCustomPlot& plot, const QPoint& pixel) {
    const QCPRange h = plot.xAxis->range();
    const QCPRange v = plot.yAxis->range();
    const double px0 = plot.xAxis->coordToPixel(h.lower);
    const double px1 = plot.xAxis->coordToPixel(h.upper);
    const double py0 = plot.yAxis->coordToPixel(v.lower);
    const double py1 = plot.yAxis->coordToPixel(v.upper);
    const double x = pixel.x();
    const double y = pixel.y();
    // Pixel y grows downward, so the lower end's pixel py0 is the larger one.
    if (x < px0 || x > px1 || y > py0 || y < py1)
        return std::nullopt;
    // Example: an x range 0..300 drawn over pixels 50..650 gives pixel 350 the value 300 / 600 *
    // 300 + 0 = 150.
    return AxisValues{(h.upper - h.lower) / (px1 - px0) * (x - px0) + h.lower,
                      (v.upper - v.lower) / (py0 - py1) * (py0 - y) + v.lower};
}

std::optional<PointUnderPointer> PointUnder(const QCustomPlot& plot, const QPoint& pointer) {
    std::optional<PointUnderPointer> found;
    for (int g = 0; g < plot.graphCount(); ++g) {
        const QCPGraph* graph = plot.graph(g);
        if (!graph->visible())
            continue;
        // The radius is reset for each graph, so a later graph's point within reach replaces an
        // earlier graph's nearer one; within a graph, ties go to the later point.
        double nearest = PointHitRadius;
        int index = 0;
        for (auto point = graph->data()->constBegin(); point != graph->data()->constEnd(); ++point, ++index) {
            const double distance = std::hypot(plot.xAxis->coordToPixel(point->key) - pointer.x(),
                                               plot.yAxis->coordToPixel(point->value) - pointer.y());
            if (distance <= nearest) {
                nearest = distance;
                found = PointUnderPointer{g, index, point->key, point->value};
            }
        }
    }
    return found;
}
