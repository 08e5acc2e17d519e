// Which samples of a recorded drive the correction reads and which it leaves out, and why: each filter
// drops its own samples only while it is on, the first reason that applies is the one counted, an O2
// sample is matched with the conditions one sensor delay before it.

#include "log_correction.h"
#include "recorded_run_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

using namespace fixtures;

namespace {

constexpr std::size_t kRunSamples = 300;
constexpr long long kRead = kRunSamples - kDefaultDelaySamples;

long long droppedFor(const LogCorrectionAnalysis& analysis, DropReason reason) {
    return analysis.dropped[static_cast<std::size_t>(reason)];
}

long long droppedInAll(const LogCorrectionAnalysis& analysis) {
    return std::accumulate(analysis.dropped.begin(), analysis.dropped.end(), 0LL);
}

LogCorrectionAnalysis analyse(const std::vector<RecordedRun>& runs, const LogCorrectionContext& context,
                              const LogCorrectionSettings& settings) {
    LogCorrectionAnalysis analysis = analyseRuns(runs, context, settings);
    EXPECT_EQ(analysis.read, analysis.used + droppedInAll(analysis))
        << "every sample read is used or dropped once";
    return analysis;
}

// A drive held at one operating point from start to end, read with every filter on but the run
// start's: all its samples go one way.
struct FilterCase {
    const char* name;
    RecordedSample sample;
    int sensorType;
    // The filter that drops the drive; none for the drop that no switch turns off.
    bool LogCorrectionFilters::*filter;
    std::optional<DropReason> whenOn;  // none: used
    std::optional<DropReason> whenOff; // with that filter off
    int target = 147;
    int coolantMin = 0;
    bool learned = false;
};

RecordedSample with(RecordedSample sample, auto change) {
    change(sample);
    return sample;
}

const RecordedSample kCruise = cruise();
const auto kForcedIdle = [](RecordedSample& s) {
    s.period = kPeriod1200Rpm;
    s.tps = 2;
};

const FilterCase kFilterCases[] = {
    {"Cruise", kCruise, 1, nullptr, std::nullopt, std::nullopt},
    // Forced idle: at or above the idle speed with the throttle at or below the idle opening.
    {"ForcedIdleAtBothLimits", with(kCruise, kForcedIdle), 1, &LogCorrectionFilters::idleAndFuelCut,
     DropReason::IdleOrFuelCut, std::nullopt},
    {"BelowIdleSpeed",
     with(kCruise,
          [](RecordedSample& s) {
              s.period = kPeriod1199Rpm;
              s.tps = 2;
          }),
     1, &LogCorrectionFilters::idleAndFuelCut, std::nullopt, std::nullopt},
    {"ThrottleAboveIdle",
     with(kCruise,
          [](RecordedSample& s) {
              s.period = kPeriod1200Rpm;
              s.tps = 3;
          }),
     1, &LogCorrectionFilters::idleAndFuelCut, std::nullopt, std::nullopt},
    // A fuel cut the throttle does not show: a wide-band reading at its lean end, 0-5V near nothing.
    {"InnovateAtLeanLimit", with(kCruise, [](RecordedSample& s) { s.o2 = 200; }), 1,
     &LogCorrectionFilters::idleAndFuelCut, DropReason::IdleOrFuelCut, std::nullopt},
    {"AemAtLeanLimit", with(kCruise, [](RecordedSample& s) { s.o2 = 200; }), 3,
     &LogCorrectionFilters::idleAndFuelCut, DropReason::IdleOrFuelCut, std::nullopt},
    {"InnovateJustRicher", with(kCruise, [](RecordedSample& s) { s.o2 = 199; }), 1,
     &LogCorrectionFilters::idleAndFuelCut, std::nullopt, std::nullopt},
    {"ZeroToFiveVoltsAtLeanLimit", with(kCruise, [](RecordedSample& s) { s.o2 = 5; }), 2,
     &LogCorrectionFilters::idleAndFuelCut, DropReason::IdleOrFuelCut, std::nullopt},
    {"ZeroToFiveVoltsAboveLeanLimit", with(kCruise, [](RecordedSample& s) { s.o2 = 6; }), 2,
     &LogCorrectionFilters::idleAndFuelCut, std::nullopt, std::nullopt},
    // A narrow-band sensor reads as low for any lean mixture: no fuel cut can be told from it.
    {"NarrowBandAtZero", with(kCruise, [](RecordedSample& s) { s.o2 = 0; }), 0,
     &LogCorrectionFilters::idleAndFuelCut, std::nullopt, std::nullopt},
    // Full throttle: above 95 %.
    {"AboveFullThrottleLimit", with(kCruise, [](RecordedSample& s) { s.tps = 96; }), 1,
     &LogCorrectionFilters::fullThrottle, DropReason::FullThrottle, std::nullopt},
    {"AtFullThrottleLimit", with(kCruise, [](RecordedSample& s) { s.tps = 95; }), 1,
     &LogCorrectionFilters::fullThrottle, std::nullopt, std::nullopt},
    // Plausible readings: 10.0 to 20.0 AFR, up to 1 V on the narrow band, off the rails of 0-5V.
    {"AfrBelowTen", with(kCruise, [](RecordedSample& s) { s.o2 = 99; }), 1, &LogCorrectionFilters::o2Range,
     DropReason::O2Range, std::nullopt},
    {"AfrAtTen", with(kCruise, [](RecordedSample& s) { s.o2 = 100; }), 3, &LogCorrectionFilters::o2Range,
     std::nullopt, std::nullopt},
    {"NarrowBandAboveOneVolt", with(kCruise, [](RecordedSample& s) { s.o2 = 52; }), 0,
     &LogCorrectionFilters::o2Range, DropReason::O2Range, std::nullopt},
    {"NarrowBandAtOneVolt", with(kCruise, [](RecordedSample& s) { s.o2 = 51; }), 0,
     &LogCorrectionFilters::o2Range, std::nullopt, std::nullopt},
    {"ZeroToFiveVoltsAtUpperRail", with(kCruise, [](RecordedSample& s) { s.o2 = 255; }), 2,
     &LogCorrectionFilters::o2Range, DropReason::O2Range, std::nullopt},
    // No target in the cell: dropped whatever the switches say.
    {"NoTarget", kCruise, 1, nullptr, DropReason::NoTarget, DropReason::NoTarget, 0},
    // A cold engine, only when asked.
    {"BelowCoolantMinimum", with(kCruise, [](RecordedSample& s) { s.ect = 59; }), 1,
     &LogCorrectionFilters::coolant, DropReason::Coolant, std::nullopt, 147, 60},
    {"AtCoolantMinimum", with(kCruise, [](RecordedSample& s) { s.ect = 60; }), 1,
     &LogCorrectionFilters::coolant, std::nullopt, std::nullopt, 147, 60},
    {"LearnedPoint", kCruise, 1, &LogCorrectionFilters::learnedPoints, DropReason::Learned, std::nullopt, 147,
     0, true},
    // Several reasons at once: the first in the order counts, the next once that filter is off.
    {"FuelCutBeforeImplausible", with(kCruise, [](RecordedSample& s) { s.o2 = 201; }), 1,
     &LogCorrectionFilters::idleAndFuelCut, DropReason::IdleOrFuelCut, DropReason::O2Range},
    {"FullThrottleBeforeImplausible",
     with(kCruise,
          [](RecordedSample& s) {
              s.tps = 96;
              s.o2 = 99;
          }),
     1, &LogCorrectionFilters::fullThrottle, DropReason::FullThrottle, DropReason::O2Range},
    {"ImplausibleBeforeNoTarget", with(kCruise, [](RecordedSample& s) { s.o2 = 99; }), 1,
     &LogCorrectionFilters::o2Range, DropReason::O2Range, DropReason::NoTarget, 0},
    {"ForcedIdleBeforeCold",
     with(kCruise,
          [](RecordedSample& s) {
              kForcedIdle(s);
              s.ect = 10;
          }),
     1, &LogCorrectionFilters::idleAndFuelCut, DropReason::IdleOrFuelCut, DropReason::Coolant, 147, 60},
    {"NoTargetBeforeCold", with(kCruise, [](RecordedSample& s) { s.ect = 10; }), 1,
     &LogCorrectionFilters::coolant, DropReason::NoTarget, DropReason::NoTarget, 0, 60},
    {"ColdBeforeLearned", with(kCruise, [](RecordedSample& s) { s.ect = 10; }), 1,
     &LogCorrectionFilters::coolant, DropReason::Coolant, DropReason::Learned, 147, 60, true},
};

class Filters : public testing::TestWithParam<FilterCase> {};

void expectAllGoOneWay(const LogCorrectionAnalysis& analysis, std::optional<DropReason> reason) {
    EXPECT_EQ(analysis.read, kRead);
    EXPECT_EQ(analysis.used, reason ? 0 : kRead);
    for (int r = 0; r < kDropReasonCount; ++r) {
        const auto each = static_cast<DropReason>(r);
        EXPECT_EQ(droppedFor(analysis, each), reason == each ? kRead : 0) << "drop reason " << r;
    }
}

TEST_P(Filters, DropTheirOwnSamplesUnderTheirOwnReasonOnlyWhenOn) {
    const FilterCase& c = GetParam();
    const TargetGridModel grid = uniformGrid(c.target);
    LogCorrectionContext context = contextFor(grid, c.sensorType);
    if (c.learned)
        context.learned[c.sample.maf] = 120;
    LogCorrectionSettings settings = settingsWithoutRunStart();
    settings.coolantMin = c.coolantMin;
    const std::vector<RecordedRun> runs{steadyRun(kRunSamples, c.sample)};

    {
        SCOPED_TRACE("filter on");
        expectAllGoOneWay(analyse(runs, context, settings), c.whenOn);
    }
    if (c.filter) {
        SCOPED_TRACE("filter off");
        settings.filters.*c.filter = false;
        expectAllGoOneWay(analyse(runs, context, settings), c.whenOff);
    }
}

INSTANTIATE_TEST_SUITE_P(OneOperatingPoint, Filters, testing::ValuesIn(kFilterCases),
                         [](const testing::TestParamInfo<FilterCase>& info) {
                             return std::string(info.param.name);
                         });

// The run start: the first ten seconds of every run, before any other reason.
TEST(RunStartFilter, DropsTheFirstTenSecondsOfEachRun) {
    const TargetGridModel grid = uniformGrid(147);
    const LogCorrectionContext context = contextFor(grid);
    LogCorrectionSettings settings;
    settings.filters = allFilters(true);
    const std::vector<RecordedRun> runs{steadyRun(1500), steadyRun(600)};

    const LogCorrectionAnalysis on = analyse(runs, context, settings);
    EXPECT_EQ(on.read, 1480 + 580);
    EXPECT_EQ(droppedFor(on, DropReason::RunStart), 1000 + 580);
    EXPECT_EQ(on.used, 480);

    settings.filters.runStart = false;
    const LogCorrectionAnalysis off = analyse(runs, context, settings);
    EXPECT_EQ(droppedFor(off, DropReason::RunStart), 0);
    EXPECT_EQ(off.used, 1480 + 580);
}

TEST(RunStartFilter, ComesBeforeForcedIdle) {
    const TargetGridModel grid = uniformGrid(147);
    LogCorrectionSettings settings;
    settings.filters = allFilters(true);
    RecordedSample idle = cruise();
    idle.period = kPeriod1200Rpm;
    idle.tps = 0;
    const std::vector<RecordedRun> runs{steadyRun(1500, idle)};

    const LogCorrectionAnalysis analysis = analyse(runs, contextFor(grid), settings);
    EXPECT_EQ(droppedFor(analysis, DropReason::RunStart), 1000);
    EXPECT_EQ(droppedFor(analysis, DropReason::IdleOrFuelCut), 480);
}

// Transients: a MAF spread over the 21 samples around a sample wider than the window span allows, or
// the throttle moving faster than the set rate over the half second around a sample.
struct TransientCase {
    const char* name;
    std::size_t firstChanged; // from here to the end of the run
    int mafStep;
    int tpsStep;
    int maxWindowSpan;
    int throttleRate; // % a second
    std::size_t firstDropped;
    long long dropped;
    int delayMs = 200;
};

const TransientCase kTransientCases[] = {
    // A step at sample 150 lies in the MAF windows of samples 140..159.
    {"MafStepWiderThanSpan", 150, 11, 0, 10, 10, 140, 20},
    {"MafStepAsWideAsSpan", 150, 10, 0, 10, 10, 0, 0},
    {"MafStepWithinWiderSpan", 150, 15, 0, 15, 10, 0, 0},
    {"MafStepDown", 150, -40, 0, 10, 10, 140, 20},
    // A throttle step at sample 150 lies between the ends of the half second around samples 125..174:
    // 10 % in half a second is faster than 10 % a second, not faster than 20 % a second.
    {"ThrottleStepFasterThanRate", 150, 0, 10, 10, 10, 125, 50},
    {"ThrottleStepAtRate", 150, 0, 10, 10, 20, 0, 0},
    {"ThrottleClosing", 150, 0, -10, 10, 10, 125, 50},
    // Near the ends the windows are cut short: a step at sample 5 lies in those of samples 0..14, one
    // at sample 295 in those of 285..299 (read with no delay, so that the last samples are read).
    {"MafStepNearStart", 5, 11, 0, 10, 10, 0, 15},
    {"MafStepNearEnd", 295, 11, 0, 10, 10, 285, 15, 0},
    {"ThrottleStepNearStart", 5, 0, 10, 10, 10, 0, 30},
    {"ThrottleStepNearEnd", 295, 0, 10, 10, 10, 270, 30, 0},
};

class Transients : public testing::TestWithParam<TransientCase> {};

TEST_P(Transients, DropTheSamplesAroundAFastChangeOnlyWhenOn) {
    const TransientCase& c = GetParam();
    const TargetGridModel grid = uniformGrid(147);
    LogCorrectionContext context = contextFor(grid);
    context.maxWindowSpan = c.maxWindowSpan;
    LogCorrectionSettings settings = settingsWithoutRunStart();
    settings.throttleRate = c.throttleRate;
    settings.delayMs = c.delayMs;
    const long long read = kRunSamples - c.delayMs / kSampleMs;
    RecordedRun run = steadyRun(kRunSamples);
    for (std::size_t j = c.firstChanged; j < run.size(); ++j) {
        run[j].maf = static_cast<std::uint8_t>(run[j].maf + c.mafStep);
        run[j].tps = static_cast<std::uint8_t>(run[j].tps + c.tpsStep);
    }
    std::vector<RecordedRun> runs{run};

    const LogCorrectionAnalysis on = analyse(runs, context, settings);
    EXPECT_EQ(droppedFor(on, DropReason::Transient), c.dropped);
    EXPECT_EQ(on.used, read - c.dropped);
    if (c.dropped > 0) {
        // Which samples: a cold sample at each end of the expected stretch and just outside it. The
        // cold one inside keeps its transient drop; outside it is dropped as cold.
        settings.coolantMin = 60;
        const std::size_t last = c.firstDropped + static_cast<std::size_t>(c.dropped) - 1;
        for (const std::size_t j : {c.firstDropped - 1, c.firstDropped, last, last + 1}) {
            if (j >= static_cast<std::size_t>(read))
                continue; // before the first sample or past the last one read
            std::vector<RecordedRun> marked = runs;
            marked[0][j].ect = 10;
            const bool inside = j >= c.firstDropped && j <= last;
            const LogCorrectionAnalysis probe = analyse(marked, context, settings);
            EXPECT_EQ(droppedFor(probe, DropReason::Coolant), inside ? 0 : 1) << "sample " << j;
        }
        settings.coolantMin = 0;
    }

    settings.filters.transients = false;
    const LogCorrectionAnalysis off = analyse(runs, context, settings);
    EXPECT_EQ(droppedFor(off, DropReason::Transient), 0);
    EXPECT_EQ(off.used, read);
}

INSTANTIATE_TEST_SUITE_P(Steps, Transients, testing::ValuesIn(kTransientCases),
                         [](const testing::TestParamInfo<TransientCase>& info) {
                             return std::string(info.param.name);
                         });

// A noisy MAF of runs of every length: each sample whose 21 samples around it (fewer at the ends)
// spread wider than the window span is dropped, no other.
TEST(MafSpread, NoisyRunsAreJudgedByEveryWindow) {
    const TargetGridModel grid = uniformGrid(147);
    LogCorrectionContext context = contextFor(grid);
    LogCorrectionSettings settings;
    settings.filters = allFilters(false);
    settings.filters.transients = true;
    settings.throttleRate = 1000;
    settings.delayMs = 0;
    std::uint32_t seed = 12345;
    const auto random = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 16;
    };
    for (const std::size_t samples : {1u, 2u, 10u, 20u, 21u, 22u, 31u, 32u, 33u, 300u, 1000u}) {
        for (const int span : {0, 5, 10, 20}) {
            context.maxWindowSpan = span;
            RecordedRun run = steadyRun(samples);
            int maf = 120;
            for (RecordedSample& sample : run) {
                maf = std::clamp(maf + static_cast<int>(random() % 9) - 4, 0, 255);
                sample.maf = static_cast<std::uint8_t>(maf);
            }
            long long expected = 0;
            for (std::size_t j = 0; j < samples; ++j) {
                const auto first = run.begin() + static_cast<std::ptrdiff_t>(j >= 10 ? j - 10 : 0);
                const auto end = run.begin() + static_cast<std::ptrdiff_t>(std::min(samples, j + 11));
                const auto [low, high] =
                    std::minmax_element(first, end, [](const RecordedSample& a, const RecordedSample& b) {
                        return a.maf < b.maf;
                    });
                expected += high->maf - low->maf > span ? 1 : 0;
            }
            const LogCorrectionAnalysis analysis = analyse({run}, context, settings);
            EXPECT_EQ(droppedFor(analysis, DropReason::Transient), expected)
                << samples << " samples, span " << span;
        }
    }
}

