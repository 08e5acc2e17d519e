#pragma once
// The log chart's time axis: labels "h:m:s:z" from the sample index, and a step of whole seconds, at
// least one, chosen so that neighbouring labels never overlap at the axis' current length.

#include "fixed_sub_tick_ticker.h"

class QFontMetricsF;

class TimeAxisTicker : public FixedSubTickTicker {
public:
    TimeAxisTicker(const QCPAxis& axis, int subTicks);

protected:
    double getTickStep(const QCPRange& range) override;
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;

private:
    double axisLength() const;
    // The widest label of the ticks that step puts into the range.
    double widestLabel(const QCPRange& range, double step, const QFontMetricsF& metrics);

    const QCPAxis& axis;
};
