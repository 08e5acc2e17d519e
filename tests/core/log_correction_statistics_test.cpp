// What the correction from recorded drives gathers from the samples it uses (per MAF point of the
// table in effect and per target grid cell) and what it proposes from that.

#include "live_processing.h"
#include "log_correction.h"
#include "recorded_run_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace fixtures;

namespace {

LogCorrectionSettings unfiltered() {
    LogCorrectionSettings settings;
    settings.filters = allFilters(false);
    return settings;
}

// Which table a sample counts for: table 2 above the throttle threshold (raw, strictly above) from
// MAF 8 on; table 1 below MAF 8 whatever the throttle.
struct TableCase {
    std::uint8_t maf;
    std::uint8_t tps;
    int threshold;
    int table;
};

class SampleTable : public testing::TestWithParam<TableCase> {};

TEST_P(SampleTable, ByTheThrottleThresholdFromMaf8On) {
    const TableCase& c = GetParam();
    const TargetGridModel grid = uniformGrid(147);
    LogCorrectionContext context = contextFor(grid);
    context.tpsThreshold = c.threshold;
    RecordedSample sample = cruise();
    sample.maf = c.maf;
    sample.tps = c.tps;

    const LogCorrectionAnalysis analysis =
        analyseRuns(std::vector<RecordedRun>{steadyRun(100, sample)}, context, unfiltered());
    const int other = c.table == kTableOne ? kTableTwo : kTableOne;
    EXPECT_EQ(analysis.tables[static_cast<std::size_t>(c.table)][c.maf].count, 80);
    EXPECT_EQ(analysis.tables[static_cast<std::size_t>(other)][c.maf].count, 0);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleTable,
                         testing::Values(TableCase{100, 51, 50, kTableTwo}, TableCase{100, 50, 50, kTableOne},
                                         TableCase{8, 51, 50, kTableTwo}, TableCase{7, 90, 50, kTableOne},
                                         TableCase{0, 255, 0, kTableOne}, TableCase{100, 1, 0, kTableTwo},
                                         TableCase{100, 0, 0, kTableOne}, TableCase{255, 255, 254, kTableTwo},
                                         TableCase{255, 255, 255, kTableOne}));

// The change of the output that would have met the target: more output for a lean reading, in
// proportion to the output the ECU read; an inverted output reads 255 - output and moves the other
// way.
struct ChangeCase {
    const char* name;
    int sensorType;
    std::uint8_t o2;
    int target;
    bool inverted;
    double change; // mean change
    int proposal;  // at strength 100 %, steps up to 20
};

class OutputChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(OutputChange, FollowsTheReadingAndFlipsWithAnInvertedOutput) {
    const ChangeCase& c = GetParam();
    const TargetGridModel grid = uniformGrid(c.target);
    LogCorrectionContext context = contextFor(grid, c.sensorType);
    context.outputInverted = c.inverted;
    LogCorrectionSettings settings = unfiltered();
    settings.strengthPercent = 100;
    settings.maxStep = 20;
    RecordedSample sample = cruise();
    sample.o2 = c.o2;

