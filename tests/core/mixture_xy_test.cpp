// The X–Y view of the mixture error against MAF: how a sample's error and throttle are binned, the
// point each (MAF, error) bin gives, the error axis per sensor kind, and that the view holds exactly
// the samples the correction from recorded drives uses, under every filter setting.

#include "log_correction.h"
#include "mixture_xy.h"
#include "recorded_run_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace fixtures;

namespace {

constexpr int kAfrSensor = 1;
constexpr int kNarrowBand = 0;
constexpr int kVoltsSignal = 2;
constexpr double kVoltsPerCount = 5.0 / 256;

// One sample added: where it lands, or none when beyond the error axis.
struct BinCase {
    const char* name;
    int sensorType;
    int difference; // reading minus target, raw counts
    std::optional<int> bin;
    double error = 0; // the bin's middle
};

void PrintTo(const BinCase& c, std::ostream* out) {
    *out << c.name;
}

class ErrorBins : public ::testing::TestWithParam<BinCase> {};

TEST_P(ErrorBins, ASampleLandsInTheBinOfItsErrorOrBeyondTheAxis) {
    const BinCase& c = GetParam();
    MixtureXY xy(c.sensorType);
    xy.add(100, c.difference, 45);
    EXPECT_EQ(xy.used(), 1);
    EXPECT_EQ(xy.read(), 1);
    if (!c.bin) {
        EXPECT_EQ(xy.beyond(), 1);
        EXPECT_TRUE(xy.points().empty());
        return;
    }
    EXPECT_EQ(xy.beyond(), 0);
    EXPECT_EQ(xy.samplesIn(100, *c.bin, 4), 1);
    const std::vector<MixtureXY::Point> points = xy.points();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].maf, 100);
    EXPECT_EQ(points[0].band, 4);
    EXPECT_EQ(points[0].samples, 1);
    EXPECT_DOUBLE_EQ(points[0].error, c.error);
}

