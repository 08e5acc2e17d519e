#include "log_correction.h"

#include "live_processing.h"
#include "numbers.h"
#include "oxygen_sensor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSampleMs = 10;
// The spread of MAF is taken over the 21 samples around a sample, as wide as the live correction window.
constexpr int kSpreadHalfWidth = 10;
// Throttle speed is measured over half a second around a sample.
constexpr int kRateHalfWidth = 25;
// For the voltage sensor types nothing tells how a reading maps to a mixture; a full-scale error
// counts as half the signal.
constexpr double kVoltageChangeScale = 512;
constexpr double kVoltsPerCount = 5.0 / 256;

// Plausible readings, raw. AFR types: 10.0 to 20.0 AFR. The 0-1V sensor cannot pass 1 V; the 0-5V
// signal is implausible at its rails.
bool plausible(int o2, int sensorType) {
    if (isAfrSensor(sensorType))
        return o2 >= 100 && o2 <= 200;
    if (sensorType == 0)
        return o2 <= 51;
    return o2 > 0 && o2 < 255;
}

// What a sensor reads when there is no fuel: the wide-band types their lean end, the 0-5V signal
// almost nothing. A narrow-band sensor reads as low for any lean mixture, so its reading tells no fuel
// cut.
bool atLeanLimit(int o2, int sensorType) {
    if (isAfrSensor(sensorType))
        return o2 >= 200;
    return sensorType == 2 && o2 <= 5;
}

// The change of the signal the ECU reads that would have met the target, for the signal it read.
double signalChange(int signal, int o2, int target, int sensorType) {
    if (isAfrSensor(sensorType))
        return signal * (static_cast<double>(o2) / target - 1);
    return signal * (target - o2) / kVoltageChangeScale;
}

// MAF max - min over the samples around each sample, by a sliding window of monotonic queues.
std::vector<std::uint8_t> mafSpreads(const RecordedRun& run) {
    const std::size_t n = run.size();
    std::vector<std::uint8_t> spreads(n);
    std::vector<std::size_t> lows(n + 1), highs(n + 1);
    std::size_t lowHead = 0, lowTail = 0, highHead = 0, highTail = 0;
    std::size_t next = 0; // next sample to enter the window
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t last = std::min(n - 1, j + kSpreadHalfWidth);
        for (; next <= last; ++next) {
            while (lowTail > lowHead && run[lows[lowTail - 1]].maf >= run[next].maf)
                --lowTail;
            lows[lowTail++] = next;
            while (highTail > highHead && run[highs[highTail - 1]].maf <= run[next].maf)
                --highTail;
            highs[highTail++] = next;
        }
        const std::size_t first = j >= kSpreadHalfWidth ? j - kSpreadHalfWidth : 0;
        while (lows[lowHead] < first)
            ++lowHead;
        while (highs[highHead] < first)
            ++highHead;
        spreads[j] = static_cast<std::uint8_t>(run[highs[highHead]].maf - run[lows[lowHead]].maf);
    }
    return spreads;
}

class RunAnalysis {
public:
    RunAnalysis(const RecordedRun& run, const LogCorrectionContext& context, const LogCorrectionSettings& settings,
                LogCorrectionAnalysis& result)
        : run(run), context(context), settings(settings), result(result),
          delaySamples(static_cast<std::size_t>(std::max(0, settings.delayMs) / kSampleMs)) {}

    void gather() {
        if (run.size() <= delaySamples)
            return;
        const std::vector<std::uint8_t> spreads =
            settings.filters.transients ? mafSpreads(run) : std::vector<std::uint8_t>(run.size());
        for (std::size_t j = 0; j + delaySamples < run.size(); ++j) {
            ++result.read;
            const std::optional<DropReason> reason = dropReason(j, spreads[j]);
            if (reason)
                ++result.dropped[static_cast<std::size_t>(*reason)];
            else
                use(j);
        }
    }

private:
    int percent(std::size_t j) const { return context.targets.tpsPercent(run[j].tps); }

