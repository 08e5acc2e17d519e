/*
 * Formats one chart series' value at a sample for the cursor read-out. Speed, throttle, O2 and
 * enrichment are converted into the user's units, and the rest stays in the counts the chart
 * draws.
 */
#include "log_readout.h"

#include "oxygen_sensor.h"
#include "rounded_text.h"
#include "target_grid_model.h"

namespace {

std::string o2Text(int raw, const ReadoutUnits& units) {
    // Falls back to the raw count as plain digits when O2ValueInUnit yields no value for the
    // sensor type.
    return O2ValueInUnit(raw, units.sensorType, units.separator).value_or(std::to_string(raw));
}

} // namespace

std::string readoutValue(ChartSeries series, const LogSample& sample, const ReadoutUnits& units,
                         const std::function<int(int maf, int tps)>& tab) {
    switch (series) {
    case ChartSeries::Rpm:
        return std::to_string(loggedRpm(sample[LogSeries::RPM])) + " rpm";
    case ChartSeries::Tps:
        return std::to_string(throttlePercentIn(sample[LogSeries::TPS], units.tpsMin, units.tpsMax)) + " %";
    case ChartSeries::O2:
        return o2Text(sample[LogSeries::O2], units);
    case ChartSeries::O2Sm:
        return o2Text(sample[LogSeries::O2SM], units);
    case ChartSeries::Enrichment:
        return roundedDecimalText(enrichmentPercent(sample[LogSeries::Enrichment]), 2, units.separator) +
               " %";
    default:
        // Counts as the chart draws them.
        return std::to_string(drawnValue(series, sample, tab));
    }
}