// AFR readings are tenths, one count a bin, 30 bins either side; the voltage types bin three counts
// of 5/256 V, 17 bins either side.
const BinCase kBinCases[] = {
    {"AfrOnTarget", kAfrSensor, 0, 0, 0.0},
    {"AfrLean", kAfrSensor, 8, 8, 0.8},
    {"AfrRich", kAfrSensor, -7, -7, -0.7},
    {"AfrLeanEdge", kAfrSensor, 30, 30, 3.0},
    {"AfrRichEdge", kAfrSensor, -30, -30, -3.0},
    {"AfrBeyondLean", kAfrSensor, 31, std::nullopt},
    {"AfrBeyondRich", kAfrSensor, -31, std::nullopt},
    {"AemIsAfrToo", 3, 12, 12, 1.2},
    {"VoltsOneCountUp", kNarrowBand, 1, 0, 0.0},
    {"VoltsOneCountDown", kNarrowBand, -1, 0, 0.0},
    {"VoltsTwoCountsUp", kNarrowBand, 2, 1, 3 * kVoltsPerCount},
    {"VoltsTwoCountsDown", kNarrowBand, -2, -1, -3 * kVoltsPerCount},
    {"VoltsFourCountsDown", kVoltsSignal, -4, -1, -3 * kVoltsPerCount},
    {"VoltsFiveCountsDown", kVoltsSignal, -5, -2, -6 * kVoltsPerCount},
    {"VoltsHighEdge", kVoltsSignal, 52, 17, 51 * kVoltsPerCount},
    {"VoltsLowEdge", kVoltsSignal, -52, -17, -51 * kVoltsPerCount},
    {"VoltsBeyondHigh", kVoltsSignal, 53, std::nullopt},
    {"VoltsBeyondLow", kNarrowBand, -53, std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Differences, ErrorBins, ::testing::ValuesIn(kBinCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ThrottleBand, TenBandsOfTenPercentTheLastTakingFullThrottle) {
    const std::pair<int, int> cases[] = {{0, 0},  {9, 0},  {10, 1},  {24, 2}, {59, 5},
                                         {90, 9}, {95, 9}, {100, 9}, {-3, 0}, {130, 9}};
    for (const auto& [percent, band] : cases)
        EXPECT_EQ(throttleBand(percent), band) << percent << " %";
}

TEST(MixtureXYAxis, ReachesHalfABinPastTheOutermostMiddles) {
    EXPECT_DOUBLE_EQ(MixtureXY(kAfrSensor).errorLimit(), 3.05);
    EXPECT_EQ(MixtureXY(kAfrSensor).halfBins(), 30);
    EXPECT_DOUBLE_EQ(MixtureXY(kNarrowBand).errorLimit(), 52.5 * kVoltsPerCount);
    EXPECT_EQ(MixtureXY(kVoltsSignal).halfBins(), 17);
    EXPECT_TRUE(MixtureXY(3).afr());
    EXPECT_FALSE(MixtureXY(kVoltsSignal).afr());
}

TEST(MixtureXYPoints, OnePerBinInTheBandMostOfItsSamplesHadByMafThenError) {
    MixtureXY xy(kAfrSensor);
    // MAF 120, 0.5 AFR lean: two samples at 35 %, one at 72 %.
    xy.add(120, 5, 35);
    xy.add(120, 5, 72);
    xy.add(120, 5, 38);
    // MAF 120, on target: one each at 12 % and 85 %, a tie the lower band takes.
    xy.add(120, 0, 85);
    xy.add(120, 0, 12);
    // MAF 60, rich, beside a sample beyond the axis.
    xy.add(60, -12, 20);
    xy.add(60, -45, 20);
    xy.addDropped();

    EXPECT_EQ(xy.read(), 8);
    EXPECT_EQ(xy.used(), 7);
    EXPECT_EQ(xy.beyond(), 1);
    EXPECT_EQ(xy.samplesIn(120, 5, 3), 2);
    EXPECT_EQ(xy.samplesIn(120, 5, 7), 1);
    const std::vector<MixtureXY::Point> expected = {
        {60, -1.2, 2, 1},
        {120, 0.0, 1, 2},
        {120, 0.5, 3, 3},
    };
    EXPECT_EQ(xy.points(), expected);
}

TEST(MixtureXYPoints, NeverMoreThanOnePerMafAndErrorBin) {
    MixtureXY xy(kAfrSensor);
    for (int maf = 0; maf < 256; ++maf)
        for (int difference = -40; difference <= 40; ++difference)
            for (int percent = 0; percent <= 100; percent += 7)
                xy.add(maf, difference, percent);
    EXPECT_EQ(xy.points().size(), 256u * 61u);
}

// A drive that passes through every filter: stretches of random operating points (idle, cut, full
// throttle, cold, implausible and missing readings among them) with a MAF and throttle that wander.
RecordedRun variedDrive(std::size_t samples, std::uint32_t seed, int o2Low = 120, int o2High = 175) {
    const auto next = [&seed](int low, int high) {
        seed = seed * 1664525u + 1013904223u;
        return low + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(high - low + 1));
    };
    const std::uint16_t periods[] = {kPeriod3000Rpm, kPeriod1200Rpm, kPeriod1199Rpm, 300, 700};
    RecordedRun run;
    RecordedSample sample = cruise();
    for (std::size_t k = 0; k < samples; ++k) {
        if (k % 60 == 0) {
            sample.maf = static_cast<std::uint8_t>(next(0, 255));
            sample.tps = static_cast<std::uint8_t>(next(0, 100));
            sample.period = periods[next(0, 4)];
            sample.ect = static_cast<std::int16_t>(next(0, 90));
        }
        if (next(0, 3) == 0)
            sample.maf = static_cast<std::uint8_t>(std::clamp(sample.maf + next(-6, 6), 0, 255));
        if (next(0, 9) == 0)
            sample.tps = static_cast<std::uint8_t>(std::clamp(sample.tps + next(-4, 4), 0, 100));
        sample.o2 = static_cast<std::uint8_t>(next(0, 20) == 0 ? next(0, 255) : next(o2Low, o2High));
        sample.converter = sample.maf;
        run.push_back(sample);
    }
    return run;
}

struct SameSamplesCase {
    const char* name;
    int sensorType;
    LogCorrectionFilters filters;
    int delayMs = 200;
    // The target and the usual readings about it.
    int target = 147;
    int o2Low = 120;
    int o2High = 175;
};

void PrintTo(const SameSamplesCase& c, std::ostream* out) {
    *out << c.name;
}

class SameSamplesAsTheAnalysis : public ::testing::TestWithParam<SameSamplesCase> {};

TEST_P(SameSamplesAsTheAnalysis, EveryMafHoldsTheAnalysisUsedSamplesAndTheirErrors) {
    const SameSamplesCase& c = GetParam();
    // Some cells without a target, learned points, a table 2 threshold: every reason gets its samples.
    TargetGridModel grid = uniformGrid(c.target);
    grid.setCell(3, 4, "0");
    grid.setCell(7, 8, "0");
    LogCorrectionContext context = contextFor(grid, c.sensorType);
    context.tpsThreshold = 60;
    for (std::size_t maf = 200; maf < 210; ++maf)
        context.learned[maf] = 1;
    LogCorrectionSettings settings;
    settings.filters = c.filters;
    settings.coolantMin = 40;
    settings.delayMs = c.delayMs;
    const std::vector<RecordedRun> runs = {variedDrive(20000, 7, c.o2Low, c.o2High),
                                           variedDrive(9000, 11, c.o2Low, c.o2High), variedDrive(15, 3)};

    const LogCorrectionAnalysis analysis = analyseRuns(runs, context, settings);
    const MixtureXY xy = mixtureXY(runs, context, settings);
    ASSERT_GT(analysis.used, 1000);
    EXPECT_EQ(xy.read(), analysis.read);
    EXPECT_EQ(xy.used(), analysis.used);

    long long beyond = 0;
    for (int maf = 0; maf < MafCount; ++maf) {
        const std::size_t at = static_cast<std::size_t>(maf);
        const PointStatistics& one = analysis.tables[kTableOne][at];
        const PointStatistics& two = analysis.tables[kTableTwo][at];
        long long samples = 0;
        double errorSum = 0;
        for (int bin = -xy.halfBins(); bin <= xy.halfBins(); ++bin) {
            for (int band = 0; band < MixtureXY::kBands; ++band) {
                samples += xy.samplesIn(maf, bin, band);
                errorSum += static_cast<double>(xy.samplesIn(maf, bin, band)) * xy.errorOfBin(bin);
            }
        }
        const long long used = one.count + two.count;
        ASSERT_LE(samples, used) << "MAF " << maf;
        beyond += used - samples;
        // AFR bins are exact, so the errors add up as the analysis's; a volts bin's middle is within a
        // count of its samples.
        const double tolerance = xy.afr() ? 1e-6 : static_cast<double>(samples) * kVoltsPerCount + 1e-6;
        if (samples == used) {
            EXPECT_NEAR(errorSum, one.errorSum + two.errorSum, tolerance) << "MAF " << maf;
        }
    }
    EXPECT_EQ(beyond, xy.beyond()) << "what is not in a bin lies beyond the axis";
}

LogCorrectionFilters onlyFilter(bool LogCorrectionFilters::*filter) {
    LogCorrectionFilters filters = allFilters(false);
    filters.*filter = true;
    return filters;
}

const SameSamplesCase kSameSamplesCases[] = {
    {"AllFiltersAfr", kAfrSensor, allFilters(true)},
    {"NoFiltersAfr", kAfrSensor, allFilters(false)},
    {"AllFiltersNarrowBand", kNarrowBand, allFilters(true), 200, 23, 5, 45},
    {"AllFiltersVoltsSignal", kVoltsSignal, allFilters(true), 350},
    {"NoFiltersVoltsSignal", kVoltsSignal, allFilters(false)},
    {"IdleOnly", 3, onlyFilter(&LogCorrectionFilters::idleAndFuelCut)},
    {"TransientsOnly", kAfrSensor, onlyFilter(&LogCorrectionFilters::transients), 0},
    {"O2RangeOnly", kAfrSensor, onlyFilter(&LogCorrectionFilters::o2Range)},
    {"CoolantOnly", kAfrSensor, onlyFilter(&LogCorrectionFilters::coolant)},
    {"LearnedOnly", kAfrSensor, onlyFilter(&LogCorrectionFilters::learnedPoints)},
};
INSTANTIATE_TEST_SUITE_P(Filters, SameSamplesAsTheAnalysis, ::testing::ValuesIn(kSameSamplesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SameSamplesAsTheAnalysis, TheVariedDriveMeetsEveryDropReason) {
    TargetGridModel grid = uniformGrid(147);
    grid.setCell(3, 4, "0");
    LogCorrectionContext context = contextFor(grid);
    for (std::size_t maf = 200; maf < 210; ++maf)
        context.learned[maf] = 1;
    LogCorrectionSettings settings;
    settings.filters = allFilters(true);
    settings.coolantMin = 40;
    const LogCorrectionAnalysis analysis =
        analyseRuns(std::vector<RecordedRun>{variedDrive(20000, 7)}, context, settings);
    for (std::size_t reason = 0; reason < analysis.dropped.size(); ++reason)
        EXPECT_GT(analysis.dropped[reason], 0) << "reason " << reason;
}

} // namespace
