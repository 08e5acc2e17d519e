#pragma once
// What the log chart's cursor read-out writes for a sample of each chart series: the value in the
// unit the user reads it in, not the level the chart draws it at.

#include "log_sample.h"
#include "log_view.h"

#include <functional>
#include <string>

// What the units depend on besides the sample.
struct ReadoutUnits {
    int sensorType = -1; // the O2 sensor selector's item index: a log holds none
    int tpsMin = 0;      // the throttle calibration in force
    int tpsMax = 0;
    char separator = '.'; // the user's decimal separator
};

// The value of series at sample with its unit:
// - engine speed "2500 rpm" (0 for a period of 0);
// - throttle "45 %" by the calibration;
// - O2 and smoothed O2 "14.7 AFR" or "1.95 V" by the sensor type, raw counts for a type without
//   conversion;
// - enrichment "1.56 %": (value − 128) × 0.78125 to two decimals;
// - everything else (MAF, converter output, the table's output, marker, corrections, temperatures) in
//   counts, signed where the series is.
// tab gives the working table's output for a MAF at a raw throttle value.
std::string readoutValue(ChartSeries series, const LogSample& sample, const ReadoutUnits& units,
                         const std::function<int(int maf, int tps)>& tab);