    const LogCorrectionAnalysis analysis =
        analyseRuns(std::vector<RecordedRun>{steadyRun(100, sample)}, context, settings);
    const PointStatistics& point = analysis.tables[kTableOne][100];
    ASSERT_EQ(point.count, 80);
    EXPECT_NEAR(point.meanChange(), c.change, 1e-9);
    EXPECT_EQ(point.outputInEffect(), 100) << "the output as recorded, inverted or not";
    EXPECT_EQ(proposeTable(analysis.tables[kTableOne], settings)[100], c.proposal);
}

INSTANTIATE_TEST_SUITE_P(Readings, OutputChange,
                         testing::Values(
                             // AFR: output × (reading / target - 1); lean 15.7 for 14.7.
                             ChangeCase{"AfrLean", 1, 157, 147, false, 100 * 10 / 147.0, 107},
                             ChangeCase{"AfrLeanInverted", 1, 157, 147, true, -155 * 10 / 147.0, 89},
                             ChangeCase{"AfrRich", 3, 137, 147, false, -100 * 10 / 147.0, 93},
                             ChangeCase{"AfrRichInverted", 3, 137, 147, true, 155 * 10 / 147.0, 111},
                             // Voltage types: output × (target - reading) / 512; a low reading is lean.
                             ChangeCase{"VoltsHigh", 2, 40, 30, false, -100 * 10 / 512.0, 98},
                             ChangeCase{"VoltsHighInverted", 2, 40, 30, true, 155 * 10 / 512.0, 103},
                             ChangeCase{"NarrowBandLow", 0, 10, 30, false, 100 * 20 / 512.0, 104},
                             ChangeCase{"NarrowBandLowInverted", 0, 10, 30, true, -155 * 20 / 512.0, 94},
                             ChangeCase{"OnTarget", 1, 147, 147, true, 0, 100}),
                         [](const testing::TestParamInfo<ChangeCase>& info) {
                             return std::string(info.param.name);
                         });

// Mean error, spread and the output in effect of one point over readings 14.7, 15.0 and 15.6 against
// 14.7 with outputs 100, 101 and 105.
TEST(PointStatistics, MeanErrorSpreadAndOutputInEffect) {
    const TargetGridModel grid = uniformGrid(147);
    RecordedRun run;
    constexpr std::uint8_t readings[] = {147, 150, 156};
    constexpr std::uint8_t outputs[] = {100, 101, 105};
    for (int k = 0; k < 30; ++k) {
        RecordedSample sample = cruise();
        sample.converter = outputs[k % 3];
        run.push_back(sample);
    }
    for (std::size_t j = 0; j < run.size(); ++j)
        run[j].o2 = j < kDefaultDelaySamples ? 147 : readings[(j - kDefaultDelaySamples) % 3];

    const LogCorrectionAnalysis analysis =
        analyseRuns(std::vector<RecordedRun>{run}, contextFor(grid), unfiltered());
    const PointStatistics& point = analysis.tables[kTableOne][100];
    ASSERT_EQ(point.count, 10);
    // 10 samples of which 4, 3 and 3 at the three readings.
    const double mean = (4 * 0.0 + 3 * 0.3 + 3 * 0.9) / 10;
    const double squares = (4 * 0.0 + 3 * 0.09 + 3 * 0.81) / 10;
    EXPECT_NEAR(point.meanError(), mean, 1e-12);
    EXPECT_NEAR(point.spread(), std::sqrt(squares - mean * mean), 1e-12);
    EXPECT_EQ(point.outputInEffect(), 102); // 1018 / 10 rounded
    EXPECT_NEAR(point.meanChange(), (3 * 101 * 3 / 147.0 + 3 * 105 * 9 / 147.0) / 10, 1e-12);
}

TEST(PointStatistics, EmptyPointHasNoErrorSpreadOrOutput) {
    const PointStatistics point;
    EXPECT_EQ(point.meanError(), 0);
    EXPECT_EQ(point.spread(), 0);
    EXPECT_EQ(point.meanChange(), 0);
    EXPECT_EQ(point.outputInEffect(), 0);
}

// A steady reading has no spread, also where the rounding of the sums would make the variance a
// hair below zero (11.0 AFR three times).
TEST(PointStatistics, SteadyReadingHasNoSpread) {
    const TargetGridModel grid = uniformGrid(147);
    RecordedSample sample = cruise();
    sample.o2 = 110;
    const LogCorrectionAnalysis analysis =
        analyseRuns(std::vector<RecordedRun>{steadyRun(kDefaultDelaySamples + 3, sample)}, contextFor(grid),
                    unfiltered());
    const PointStatistics& point = analysis.tables[kTableOne][100];
    ASSERT_EQ(point.count, 3);
    EXPECT_NEAR(point.meanError(), -3.7, 1e-12);
    EXPECT_EQ(point.spread(), 0.0);
}

// Each used sample counts in the target grid cell the lookup picks for its throttle and speed, with
// that cell's target. Calibration 20..220: percent = (raw - 20) / 2.
struct CellCase {
    std::uint8_t tps;
    std::uint16_t period;
    int column;
    int row;
};

TEST(CellStatistics, EachSampleCountsInTheCellInUseWithItsTarget) {
    TargetGridModel grid = headedGrid(20, 220);
    for (int row = 0; row < TargetLookup::kRows; ++row)
        for (int column = 1; column <= TargetLookup::kColumns; ++column)
            grid.setCell(column, row, std::to_string(120 + 3 * row + column));
    const TargetLookup lookup(grid);
    const CellCase cases[] = {
        {210, 1667, 1, 1}, // 95 %, 900 rpm
        {120, 500, 5, 5},  // 50 %, 3000 rpm
        {30, 272, 10, 9},  // 5 %, 5515 rpm
        {10, 750, 3, 9},   // -5 %, 2000 rpm
        {255, 1500, 1, 0}, // 118 %, 1000 rpm
        {100, 1000, 2, 6}, // 40 %, 1500 rpm
    };
    constexpr int kSegment = 50;
    constexpr std::uint8_t kReading = 150;
    RecordedRun run;
    for (const CellCase& c : cases) {
        for (int k = 0; k < kSegment; ++k) {
            RecordedSample sample = cruise();
            sample.tps = c.tps;
            sample.period = c.period;
            sample.o2 = kReading;
            run.push_back(sample);
        }
    }
    run.insert(run.end(), kDefaultDelaySamples, run.back()); // so that the last segment is read whole

    const LogCorrectionAnalysis analysis =
        analyseRuns(std::vector<RecordedRun>{run}, contextFor(grid), unfiltered());
    int counted = 0;
    for (const CellCase& c : cases) {
        const TargetLookup::Cell chosen = lookup.choose(c.tps, RpmFromPeriod(c.period));
        EXPECT_EQ(chosen.column, c.column) << int(c.tps);
        EXPECT_EQ(chosen.row, c.row) << int(c.tps);
        const CellStatistics& cell =
            analysis.cells[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.column - 1)];
        EXPECT_EQ(cell.count, kSegment) << c.column << "," << c.row;
        const int target = 120 + 3 * c.row + c.column;
        EXPECT_NEAR(cell.meanError(), (kReading - target) / 10.0, 1e-12) << c.column << "," << c.row;
        counted += cell.count;
    }
    EXPECT_EQ(analysis.used, static_cast<long long>(std::size(cases)) * kSegment);
    EXPECT_EQ(counted, analysis.used);
}

