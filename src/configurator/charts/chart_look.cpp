/*
 * Gives the table and dashboard charts their common look and rubber-band zoom. The gradient is set
 * as the whole widget's background, with the axis rect's own background cleared. The axes get
 * black pens, dotted grey grids and the fixed full ranges. TRubberBandZoom turns each accepted
 * selection-rectangle drag into nothing, a zoom, or a return to those same full ranges.
 */
#include "chart_look.h"

#include "chart_controls.h"

#include <qcustomplot.h>

namespace {

void StyleAxis(QCPAxis* axis, const QString& title, double maximum) {
    QFont titleFont = axis->labelFont();
    titleFont.setPointSize(12);
    axis->setLabel(title);
    axis->setLabelFont(titleFont);
    axis->setLabelColor(Qt::black);
    axis->setTickLabelColor(Qt::black);
    axis->setBasePen(QPen(Qt::black));
    axis->setTickPen(QPen(Qt::black));
    axis->setSubTickPen(QPen(Qt::black));
    // Styling also resets the range, so the axis shows the whole 0..maximum view.
    axis->setRange(0, maximum);
    axis->grid()->setPen(QPen(Qt::gray, 0, Qt::DotLine));
}

} // namespace

void SetGradientMiddle(QCustomPlot* plot, const QColor& middle) {
    QLinearGradient gradient(0, 0, 0, 1);
    // Object mode stretches 0..1 over the painted area, so the middle colour stays at mid-height
    // whatever the chart's size.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(0.5, middle);
    gradient.setColorAt(1, Qt::white);
    plot->setBackground(QBrush(gradient));
    plot->axisRect()->setBackground(Qt::NoBrush);
    // The plot paints its background under its layers' buffers at every paint: no replot.
    plot->update();
}

void StyleTableAxes(QCustomPlot* plot) {
    StyleAxis(plot->yAxis, "Выход конвертера", OutputAxisMax);
    StyleAxis(plot->xAxis, "MAF", MafAxisMax);
    plot->yAxis->setTickLengthIn(10);
    plot->yAxis->setTickLengthOut(10);
    plot->yAxis->setSubTickLength(5, 0);
    plot->xAxis->setTickLengthIn(10);
    plot->xAxis->setSubTickLength(3, 0);
}

TRubberBandZoom::TRubberBandZoom(QCustomPlot* plot) : QObject(plot), plot(plot) {
    // In custom mode QCustomPlot draws the band and reports it through accepted, leaving the zoom
    // to RectangleDragged.
    plot->setSelectionRectMode(QCP::srmCustom);
    connect(
        plot->selectionRect(), &QCPSelectionRect::accepted, this,
        [this](const QRect& rectangle, QMouseEvent* event) { RectangleDragged(rectangle, event->button()); });
}

void TRubberBandZoom::Restore() {
    plot->yAxis->setRange(0, OutputAxisMax);
    plot->xAxis->setRange(0, MafAxisMax);
    // No replot here: listeners of Restored draw the new ranges.
    emit Restored();
}

void TRubberBandZoom::RectangleDragged(const QRect& rectangle, Qt::MouseButton button) {
    switch (ZoomDragOf(rectangle, button, ZoomButtons)) {
    case ZoomDrag::None:
        break;
    case ZoomDrag::WholeView:
        Restore();
        break;
    case ZoomDrag::ZoomIn:
        plot->axisRect()->zoom(QRectF(rectangle.normalized()));
        plot->replot();
        break;
    }
}
