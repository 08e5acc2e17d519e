/*
 * Tests the chart-view helpers and the CSV export of a log. viewSpanFor picks a sample step and
 * its label for a view of a given length. sampleTimeText and indexAtSeconds convert between a
 * sample index and its time, and drawnIndexes, drawnValue and nearestDrawnPoint decide which
 * samples are drawn, at what value, and which point a time selects. The CSV tests append samples
 * to a LogStore and encode what store.lock() returns, with a callback that supplies the Tab value.
 */
#include "log_csv.h"
#include "log_view.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One viewSpanFor expectation: the sample count of the view, the step between drawn samples, and
// that step written as seconds at 10 ms a sample, so a step of 15 reads "0.15s".
struct StepCase {
    long count;
    long step;
    const char* text;
};

class ViewSteps : public ::testing::TestWithParam<StepCase> {};

// Builds a sample with one series set and the rest left at LogSample's defaults, which the CSV
// tests expect to print as 0.
LogSample WithValue(LogSeries series, int value) {
    LogSample sample;
    sample[series] = value;
    return sample;
}

} // namespace

// From 430 samples upward the expected step is count / 430, e.g. 6450 / 430 = 15. Counts of 429, 0
// and -5 all keep a step of 1.
TEST_P(ViewSteps, AboutFourHundredThirtyPointsAndTheStepsText) {
    const StepCase& c = GetParam();
    const ViewSpan view = viewSpanFor(c.count);
    EXPECT_EQ(view.step, c.step) << c.count;
    EXPECT_EQ(view.text, c.text) << c.count;
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ViewSteps,
    ::testing::Values(StepCase{43000, 100, "1.00s"}, StepCase{4300, 10, "0.10s"}, StepCase{860, 2, "0.02s"},
                      StepCase{6450, 15, "0.15s"}, StepCase{500, 1, "0.01s"}, StepCase{64500, 150, "1.50s"},
                      StepCase{429, 1, "0.01s"}, StepCase{0, 1, "0.01s"}, StepCase{-5, 1, "0.01s"},
                      // A ten-hour log: whole minutes are not dropped from the seconds.
                      StepCase{8372L * 430, 8372, "83.72s"}, StepCase{6000L * 430, 6000, "60.00s"}));

// At 10 ms an index, 123456 is 1234560 ms, which is 0 h 20 min 34 s 560 ms. Going back, a negative
// time clamps to index 0, and 0.0049 s, under one sample, also gives 0.
TEST(LogView, SampleTimesAreTenMillisecondsAnIndexWithoutLeadingZeros) {
    const std::pair<long, const char*> cases[] = {{0, "0:0:0:0"},
                                                  {6001, "0:1:0:10"},
                                                  {360000, "1:0:0:0"},
                                                  {123456, "0:20:34:560"},
                                                  {3599999, "9:59:59:990"}};
    for (const auto& [index, text] : cases)
        EXPECT_EQ(sampleTimeText(index), text) << index;
    const std::pair<double, long> times[] = {
        {0.01, 1}, {60.01, 6001}, {3600.0, 360000}, {-3.0, 0}, {0.0049, 0}};
    for (const auto& [seconds, index] : times)
        EXPECT_EQ(indexAtSeconds(seconds), index) << seconds;
}

// From (10, 20, 5) the expected indexes run 5 to 25, one step past each end. At the store's edges
// the start stops at 0 and the end at the last multiple below 1000, which is 995. A step of 0
// draws nothing.
TEST(LogView, AFillDrawsEveryStepthSampleOfTheViewWidenedByOneStep) {
    EXPECT_TRUE(drawnIndexes(0, 116, 1, 117).empty()) << "117 samples draw nothing";
    EXPECT_EQ(drawnIndexes(0, 117, 1, 118).size(), 118u);
    EXPECT_EQ(drawnIndexes(10, 20, 5, 1000), (std::vector<std::size_t>{5, 10, 15, 20, 25}));
    EXPECT_EQ(drawnIndexes(2, 998, 5, 1000).front(), 0u);
    EXPECT_EQ(drawnIndexes(2, 998, 5, 1000).back(), 995u) << "never past the store";
    EXPECT_TRUE(drawnIndexes(0, 10, 0, 1000).empty());
}