// The proposal: nothing below the fewest samples; the output in effect moved by the mean change
// times the strength, at most the largest step either way, and held within 0..255.
struct ProposalCase {
    const char* name;
    int count;
    double meanChange;
    int output;
    int strengthPercent;
    int maxStep;
    int minSamples;
    std::optional<int> proposal;
};

class Proposal : public testing::TestWithParam<ProposalCase> {};

TEST_P(Proposal, MovesTheOutputInEffectByABoundedShareOfTheMeanChange) {
    const ProposalCase& c = GetParam();
    TableStatistics statistics{};
    PointStatistics& point = statistics[60];
    point.count = c.count;
    point.changeSum = c.meanChange * c.count;
    point.outputSum = static_cast<long long>(c.output) * c.count;
    LogCorrectionSettings settings;
    settings.strengthPercent = c.strengthPercent;
    settings.maxStep = c.maxStep;
    settings.minSamples = c.minSamples;

    const TableProposal proposal = proposeTable(statistics, settings);
    EXPECT_EQ(proposal[60], c.proposal);
    for (std::size_t maf = 0; maf < proposal.size(); ++maf) {
        if (maf != 60) {
            EXPECT_FALSE(proposal[maf]) << maf;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, Proposal,
    testing::Values(ProposalCase{"FewerThanMinSamples", 29, 4, 100, 50, 8, 30, std::nullopt},
                    ProposalCase{"AtMinSamples", 30, 4, 100, 50, 8, 30, 102},
                    ProposalCase{"NoSamplesWithoutMinimum", 0, 0, 0, 50, 8, 0, std::nullopt},
                    ProposalCase{"FullStrength", 40, 4, 100, 100, 8, 30, 104},
                    ProposalCase{"QuarterStrength", 40, -8, 100, 25, 8, 30, 98},
                    ProposalCase{"NoStrength", 40, 6, 100, 0, 8, 30, 100},
                    ProposalCase{"StepClampedUp", 40, 20, 100, 100, 8, 30, 108},
                    ProposalCase{"StepClampedDown", 40, -20, 100, 100, 8, 30, 92},
                    ProposalCase{"StepAtLimit", 40, -8, 100, 100, 8, 30, 92},
                    ProposalCase{"HalfRoundsToEven", 40, 5, 100, 50, 8, 30, 102},
                    ProposalCase{"NegativeStepLimitMovesNothing", 40, 20, 100, 100, -3, 30, 100},
                    ProposalCase{"HeldAtTop", 40, 8, 252, 100, 8, 30, 255},
                    ProposalCase{"HeldAtBottom", 40, -8, 3, 100, 8, 30, 0}),
    [](const testing::TestParamInfo<ProposalCase>& info) { return std::string(info.param.name); });

// The mixture error in the sensor's units: AFR for the AFR types, volts (5 V over 256 counts) for
// the others.
struct ErrorCase {
    int o2;
    int target;
    int sensorType;
    double error;
};

class MixtureError : public testing::TestWithParam<ErrorCase> {};

TEST_P(MixtureError, InTheSensorsUnits) {
    const ErrorCase& c = GetParam();
    EXPECT_NEAR(mixtureError(c.o2, c.target, c.sensorType), c.error, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(SensorTypes, MixtureError,
                         testing::Values(ErrorCase{157, 147, 1, 1.0}, ErrorCase{140, 147, 3, -0.7},
                                         ErrorCase{40, 30, 0, 10 * 5 / 256.0},
                                         ErrorCase{0, 51, 0, -51 * 5 / 256.0}, ErrorCase{128, 0, 2, 2.5},
                                         ErrorCase{30, 30, 2, 0.0}));

} // namespace
