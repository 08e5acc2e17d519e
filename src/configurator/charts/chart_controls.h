#pragma once
// What the table chart and the log chart share: the column of buttons they hang from their top
// right corner, what a dragged rectangle asks of the chart, which drawn point is under the pointer,
// and the axes' values at a pixel.

#include <QPoint>
#include <Qt>

#include <optional>

class QCustomPlot;
class QRect;

inline constexpr int ChartButtonWidth = 70;
inline constexpr int ChartButtonHeight = 25;
inline constexpr int ChartButtonInsetFromRight = 78;
inline constexpr int ChartButtonPitch = 33;

// What a rectangle dragged over a plot asks for: nothing (dragged with a button that does not zoom
// that chart, or too small to be more than a click), the whole view again (dragged toward the upper
// left), or a zoom into the rectangle.
enum class ZoomDrag { None, WholeView, ZoomIn };
ZoomDrag ZoomDragOf(const QRect& rectangle, Qt::MouseButton button, Qt::MouseButtons zoomButtons);

struct PointUnderPointer {
    int graph;
    int point; // its index among the graph's drawn points
    double key;
    double value;
};

// The axes' values at a pixel of the plot area, mapped linearly between the axes' ends; none for a
// pixel outside it (its edges count as inside).
struct AxisValues {
    double x;
    double y;
};
std::optional<AxisValues> ValuesAtPixel(const QCustomPlot& plot, const QPoint& pixel);

// The last visible graph with a drawn point within 4 pixels of the pointer, and on it the nearest
// such point; none when no point is that near.
std::optional<PointUnderPointer> PointUnder(const QCustomPlot& plot, const QPoint& pointer);
