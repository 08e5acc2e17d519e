/*
 * Turns each judged sample into statistics. A sample the judge drops only adds to read and to its
 * drop reason. A used one adds its error, squared error, signal change and converter output to the
 * MAF point of the table in effect, and its error to its grid cell. analyseRuns fills one
 * LogCorrectionAnalysis this way, and proposeTable then reads one table of it.
 */
#include "log_correction.h"

#include "log_correction_judge.h"
#include "numbers.h"
#include "oxygen_sensor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// For the voltage sensor types nothing tells how a reading maps to a mixture; a full-scale error
// counts as half the signal.
constexpr double kVoltageChangeScale = 512;
constexpr double kVoltsPerCount = 5.0 / 256;

// Raw AFR readings are in tenths, so a difference of 13 is 1.3 AFR; for the other types 13 counts
// are 13 × 5/256 ≈ 0.254 V.
double errorOf(int difference, bool afr) {
    return afr ? difference / 10.0 : difference * kVoltsPerCount;
}

// The change of the signal the ECU reads that would have met the target, for the signal it read.
double signalChange(int signal, int o2, int target, bool afr) {
    // AFR types scale the signal by the ratio of reading to target: signal 128, O2 147, target 140
    // gives 128 × 0.05 = 6.4 counts. Voltage types: signal 128, target 100, O2 120 gives 128 × −20
    // / 512 = −5.
    if (afr)
        return signal * (static_cast<double>(o2) / target - 1);
    return signal * (target - o2) / kVoltageChangeScale;
}

// Gathers each used sample into the point of the table in effect and into its grid cell.
class StatisticsGatherer {
public:
    StatisticsGatherer(const LogCorrectionContext& context, LogCorrectionAnalysis& result)
        : context(context), result(result), afr(isAfrSensor(context.sensorType)) {}

    void dropped(DropReason reason) {
        ++result.read;
        ++result.dropped[static_cast<std::size_t>(reason)];
    }

    void used(const UsedSample& s) {
        ++result.read;
        const double error = errorOf(s.o2 - s.cell.target, afr);
        // With an inverted output the change is worked out on the mirrored signal and its sign is
        // flipped back below, so changeSum is in the converter's own counts, like outputSum.
        const int signal = context.outputInverted ? 255 - s.at.converter : s.at.converter;
        const double change = signalChange(signal, s.o2, s.cell.target, afr);

        const bool table2 = s.at.maf >= Tab2FirstMaf && s.at.tps > context.tpsThreshold;
        PointStatistics& point = result.tables[table2 ? kTableTwo : kTableOne][s.at.maf];
        ++point.count;
        point.errorSum += error;
        point.errorSquares += error * error;
        point.changeSum += context.outputInverted ? -change : change;
        point.outputSum += s.at.converter;

        CellStatistics& gridCell =
            result.cells[static_cast<std::size_t>(s.cell.row)][static_cast<std::size_t>(s.cell.column - 1)];
        ++gridCell.count;
        gridCell.errorSum += error;
        ++result.used;
    }

private:
    const LogCorrectionContext& context;
    LogCorrectionAnalysis& result;
    bool afr;
};

} // namespace

double PointStatistics::spread() const {
    if (count == 0)
        return 0;
    const double mean = meanError();
    // The population variance is taken as mean square minus squared mean, clamped at 0 because
    // rounding can leave it slightly below zero.
    return std::sqrt(std::max(0.0, errorSquares / count - mean * mean));
}

int PointStatistics::outputInEffect() const {
    return count ? roundHalfEven(static_cast<long double>(outputSum) / count) : 0;
}

double mixtureError(int o2, int target, int sensorType) {
    return errorOf(o2 - target, isAfrSensor(sensorType));
}

LogCorrectionAnalysis analyseRuns(std::span<const RecordedRun> runs, const LogCorrectionContext& context,
                                  const LogCorrectionSettings& settings) {
    LogCorrectionAnalysis result;
    StatisticsGatherer gatherer(context, result);
    judgeRuns(runs, context, settings, gatherer);
    return result;
}

TableProposal proposeTable(const TableStatistics& statistics, const LogCorrectionSettings& settings) {
    TableProposal proposal;
    for (std::size_t maf = 0; maf < statistics.size(); ++maf) {
        const PointStatistics& point = statistics[maf];
        if (point.count == 0 || point.count < settings.minSamples)
            continue;
        // A negative maxStep counts as 0. A mean change of 6.4 at strength 50 gives round(3.2) =
        // 3, within ±8, so an output in effect of 120 becomes 123, kept within 0..255.
        const int limit = std::max(0, settings.maxStep);
        const int change = std::clamp(roundHalfEven(point.meanChange() * settings.strengthPercent / 100), -limit, limit);
        proposal[maf] = std::clamp(point.outputInEffect() + change, 0, 255);
    }
    return proposal;
}
