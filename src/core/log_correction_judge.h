#pragma once
// The one decision the correction from recorded drives takes per sample: which filter leaves it out,
// or the conditions it is used under. The statistics of the analysis (log_correction.h) and the X–Y
// view of the mixture error (mixture_xy.h) both read the drives through it, so that they never
// disagree about a sample. A template, so that each reader's handling of a sample is inlined into the
// pass over millions of them.

#include "log_correction_settings.h"
#include "oxygen_sensor.h"
#include "recorded_run.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

// A sample the correction uses: the conditions one sensor delay before its O2 reading.
struct UsedSample {
    const RecordedSample& at;
    int o2; // one delay later
    int rpm;
    int percent; // throttle, clamped
    TargetLookup::Cell cell;
};

// What reads the drives through the judge: told of every sample read, once, as used or as dropped for
// the first reason that applies.
template <typename Visitor>
concept SampleVisitor = requires(Visitor& visitor, const UsedSample& sample, DropReason reason) {
    visitor.used(sample);
    visitor.dropped(reason);
};

namespace log_correction_judge {

inline constexpr int kSampleMs = 10;
// The spread of MAF is taken over the 21 samples around a sample, as wide as the live correction window.
inline constexpr int kSpreadHalfWidth = 10;
// Throttle speed is measured over half a second around a sample.
inline constexpr int kRateHalfWidth = 25;

// MAF max - min over the 21 samples around each sample, fewer at the run's ends.
std::vector<std::uint8_t> mafSpreads(const RecordedRun& run);

template <SampleVisitor Visitor> class RunJudge {
public:
    RunJudge(const RecordedRun& run, const LogCorrectionContext& context,
             const LogCorrectionSettings& settings, EngineSpeeds& speeds, Visitor& visitor)
        : run(run), context(context), settings(settings), speeds(speeds), visitor(visitor),
          delaySamples(static_cast<std::size_t>(std::max(0, settings.delayMs) / kSampleMs)),
          afr(isAfrSensor(context.sensorType)), throttleLimits(throttleLimitsFor(settings.throttleRate)) {}

    void judge() {
        if (run.size() <= delaySamples)
            return;
        const std::vector<std::uint8_t> spreads =
            settings.filters.transients ? mafSpreads(run) : std::vector<std::uint8_t>(run.size());
        for (std::size_t j = 0; j + delaySamples < run.size(); ++j) {
            const RecordedSample& at = run[j];
            const int rpm = speeds.rpm(at.period);
            const UsedSample sample{at, run[j + delaySamples].o2, rpm, percent(j),
                                    context.targets.choose(at.tps, rpm)};
            if (const std::optional<DropReason> reason = dropReason(j, spreads[j], sample))
                visitor.dropped(*reason);
            else
                visitor.used(sample);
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

    // Plausible readings, raw. AFR types: 10.0 to 20.0 AFR. The 0-1V sensor cannot pass 1 V; the 0-5V
    // signal is implausible at its rails.
    bool plausible(int o2) const {
        if (afr)
            return o2 >= 100 && o2 <= 200;
        if (context.sensorType == 0)
            return o2 <= 51;
        return o2 > 0 && o2 < 255;
    }

    // What a sensor reads when there is no fuel: the wide-band types their lean end, the 0-5V signal
    // almost nothing. A narrow-band sensor reads as low for any lean mixture, so its reading tells no
    // fuel cut.
    bool atLeanLimit(int o2) const {
        if (afr)
            return o2 >= 200;
        return context.sensorType == 2 && o2 <= 5;
    }

    std::optional<DropReason> dropReason(std::size_t j, int spread, const UsedSample& s) const {
        const LogCorrectionFilters& filters = settings.filters;
        if (filters.runStart && j * kSampleMs < kRunStartSeconds * 1000)
            return DropReason::RunStart;
        if (filters.idleAndFuelCut &&
            ((s.rpm >= context.idleRpm && s.percent <= context.idleTps) || atLeanLimit(s.o2)))
            return DropReason::IdleOrFuelCut;
        if (filters.fullThrottle && s.percent > kFullThrottlePercentLimit)
            return DropReason::FullThrottle;
        if (filters.transients && (spread > context.maxWindowSpan || fastThrottle(j)))
            return DropReason::Transient;
        if (filters.o2Range && !plausible(s.o2))
            return DropReason::O2Range;
        if (s.cell.target <= 0)
            return DropReason::NoTarget;
        if (filters.coolant && s.at.ect < settings.coolantMin)
            return DropReason::Coolant;
        if (filters.learnedPoints && context.learned[s.at.maf] != 0)
            return DropReason::Learned;
        return std::nullopt;
    }

    const RecordedRun& run;
    const LogCorrectionContext& context;
    const LogCorrectionSettings& settings;
    EngineSpeeds& speeds;
    Visitor& visitor;
    std::size_t delaySamples;
    bool afr;
    std::array<double, 2 * kRateHalfWidth + 1> throttleLimits;
};

} // namespace log_correction_judge

// Tells the visitor of every sample of the runs that has an O2 sample one sensor delay later, in order.
template <SampleVisitor Visitor>
void judgeRuns(std::span<const RecordedRun> runs, const LogCorrectionContext& context,
               const LogCorrectionSettings& settings, Visitor& visitor) {
    EngineSpeeds speeds;
    for (const RecordedRun& run : runs)
        log_correction_judge::RunJudge<Visitor>(run, context, settings, speeds, visitor).judge();
}