// A throttle ramp is judged by its rate: 25 % a second is faster than 20 % a second, not than 30.
TEST(ThrottleRate, RampIsComparedWithTheRate) {
    const TargetGridModel grid = uniformGrid(147);
    const LogCorrectionContext context = contextFor(grid);
    LogCorrectionSettings settings = settingsWithoutRunStart();
    RecordedRun ramp = steadyRun(kRunSamples);
    for (std::size_t j = 0; j < ramp.size(); ++j)
        ramp[j].tps = static_cast<std::uint8_t>(20 + j / 4);
    const std::vector<RecordedRun> runs{ramp};

    settings.throttleRate = 20;
    EXPECT_EQ(droppedFor(analyse(runs, context, settings), DropReason::Transient), kRead);
    settings.throttleRate = 30;
    EXPECT_EQ(droppedFor(analyse(runs, context, settings), DropReason::Transient), 0);
}

// The O2 sample of each reading is the one a sensor delay after its conditions: with the MAF moving
// from 100 to 120 at sample 150 and the mixture going lean by 1 AFR as the sensor sees it
// `delaySamples` later, point 100 sees no error and point 120 all of it.
class SensorDelay : public testing::TestWithParam<std::size_t> {};

TEST_P(SensorDelay, MatchesEachO2SampleWithTheConditionsOneDelayBefore) {
    const std::size_t delaySamples = GetParam();
    const TargetGridModel grid = uniformGrid(147);
    const LogCorrectionContext context = contextFor(grid);
    LogCorrectionSettings settings = settingsWithoutRunStart();
    settings.filters.transients = false;
    settings.delayMs = static_cast<int>(delaySamples) * kSampleMs;
    RecordedRun run = steadyRun(kRunSamples);
    for (std::size_t j = 150; j < run.size(); ++j)
        run[j].maf = 120;
    for (std::size_t j = 150 + delaySamples; j < run.size(); ++j)
        run[j].o2 = 157;

    const LogCorrectionAnalysis analysis = analyse({run}, context, settings);
    const TableStatistics& table1 = analysis.tables[kTableOne];
    EXPECT_EQ(analysis.read, static_cast<long long>(kRunSamples - delaySamples));
    EXPECT_EQ(table1[100].count, 150);
    EXPECT_DOUBLE_EQ(table1[100].meanError(), 0.0);
    EXPECT_EQ(table1[120].count, static_cast<int>(150 - delaySamples));
    EXPECT_DOUBLE_EQ(table1[120].meanError(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Delays, SensorDelay, testing::Values(0, 1, 20, 35));

// The O2 sample that tells a fuel cut or an implausible reading is the delayed one too: from sample 180
// the sensor reads it, with the throttle still open, so with a delay of 30 samples the conditions from
// sample 150 on are dropped for it, and all before are used.
struct DelayedReadingCase {
    const char* name;
    std::uint8_t o2;
    DropReason reason;
};

class DelayedReading : public testing::TestWithParam<DelayedReadingCase> {};

TEST_P(DelayedReading, DropsTheConditionsOneDelayBeforeIt) {
    const DelayedReadingCase& c = GetParam();
    const TargetGridModel grid = uniformGrid(147);
    LogCorrectionSettings settings = settingsWithoutRunStart();
    settings.delayMs = 300;
    RecordedRun run = steadyRun(kRunSamples);
    for (std::size_t j = 180; j < run.size(); ++j)
        run[j].o2 = c.o2;

    const LogCorrectionAnalysis analysis = analyse({run}, contextFor(grid), settings);
    EXPECT_EQ(analysis.used, 150);
    EXPECT_EQ(droppedFor(analysis, c.reason), 120);
}

INSTANTIATE_TEST_SUITE_P(Readings, DelayedReading,
                         testing::Values(DelayedReadingCase{"FuelCut", 220, DropReason::IdleOrFuelCut},
                                         DelayedReadingCase{"Implausible", 99, DropReason::O2Range}),
                         [](const testing::TestParamInfo<DelayedReadingCase>& info) {
                             return std::string(info.param.name);
                         });

// The newest samples have no O2 sample one delay later and are not read at all.
struct TailCase {
    std::size_t samples;
    int delayMs;
    long long read;
};

class Tail : public testing::TestWithParam<TailCase> {};

TEST_P(Tail, SamplesWithoutAnO2SampleOneDelayLaterAreNotRead) {
    const TailCase& c = GetParam();
    const TargetGridModel grid = uniformGrid(147);
    LogCorrectionSettings settings = settingsWithoutRunStart();
    settings.delayMs = c.delayMs;
    const LogCorrectionAnalysis analysis = analyse({steadyRun(c.samples)}, contextFor(grid), settings);
    EXPECT_EQ(analysis.read, c.read);
    EXPECT_EQ(analysis.used, c.read);
    EXPECT_EQ(analysis.tables[kTableOne][100].count, c.read);
}

INSTANTIATE_TEST_SUITE_P(RunLengths, Tail,
                         testing::Values(TailCase{300, 200, 280}, TailCase{300, 0, 300}, TailCase{21, 200, 1},
                                         TailCase{20, 200, 0}, TailCase{5, 200, 0}, TailCase{0, 0, 0},
                                         TailCase{300, 2990, 1}, TailCase{300, 3000, 0}));

TEST(RunTails, EachRunLosesItsOwnTail) {
    const TargetGridModel grid = uniformGrid(147);
    const std::vector<RecordedRun> runs{steadyRun(100), steadyRun(10), steadyRun(50)};
    const LogCorrectionAnalysis analysis = analyse(runs, contextFor(grid), settingsWithoutRunStart());
    EXPECT_EQ(analysis.read, 80 + 0 + 30);
}

} // namespace