    bool fastThrottle(std::size_t j) const {
        const std::size_t before = j >= kRateHalfWidth ? j - kRateHalfWidth : 0;
        const std::size_t after = std::min(run.size() - 1, j + kRateHalfWidth);
        const double seconds = static_cast<double>(after - before) * kSampleMs / 1000;
        return seconds > 0 && std::abs(percent(after) - percent(before)) > settings.throttleRate * seconds;
    }

    std::optional<DropReason> dropReason(std::size_t j, int spread) const {
        const RecordedSample& at = run[j];
        const int o2 = run[j + delaySamples].o2;
        const LogCorrectionFilters& filters = settings.filters;
        if (filters.runStart && j * kSampleMs < kRunStartSeconds * 1000)
            return DropReason::RunStart;
        if (filters.idleAndFuelCut &&
            ((RpmFromPeriod(at.period) >= context.idleRpm && percent(j) <= context.idleTps) ||
             atLeanLimit(o2, context.sensorType)))
            return DropReason::IdleOrFuelCut;
        if (filters.fullThrottle && percent(j) > kFullThrottlePercentLimit)
            return DropReason::FullThrottle;
        if (filters.transients && (spread > context.maxWindowSpan || fastThrottle(j)))
            return DropReason::Transient;
        if (filters.o2Range && !plausible(o2, context.sensorType))
            return DropReason::O2Range;
        if (context.targets.choose(at.tps, RpmFromPeriod(at.period)).target <= 0)
            return DropReason::NoTarget;
        if (filters.coolant && at.ect < settings.coolantMin)
            return DropReason::Coolant;
        if (filters.learnedPoints && context.learned[at.maf] != 0)
            return DropReason::Learned;
        return std::nullopt;
    }

    void use(std::size_t j) {
        const RecordedSample& at = run[j];
        const int o2 = run[j + delaySamples].o2;
        const TargetLookup::Cell cell = context.targets.choose(at.tps, RpmFromPeriod(at.period));
        const double error = mixtureError(o2, cell.target, context.sensorType);
        const int signal = context.outputInverted ? 255 - at.converter : at.converter;
        const double change = signalChange(signal, o2, cell.target, context.sensorType);

        const bool table2 = at.maf >= Tab2FirstMaf && at.tps > context.tpsThreshold;
        PointStatistics& point = result.tables[table2 ? kTableTwo : kTableOne][at.maf];
        ++point.count;
        point.errorSum += error;
        point.errorSquares += error * error;
        point.changeSum += context.outputInverted ? -change : change;
        point.outputSum += at.converter;

        CellStatistics& gridCell = result.cells[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.column - 1)];
        ++gridCell.count;
        gridCell.errorSum += error;
        ++result.used;
    }

    const RecordedRun& run;
    const LogCorrectionContext& context;
    const LogCorrectionSettings& settings;
    LogCorrectionAnalysis& result;
    std::size_t delaySamples;
};

} // namespace

double PointStatistics::spread() const {
    if (count == 0)
        return 0;
    const double mean = meanError();
    return std::sqrt(std::max(0.0, errorSquares / count - mean * mean));
}

int PointStatistics::outputInEffect() const {
    return count ? roundHalfEven(static_cast<long double>(outputSum) / count) : 0;
}

double mixtureError(int o2, int target, int sensorType) {
    if (isAfrSensor(sensorType))
        return (o2 - target) / 10.0;
    return (o2 - target) * kVoltsPerCount;
}

LogCorrectionAnalysis analyseRuns(std::span<const RecordedRun> runs, const LogCorrectionContext& context,
                                  const LogCorrectionSettings& settings) {
    LogCorrectionAnalysis result;
    for (const RecordedRun& run : runs)
        RunAnalysis(run, context, settings, result).gather();
    return result;
}

TableProposal proposeTable(const TableStatistics& statistics, const LogCorrectionSettings& settings) {
    TableProposal proposal;
    for (std::size_t maf = 0; maf < statistics.size(); ++maf) {
        const PointStatistics& point = statistics[maf];
        if (point.count == 0 || point.count < settings.minSamples)
            continue;
        const int limit = std::max(0, settings.maxStep);
        const int change = std::clamp(roundHalfEven(point.meanChange() * settings.strengthPercent / 100), -limit, limit);
        proposal[maf] = std::clamp(point.outputInEffect() + change, 0, 255);
    }
    return proposal;
}