// Enrichment centres on 128: (136 - 128) × 100 / 128 = 6.25 draws as 6. RPM is a reciprocal, 15000
// / 500 = 30, and a stored 0 draws 0. Tab is the callback's result from MAF and TPS, 100 + 20 =
// 120.
TEST(LogView, EachSeriesDrawsItsValue) {
    const auto tab = [](int maf, int tps) { return maf + tps; };
    const struct {
        ChartSeries series;
        LogSample sample;
        int drawn;
    } cases[] = {
        {ChartSeries::Enrichment, WithValue(LogSeries::Enrichment, 128), 0},
        {ChartSeries::Enrichment, WithValue(LogSeries::Enrichment, 0), -100},
        {ChartSeries::Enrichment, WithValue(LogSeries::Enrichment, 255), 99},
        {ChartSeries::Enrichment, WithValue(LogSeries::Enrichment, 136), 6},
        {ChartSeries::Rpm, WithValue(LogSeries::RPM, 0), 0},
        {ChartSeries::Rpm, WithValue(LogSeries::RPM, 500), 30},
        {ChartSeries::Rpm, WithValue(LogSeries::RPM, 1), 15000},
        {ChartSeries::Corr, WithValue(LogSeries::Corr, -5), -5},
        {ChartSeries::LogCorr, WithValue(LogSeries::LogCorr, -7), -7},
        {ChartSeries::O2Sm, WithValue(LogSeries::O2SM, 44), 44},
        {ChartSeries::Tab,
         [] {
             LogSample s;
             s[LogSeries::MAF] = 100;
             s[LogSeries::TPS] = 20;
             return s;
         }(),
         120},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawnValue(c.series, c.sample, tab), c.drawn) << int(c.series);
}

// A time exactly between two points (0.25, 0.75) takes the later one. Times outside the range take
// the first or last point, and an empty list yields no point.
TEST(LogView, ATimeFallsOnTheNearestDrawnPointAndNeverPastTheLast) {
    const std::vector<double> times = {0.0, 0.5, 1.0};
    const std::pair<double, std::size_t> cases[] = {{0.2, 0},  {0.25, 1}, {0.7, 1},
                                                    {0.75, 2}, {5.0, 2},  {-1.0, 0}};
    for (const auto& [time, point] : cases)
        EXPECT_EQ(nearestDrawnPoint(times, time), point) << time;
    EXPECT_FALSE(nearestDrawnPoint({}, 1.0));
}

TEST(LogCsv, AHeaderThenARowPerSampleWithRpmInFullAndDotsWhateverTheLocale) {
    LogStore store;
    LogSample first;
    first[LogSeries::MAF] = 100;
    first[LogSeries::TPS] = 20;
    first[LogSeries::Enrichment] = 0;
    first[LogSeries::Corr] = -5;
    store.append(first);
    LogSample idle;
    idle[LogSeries::RPM] = 500;
    idle[LogSeries::Enrichment] = 128;
    for (int k = 1; k < 6002; ++k)
        store.append(idle);
    // The same Tab callback as in drawnValue, so the first row's Tab column reads 120.
    const std::string csv = encodeLogCsv(store.lock(), [](int maf, int tps) { return maf + tps; });
    const std::string header =
        "Time,MAF,TPS,Converter,Tab,Marker,Enrichment,RPM,O2,Corr,IAT,ECT,O2SM,LogCorr\n";
    ASSERT_EQ(csv.substr(0, header.size()), header);
    // The slice runs from the header's end through the next newline, which is the first sample
    // row. Period 0 prints 0 rpm and an Enrichment byte of 0 prints -100.
    EXPECT_EQ(csv.substr(header.size(), csv.find('\n', header.size()) + 1 - header.size()),
              "0.00,100,20,0,120,0,-100,0,0,-5,0,0,0,0\n")
        << "a period of 0 is 0 rpm";
    // Sample 6001 at 10 ms is 60.01 s, and its stored 500 prints as 3000 rpm, where the chart
    // draws 30.
    EXPECT_NE(csv.find("\n60.01,0,0,0,0,0,0,3000,0,0,0,0,0,0\n"), std::string::npos) << "sample 6001";
    // One newline for the header plus one for each of the 6002 appended samples.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 6003);
}

struct EnrichmentCase {
    int value;
    const char* csv; // the CSV's Enrichment field
    int drawn;       // what the chart draws: whole percent
};

class CsvEnrichment : public ::testing::TestWithParam<EnrichmentCase> {};

// The CSV writes (value - 128) × 100 / 128 in full, e.g. 1 gives -99.21875. The chart rounds to
// the nearest percent, so 130's 1.5625 draws 2 and 127's -0.78125 draws -1.
TEST_P(CsvEnrichment, ThePercentAtTheBytesResolutionWhereTheChartRounds) {
    const EnrichmentCase& c = GetParam();
    LogStore store;
    store.append(WithValue(LogSeries::Enrichment, c.value));
    const std::string csv = encodeLogCsv(store.lock(), [](int, int) { return 0; });
    EXPECT_EQ(csv.substr(csv.find('\n') + 1), std::string("0.00,0,0,0,0,0,") + c.csv + ",0,0,0,0,0,0,0\n");
    EXPECT_EQ(drawnValue(ChartSeries::Enrichment, WithValue(LogSeries::Enrichment, c.value), {}), c.drawn);
}

INSTANTIATE_TEST_SUITE_P(Bytes, CsvEnrichment,
                         ::testing::Values(EnrichmentCase{0, "-100", -100},
                                           EnrichmentCase{1, "-99.21875", -99},
                                           EnrichmentCase{127, "-0.78125", -1}, EnrichmentCase{128, "0", 0},
                                           EnrichmentCase{129, "0.78125", 1},
                                           EnrichmentCase{130, "1.5625", 2}, EnrichmentCase{192, "50", 50},
                                           EnrichmentCase{255, "99.21875", 99}));
