#pragma once
// The hit map of the correction from recorded drives: the target grid's 11 x 11 layout with the
// throttle and speed headers, and in each target cell the samples used there and their mean mixture
// error, coloured lean (blue) to rich (red) and pale where few samples fell.

#include "log_correction.h"

#include <QTableWidget>

class TLogCorrectionHitMap : public QTableWidget {
    Q_OBJECT
public:
    TLogCorrectionHitMap();
    // afr: the error in AFR (lean when positive), else in volts (rich when positive).
    void Show(const LogCorrectionAnalysis& analysis, const TargetLookup& targets, bool afr);
};
