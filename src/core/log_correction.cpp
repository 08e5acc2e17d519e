#include "log_correction.h"

#include "numbers.h"
#include "oxygen_sensor.h"

#include <algorithm>
#include <array>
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

// MAF max - min over the 21 samples around each sample, fewer at the run's ends. Inside the run the
// extremes of 21 samples are those of two overlapping stretches of 16, and the extremes of every
// stretch of 16 come from doubling stretches of 1: passes without branches, which a noisy MAF would
// mispredict.
std::vector<std::uint8_t> mafSpreads(const RecordedRun& run) {
    constexpr std::size_t kHalf = kSpreadHalfWidth;
    constexpr std::size_t kStretch = 16;
    constexpr std::size_t kOverlap = 2 * kHalf + 1 - kStretch;
    static_assert(kStretch <= 2 * kHalf + 1 && 2 * kStretch >= 2 * kHalf + 1);
    const std::size_t n = run.size();
    std::vector<std::uint8_t> spreads(n);
    const auto directly = [&](std::size_t j) {
        const std::size_t first = j >= kHalf ? j - kHalf : 0;
        const std::size_t end = std::min(n, j + kHalf + 1);
        std::uint8_t low = 255, high = 0;
        for (std::size_t k = first; k < end; ++k) {
            low = std::min(low, run[k].maf);
            high = std::max(high, run[k].maf);
        }
        spreads[j] = static_cast<std::uint8_t>(high - low);
    };
    if (n < 2 * kHalf + 1) {
        for (std::size_t j = 0; j < n; ++j)
            directly(j);
        return spreads;
    }
    // After each pass lows[i] and highs[i] are the extremes of the stretch of `span` samples from i,
    // where the run holds that many.
    std::vector<std::uint8_t> lows(n), highs(n), nextLows(n), nextHighs(n);
    for (std::size_t i = 0; i < n; ++i)
        lows[i] = highs[i] = run[i].maf;
    for (std::size_t span = 1; span < kStretch; span *= 2) {
        for (std::size_t i = 0; i + span < n; ++i) {
            nextLows[i] = std::min(lows[i], lows[i + span]);
            nextHighs[i] = std::max(highs[i], highs[i + span]);
        }
        lows.swap(nextLows);
        highs.swap(nextHighs);
    }
    for (std::size_t j = 0; j < kHalf; ++j)
        directly(j);
    for (std::size_t j = kHalf; j + kHalf < n; ++j) {
        const std::size_t first = j - kHalf;
        const std::uint8_t high = std::max(highs[first], highs[first + kOverlap]);
        const std::uint8_t low = std::min(lows[first], lows[first + kOverlap]);
        spreads[j] = static_cast<std::uint8_t>(high - low);
    }
    for (std::size_t j = n - kHalf; j < n; ++j)
        directly(j);
    return spreads;
}

// What one sample's judgement needs, each worked out once.
struct Conditions {
    const RecordedSample& at;
    int o2;      // one delay later
    int rpm;
    int percent; // throttle, clamped
    TargetLookup::Cell cell;
};

class RunAnalysis {
public:
    RunAnalysis(const RecordedRun& run, const LogCorrectionContext& context, const LogCorrectionSettings& settings,
                EngineSpeeds& speeds, LogCorrectionAnalysis& result)
        : run(run), context(context), settings(settings), speeds(speeds), result(result),
          delaySamples(static_cast<std::size_t>(std::max(0, settings.delayMs) / kSampleMs)),
          throttleLimits(throttleLimitsFor(settings.throttleRate)) {}

    void gather() {
        if (run.size() <= delaySamples)
            return;
        const std::vector<std::uint8_t> spreads =
            settings.filters.transients ? mafSpreads(run) : std::vector<std::uint8_t>(run.size());
        for (std::size_t j = 0; j + delaySamples < run.size(); ++j) {
            ++result.read;
            const RecordedSample& at = run[j];
            const int rpm = speeds.rpm(at.period);
            const Conditions conditions{at, run[j + delaySamples].o2, rpm, percent(j),
                                        context.targets.choose(at.tps, rpm)};
            const std::optional<DropReason> reason = dropReason(j, spreads[j], conditions);
            if (reason)
                ++result.dropped[static_cast<std::size_t>(*reason)];
            else
                use(conditions);
        }
    }

private:
    int percent(std::size_t j) const { return context.targets.tpsPercent(run[j].tps); }

    bool fastThrottle(std::size_t j) const {
        const std::size_t before = j >= kRateHalfWidth ? j - kRateHalfWidth : 0;
        const std::size_t after = std::min(run.size() - 1, j + kRateHalfWidth);
        return after > before && std::abs(percent(after) - percent(before)) > throttleLimits[after - before];
    }

    // The throttle movement allowed over each span of samples the rate is measured across.
    static std::array<double, 2 * kRateHalfWidth + 1> throttleLimitsFor(int rate) {
        std::array<double, 2 * kRateHalfWidth + 1> limits{};
        for (std::size_t span = 0; span < limits.size(); ++span)
            limits[span] = rate * (static_cast<double>(span) * kSampleMs / 1000);
        return limits;
    }

    std::optional<DropReason> dropReason(std::size_t j, int spread, const Conditions& c) const {
        const LogCorrectionFilters& filters = settings.filters;
        if (filters.runStart && j * kSampleMs < kRunStartSeconds * 1000)
            return DropReason::RunStart;
        if (filters.idleAndFuelCut &&
            ((c.rpm >= context.idleRpm && c.percent <= context.idleTps) || atLeanLimit(c.o2, context.sensorType)))
            return DropReason::IdleOrFuelCut;
        if (filters.fullThrottle && c.percent > kFullThrottlePercentLimit)
            return DropReason::FullThrottle;
        if (filters.transients && (spread > context.maxWindowSpan || fastThrottle(j)))
            return DropReason::Transient;
        if (filters.o2Range && !plausible(c.o2, context.sensorType))
            return DropReason::O2Range;
        if (c.cell.target <= 0)
            return DropReason::NoTarget;
        if (filters.coolant && c.at.ect < settings.coolantMin)
            return DropReason::Coolant;
        if (filters.learnedPoints && context.learned[c.at.maf] != 0)
            return DropReason::Learned;
        return std::nullopt;
    }

    void use(const Conditions& c) {
        const double error = mixtureError(c.o2, c.cell.target, context.sensorType);
        const int signal = context.outputInverted ? 255 - c.at.converter : c.at.converter;
        const double change = signalChange(signal, c.o2, c.cell.target, context.sensorType);

        const bool table2 = c.at.maf >= Tab2FirstMaf && c.at.tps > context.tpsThreshold;
        PointStatistics& point = result.tables[table2 ? kTableTwo : kTableOne][c.at.maf];
        ++point.count;
        point.errorSum += error;
        point.errorSquares += error * error;
        point.changeSum += context.outputInverted ? -change : change;
        point.outputSum += c.at.converter;

        CellStatistics& gridCell =
            result.cells[static_cast<std::size_t>(c.cell.row)][static_cast<std::size_t>(c.cell.column - 1)];
        ++gridCell.count;
        gridCell.errorSum += error;
        ++result.used;
    }

    const RecordedRun& run;
    const LogCorrectionContext& context;
    const LogCorrectionSettings& settings;
    EngineSpeeds& speeds;
    LogCorrectionAnalysis& result;
    std::size_t delaySamples;
    std::array<double, 2 * kRateHalfWidth + 1> throttleLimits;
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
    EngineSpeeds speeds;
    for (const RecordedRun& run : runs)
        RunAnalysis(run, context, settings, speeds, result).gather();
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
