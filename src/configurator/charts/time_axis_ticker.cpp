#include "time_axis_ticker.h"

#include "log_view.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Steps a reader takes in at a glance, in seconds; past the last, each is twice the one before.
constexpr double Steps[] = {1,   2,   5,    10,   15,   30,    60,    120,  300,
                            600, 900, 1800, 3600, 7200, 10800, 21600, 43200};

QString LabelAt(double seconds) {
    return QString::fromStdString(sampleTimeText(indexAtSeconds(seconds)));
}

} // namespace

TimeAxisTicker::TimeAxisTicker(const QCPAxis& axis, int subTicks)
    : FixedSubTickTicker(subTicks), axis(axis) {}

double TimeAxisTicker::axisLength() const {
    // The ticks are made before the layout of a replot: the axis rect still has the size of the last
    // one, the plot's viewport already the new one (after a resize). The margins stay as they were.
    const QCPAxisRect* rect = axis.axisRect();
    return axis.parentPlot()->viewport().width() - (rect->outerRect().width() - rect->width());
}

double TimeAxisTicker::widestLabel(const QCPRange& range, double step, const QFontMetricsF& metrics) {
    double widest = 0;
    for (double tick = std::ceil(range.lower / step) * step; tick <= range.upper; tick += step)
        widest = std::max(widest, metrics.horizontalAdvance(LabelAt(tick)));
    return widest;
}

double TimeAxisTicker::getTickStep(const QCPRange& range) {
    const double length = axisLength();
    if (!(range.size() > 0) || length <= 0)
        return Steps[0];
    const QFontMetricsF metrics(axis.tickLabelFont());
    const double gap = 2 * metrics.horizontalAdvance(QLatin1Char('0'));
    // No label is narrower than this: steps too short for it are passed over without measuring the
    // many labels they would make.
    const double narrowest = metrics.horizontalAdvance(LabelAt(0));
    double step = Steps[0];
    for (std::size_t k = 0;; ++k) {
        step = k < std::size(Steps) ? Steps[k] : 2 * step;
        const double pixels = step * length / range.size();
        if (pixels >= narrowest + gap && pixels >= widestLabel(range, step, metrics) + gap)
            return step;
    }
}

QString TimeAxisTicker::getTickLabel(double tick, const QLocale&, QChar, int) {
    // From the sample index alone: neither a time zone nor a calendar can shift it.
    return LabelAt(tick);
}
