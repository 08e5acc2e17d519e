// The sensor delay read from a drive's throttle steps into and out of forced idle: drives built with
// a known delay between each step and the O2 reading's move give that delay back.

#include "live_processing.h"
#include "recorded_run_fixtures.h"
#include "sensor_delay_estimate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace fixtures;

namespace {

// A stretch of the drive: cruising or with the throttle closed, at 3000 rpm unless told. With the
// throttle closed at or above the idle speed the fuel is cut. The reading starts to move `response`
// samples after the stretch begins and takes `ramp` samples to get there.
struct Stretch {
    bool throttleClosed;
    std::size_t samples;
    std::size_t response = 0;
    std::size_t ramp = 0;
    std::uint16_t period = kPeriod3000Rpm;
};

struct Levels {
    int cruise = 140;
    int idle = 220; // the wide-band sensor's lean end while the fuel is cut
};

int levelOf(const Stretch& stretch, Levels levels) {
    const bool fuelCut = stretch.throttleClosed && RpmFromPeriod(stretch.period) >= 1200;
    return fuelCut ? levels.idle : levels.cruise;
}

RecordedRun drive(const std::vector<Stretch>& stretches, Levels levels = {}) {
    RecordedRun run;
    for (const Stretch& stretch : stretches) {
        RecordedSample sample = cruise();
        sample.period = stretch.period;
        sample.tps = stretch.throttleClosed ? 0 : 30;
        run.insert(run.end(), stretch.samples, sample);
    }
    // The reading: the first stretch's level from the start, each later one's from its response on.
    int level = levelOf(stretches.front(), levels);
    std::vector<int> o2(run.size(), level);
    std::size_t start = 0;
    for (const Stretch& stretch : stretches) {
        const int from = level;
        level = levelOf(stretch, levels);
        for (std::size_t j = start + stretch.response; j < run.size(); ++j) {
            const std::size_t k = j - start - stretch.response;
            o2[j] = k >= stretch.ramp
                        ? level
                        : from + (level - from) * static_cast<int>(k) / static_cast<int>(stretch.ramp);
        }
        start += stretch.samples;
    }
    for (std::size_t j = 0; j < run.size(); ++j)
        run[j].o2 = static_cast<std::uint8_t>(o2[j]);
    return run;
}

struct DelayCase {
    const char* name;
    std::vector<Stretch> stretches;
    Levels levels;
    std::optional<int> delayMs; // none: no estimate
    int steps;
    int sensorType = 1;
};

class EstimateSensorDelay : public testing::TestWithParam<DelayCase> {};

TEST_P(EstimateSensorDelay, GivesTheMedianDelayOfTheStepsWhereTheReadingMovedClearly) {
    const DelayCase& c = GetParam();
    const TargetGridModel grid = uniformGrid(147);
    const std::vector<RecordedRun> runs{drive(c.stretches, c.levels)};

    const std::optional<DelayEstimate> estimate = estimateSensorDelay(runs, contextFor(grid, c.sensorType));
    ASSERT_EQ(estimate.has_value(), c.delayMs.has_value());
    if (estimate) {
        EXPECT_EQ(estimate->delayMs, *c.delayMs);
        EXPECT_EQ(estimate->steps, c.steps);
    }
    EXPECT_EQ(throttleSteps(runs, contextFor(grid, c.sensorType)).size(), static_cast<std::size_t>(c.steps));
}

INSTANTIATE_TEST_SUITE_P(
    Drives, EstimateSensorDelay,
    testing::Values(
        DelayCase{"InAndOut150Ms", {{false, 200}, {true, 200, 15}, {false, 200, 15}}, {}, 150, 2},
        DelayCase{"InAndOut300Ms", {{false, 200}, {true, 200, 30}, {false, 200, 30}}, {}, 300, 2},
        DelayCase{
            "MedianOfThree", {{false, 200}, {true, 200, 10}, {false, 200, 40}, {true, 200, 25}}, {}, 250, 3},
        // The reading moves over 20 samples from 10 after the step: half way 20 samples after it.
        DelayCase{"HalfWayOfARamp", {{false, 200}, {true, 200, 10, 20}, {false, 200, 10, 20}}, {}, 200, 2},
        // The narrow band falls to its lean end when the fuel is cut.
        DelayCase{"NarrowBand", {{false, 200}, {true, 200, 12}, {false, 200, 12}}, {30, 2}, 120, 2, 0},
        // Moves of 16 counts count; smaller ones are taken for noise.
        DelayCase{"SmallestMove", {{false, 200}, {true, 200, 15}, {false, 200, 15}}, {140, 156}, 150, 2},
        DelayCase{"SmallMoveIsNoStep",
                  {{false, 200}, {true, 200, 15}, {false, 200, 15}},
                  {140, 155},
                  std::nullopt,
                  0},
        DelayCase{"NoThrottleStep", {{false, 1000}}, {}, std::nullopt, 0},
        // A lift too short for the reading to settle on either side of it.
        DelayCase{"BriefLift", {{false, 200}, {true, 80, 15}, {false, 200, 15}}, {}, std::nullopt, 0},
        // The fuel comes back as the engine slows below the idle speed, not at a throttle step.
        DelayCase{"FuelCutEndedBySpeed",
                  {{false, 200}, {true, 200, 15}, {true, 200, 30, 0, kPeriod1199Rpm}},
                  {},
                  150,
                  1},
        // A second before the step and a second and a half after it are enough.
        DelayCase{"ShortestSteadyStretches", {{false, 100}, {true, 150, 15}}, {}, 150, 1}),
    [](const testing::TestParamInfo<DelayCase>& info) { return std::string(info.param.name); });

// Below the idle speed a closed throttle is the engine idling, not a fuel cut.
TEST(SensorDelayEstimate, ThrottleStepsBelowIdleSpeedDoNotCount) {
    const TargetGridModel grid = uniformGrid(147);
    // The drive of InAndOut150Ms, its reading moving as there, but the engine just below idle speed.
    std::vector<RecordedRun> runs{drive({{false, 200}, {true, 200, 15}, {false, 200, 15}})};
    for (RecordedSample& sample : runs[0])
        sample.period = kPeriod1199Rpm;
    EXPECT_FALSE(estimateSensorDelay(runs, contextFor(grid)));
}

TEST(ThrottleSteps, TellTheRunAndTheFirstSampleAfterEachStep) {
    const TargetGridModel grid = uniformGrid(147);
    const std::vector<RecordedRun> runs{drive({{false, 500}}),
                                        drive({{false, 300}, {true, 400, 20}, {false, 300, 30}})};
    const std::vector<ThrottleStep> steps = throttleSteps(runs, contextFor(grid));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].run, 1u);
    EXPECT_EQ(steps[0].sample, 300u);
    EXPECT_EQ(steps[0].responseMs, 200);
    EXPECT_EQ(steps[1].run, 1u);
    EXPECT_EQ(steps[1].sample, 700u);
    EXPECT_EQ(steps[1].responseMs, 300);
}

TEST(SensorDelayEstimate, NoRunsNoEstimate) {
    const TargetGridModel grid = uniformGrid(147);
    EXPECT_FALSE(estimateSensorDelay({}, contextFor(grid)));
    const std::vector<RecordedRun> empty(2);
    EXPECT_FALSE(estimateSensorDelay(empty, contextFor(grid)));
}

} // namespace
