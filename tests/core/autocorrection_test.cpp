/*
 * Tests the per-tick autocorrection decisions and the analysis of a full-throttle pull.
 * AutocorrStepCases builds a 121-sample store whose last ten samples carry the case's O2 values.
 * It then runs one AutocorrStep on the newest sample and compares the step message and the state
 * that step leaves. AnalyseWotPullCases and the AnalyseWotPull tests build a pull whose MAF
 * follows a repeating pattern. They check the smoothing step, the averages written to LogCorr and
 * the markers. The last two tests drive several ticks through one state and one set of counters to
 * check when a pull ends.
 */
#include "autocorrection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Voltage target; the averages of 20 and 40 used by the cases fall on either side of it.
constexpr int kVoltageTarget = 30;
// AFR target, between the AFR cases' averages of 140 and 160.
constexpr int kAfrTarget = 147;
// The RPM column holds a period, so a larger value is a lower speed; by the names, 1250 is exactly
// 1200 rpm and 1251 just below it.
constexpr int kPeriod1200Rpm = 1250;
constexpr int kPeriod1199Rpm = 1251;
constexpr int kPeriod3000Rpm = 500;

// Throttle calibrated 0..100, so a raw throttle value is its own percentage.
TargetGridModel CalibratedGrid() {
    TargetGridModel grid;
    grid.setCalibration(0, 100);
    return grid;
}

// Converter is filled with the MAF value, so a sample's converter output equals its MAF unless a
// test overwrites it.
LogSample Sample(int tps, int period, int o2, int maf = 100) {
    LogSample sample;
    sample[LogSeries::TPS] = tps;
    sample[LogSeries::RPM] = period;
    sample[LogSeries::O2] = o2;
    sample[LogSeries::MAF] = maf;
    sample[LogSeries::Converter] = maf;
    return sample;
}

// Only AutocorrEnabled is switched on and the other options pass through, so On and Smoothing can
// wrap each other.
AutocorrOptions On(AutocorrOptions options = {}) {
    options.AutocorrEnabled = true;
    return options;
}

struct StepCase {
    std::string name;
    AutocorrOptions options;
    AutocorrState before;
    int tps = 50;
    int period = kPeriod3000Rpm;
    std::vector<int> o2 = {20}; // the newest ten, oldest first; one value stands for all ten
    // The default window spans 4, inside the limit of 10 that the window cases find.
    MafWindow window{100, 104};
    // -1 leaves every learned value zero; otherwise the value at this index is set to 77.
    int learnedAt = -1;
    int target = kVoltageTarget;
    // Expected.
    int correctionStep = 0;
    bool applyNow = false;
    int colour = kAutocorrNeutral;
    bool reset = false;
    AutocorrState after;
};

class AutocorrStepCases : public ::testing::TestWithParam<StepCase> {};

const AutocorrState kFresh{};
// One tick before a first-phase step is due.
const AutocorrState kDue{.StepTicks = 1, .StepInterval = 2, .CrossingCount = 0, .PreviousO2 = 20};
// One tick before a second-phase step: once one crossing is counted, the interval is 4.
const AutocorrState kDueSecond{.StepTicks = 3, .StepInterval = 4, .CrossingCount = 1, .PreviousO2 = 20};

TEST_P(AutocorrStepCases, Decides) {
    const StepCase& c = GetParam();
    LogStore store;
    std::vector<int> o2 = c.o2;
    // A short list is padded with its last value, so {20} becomes ten 20s.
    o2.resize(10, c.o2.back());
    // Samples 0 to 110 carry the first value and samples 111 to 120 the ten values in order, so
    // the newest ten seen from index 120 are exactly the case's list.
    for (int k = 0; k < 121; ++k)
        store.append(Sample(c.tps, c.period, o2[static_cast<std::size_t>(k < 111 ? 0 : k - 111)]));
    TargetGridModel grid = CalibratedGrid();
    grid.FillTargets(c.target);
    MafValues learned{};
    if (c.learnedAt >= 0)
        learned[static_cast<std::size_t>(c.learnedAt)] = 77;
    AutocorrState state = c.before;
    LiveCounters counters;
    auto view = store.lock();

    // By the cases, full throttle with smoothing, forced idle (throttle at most 2 % at a period of
    // at most 1250) and a learned point inside the window each end the tick with a reset, in that
    // order and before the width check. Each of these resets clears CrossingCount but keeps
    // StepTicks and PreviousO2, while a too-wide window also clears PreviousO2. With
    // autocorrection off, the tick is neutral and the state is untouched.
    const AutocorrDecision decision =
        AutocorrStep(view, 120, c.window, c.options, state, counters, learned, grid);

    EXPECT_EQ(decision.step.Msg, MSG_AUTOCORR_STEP);
    // The window end is inclusive: a learned point at 120 in {100, 120} ends the window, while one
    // at 105 beyond {100, 104} does not. A span of end minus start up to 10 is corrected; 11 is
    // too wide.
    EXPECT_EQ(decision.step.WindowStart, c.window.start);
    EXPECT_EQ(decision.step.WindowEnd, c.window.end);
    EXPECT_EQ(decision.step.CorrectionStep, c.correctionStep);
    EXPECT_EQ(decision.step.ApplyNow, c.applyNow);
    EXPECT_EQ(decision.step.StateColour, c.colour);
    EXPECT_EQ(decision.step.ResetCorrection, c.reset);
    EXPECT_EQ(state.StepTicks, c.after.StepTicks);
    EXPECT_EQ(state.StepInterval, c.after.StepInterval);
    EXPECT_EQ(state.CrossingCount, c.after.CrossingCount);
    EXPECT_EQ(state.PreviousO2, c.after.PreviousO2);
    // None of these single ticks ends a pull, so none of them sends a smoothing step.
    EXPECT_FALSE(decision.smoothing);
}

AutocorrOptions Smoothing(AutocorrOptions options = {}) {
    options.SmoothingEnabled = true;
    return options;
}

// Inverted turns each step around: lean steps -1, while rich and a crossing step +1.
AutocorrOptions Inverted() {
    AutocorrOptions options = On();
    options.OutputInverted = true;
    return options;
}

// By the cases, types 1 and 3 compare AFR: below the target counts as rich and, with no previous
// value, as a crossing. Type 2 compares voltage and never crosses without a previous value. A
// target of 255 gives an AFR type no crossing.
AutocorrOptions Sensor(int type) {
    AutocorrOptions options = On();
    options.SensorType = type;
    return options;
}

// States read {StepTicks, StepInterval, CrossingCount, PreviousO2}. A step is sent on the tick
// that brings StepTicks up to StepInterval, which then restarts at 0, so kDue {1, 2} steps and
// leaves {0, 2}. The interval is 2 with no crossing, 4 after one, and 1 above 95 % without
// smoothing. The average is truncated: nine 30s and a 29 sum to 299, giving 29. An average equal
// to the target counts as rich and steps -1. A change of side is a crossing; the second crossing
// applies the window and clears PreviousO2.
INSTANTIATE_TEST_SUITE_P(Autocorrection, AutocorrStepCases,
                         ::testing::Values(
                             // The order of the checks.
                             StepCase{.name = "FullThrottleWithSmoothingComesFirst",
                                      .options = Smoothing(),
                                      .before = kDueSecond,
                                      .tps = 96,
                                      .learnedAt = 100,
                                      .colour = kAutocorrFullThrottle,
                                      .reset = true,
                                      .after = {3, 4, 0, 20}},
                             StepCase{.name = "Exactly95IsNotFullThrottle",
                                      .options = Smoothing(On()),
                                      .before = kDue,
                                      .tps = 95,
                                      .correctionStep = 1,
                                      .colour = kAutocorrFirstPhase,
                                      .after = {0, 2, 0, 20}},
                             StepCase{.name = "AutocorrectionOffIsNeutral",
                                      .options = {},
                                      .before = kDue,
                                      .period = kPeriod1200Rpm,
                                      .learnedAt = 100,
                                      .after = kDue},
                             StepCase{.name = "ForcedIdleAtExactlyIdleRpmAndIdleTps",
                                      .options = On(),
                                      .before = kDueSecond,
                                      .tps = 2,
                                      .period = kPeriod1200Rpm,
                                      .learnedAt = 100,
                                      .colour = kAutocorrForcedIdle,
                                      .reset = true,
                                      .after = {3, 4, 0, 20}},
                             StepCase{.name = "BelowIdleRpmIsNoForcedIdle",
                                      .options = On(),
                                      .before = kDue,
                                      .tps = 2,
                                      .period = kPeriod1199Rpm,
                                      .correctionStep = 1,
                                      .colour = kAutocorrFirstPhase,
                                      .after = {0, 2, 0, 20}},
                             StepCase{.name = "AboveIdleTpsIsNoForcedIdle",
                                      .options = On(),
                                      .before = kDue,
                                      .tps = 3,
                                      .period = kPeriod1200Rpm,
                                      .correctionStep = 1,
                                      .colour = kAutocorrFirstPhase,
                                      .after = {0, 2, 0, 20}},
                             StepCase{.name = "LearnedPointAtTheWindowsEndComesBeforeTooWide",
                                      .options = On(),
                                      .before = kDueSecond,
                                      .window = {100, 120},
                                      .learnedAt = 120,
                                      .colour = kAutocorrDone,
                                      .reset = true,
                                      .after = {3, 4, 0, 20}},
                             StepCase{.name = "LearnedPointJustOutsideTheWindow",
                                      .options = On(),
                                      .before = kDue,
                                      .learnedAt = 105,
                                      .correctionStep = 1,
                                      .colour = kAutocorrFirstPhase,
                                      .after = {0, 2, 0, 20}},
                             StepCase{.name = "SpanOfExactlyMaxWindowSpanIsCorrected",
                                      .options = On(),
                                      .before = kDue,
                                      .window = {100, 110},
                                      .correctionStep = 1,
                                      .colour = kAutocorrFirstPhase,
                                      .after = {0, 2, 0, 20}},
                             StepCase{.name = "OneMoreIsTooWideAndForgetsThePreviousO2",
                                      .options = On(),
                                      .before = kDueSecond,
                                      .window = {100, 111},
                                      .colour = kAutocorrTooWide,
                                      .reset = true,
                                      .after = {3, 4, 0, kNoPreviousO2}},
                             // Step intervals.
                             StepCase{.name = "FirstPhaseWaitsForItsInterval",
                                      .options = On(),
                                      .before = kFresh,
                                      .colour = kAutocorrFirstPhase,
                                      .after = {1, 2, 0, kNoPreviousO2}},
                             StepCase{.name = "FirstPhaseStepsOnItsInterval",
                                      .options = On(),
                                      .before = kDue,
                                      .correctionStep = 1,
                                      .colour = kAutocorrFirstPhase,
                                      .after = {0, 2, 0, 20}},
                             StepCase{.name = "SecondPhaseWaitsForTheFineInterval",
                                      .options = On(),
                                      .before = {2, 2, 1, 20},
                                      .colour = kAutocorrSecondPhase,
                                      .after = {3, 4, 1, 20}},
                             StepCase{.name = "SecondPhaseStepsOnTheFineInterval",
                                      .options = On(),
                                      .before = kDueSecond,
                                      .correctionStep = 1,
                                      .colour = kAutocorrSecondPhase,
                                      .after = {0, 4, 1, 20}},
                             StepCase{.name = "Above95StepsOnEveryTick",
                                      .options = On(),
                                      .before = {0, 4, 1, 20},
                                      .tps = 96,
                                      .correctionStep = 1,
                                      .colour = kAutocorrSecondPhase,
                                      .after = {0, 1, 1, 20}},
                             StepCase{.name = "Above95TheFirstCrossingFinishes",
                                      .options = On(),
                                      .before = {0, 2, 0, 20},
                                      .tps = 96,
                                      .o2 = {40},
                                      .applyNow = true,
                                      .colour = kAutocorrDone,
                                      .after = {0, 1, 0, kNoPreviousO2}},
                             // Decisions.
                             StepCase{.name = "AverageIsTruncated",
                                      .options = On(),
                                      .before = kDue,
                                      .o2 = {30, 30, 30, 30, 30, 30, 30, 30, 30, 29},
                                      .correctionStep = 1,
                                      .colour = kAutocorrFirstPhase,
                                      .after = {0, 2, 0, 29}},
                             StepCase{.name = "RichAndRichBeforeLeansOut",
                                      .options = On(),
                                      .before = {1, 2, 0, 30},
                                      .o2 = {30},
                                      .correctionStep = -1,
                                      .colour = kAutocorrFirstPhase,
                                      .after = {0, 2, 0, 30}},
                             StepCase{.name = "FirstCrossingStartsTheSecondPhase",
                                      .options = On(),
                                      .before = kDue,
                                      .o2 = {40},
                                      .correctionStep = -1,
                                      .colour = kAutocorrFirstPhase,
                                      .after = {0, 2, 1, 40}},
                             StepCase{.name = "SecondCrossingFinishesTheWindow",
                                      .options = On(),
                                      .before = kDueSecond,
                                      .o2 = {40},
                                      .applyNow = true,
                                      .colour = kAutocorrDone,
                                      .after = {0, 4, 0, kNoPreviousO2}},
                             StepCase{.name = "InvertedLeanStepsDown",
                                      .options = Inverted(),
                                      .before = kDue,
                                      .correctionStep = -1,
                                      .colour = kAutocorrFirstPhase,
                                      .after = {0, 2, 0, 20}},
                             StepCase{.name = "InvertedRichStepsUp",
                                      .options = Inverted(),
                                      .before = {1, 2, 0, 40},
                                      .o2 = {40},
                                      .correctionStep = 1,
                                      .colour = kAutocorrFirstPhase,
                                      .after = {0, 2, 0, 40}},
                             StepCase{.name = "InvertedCrossingStepsUp",
                                      .options = Inverted(),
                                      .before = kDue,
                                      .o2 = {40},
                                      .correctionStep = 1,
                                      .colour = kAutocorrFirstPhase,
                                      .after = {0, 2, 1, 40}},
                             // Sensor types: the voltage types compare as sent, the AFR types mirrored.
                             StepCase{.name = "VoltageTypeWithoutPreviousNeverCrosses",
                                      .options = Sensor(2),
                                      .before = {1, 2, 0, kNoPreviousO2},
                                      .o2 = {40},
                                      .correctionStep = -1,
                                      .colour = kAutocorrFirstPhase,
                                      .after = {0, 2, 0, 40}},
                             StepCase{.name = "AfrRichWithoutPreviousCountsAsACrossing",
                                      .options = Sensor(1),
                                      .before = {1, 2, 0, kNoPreviousO2},
                                      .o2 = {140},
                                      .target = kAfrTarget,
                                      .correctionStep = -1,
                                      .colour = kAutocorrFirstPhase,
                                      .after = {0, 2, 1, 140}},
                             StepCase{.name = "AfrRichWithoutPreviousInTheSecondPhaseFinishes",
                                      .options = Sensor(3),
                                      .before = {3, 4, 1, kNoPreviousO2},
                                      .o2 = {140},
                                      .target = kAfrTarget,
                                      .applyNow = true,
                                      .colour = kAutocorrDone,
                                      .after = {0, 4, 0, kNoPreviousO2}},
                             StepCase{.name = "AfrLeanRichens",
                                      .options = Sensor(3),
                                      .before = {1, 2, 0, 160},
                                      .o2 = {160},
                                      .target = kAfrTarget,
                                      .correctionStep = 1,
                                      .colour = kAutocorrFirstPhase,
                                      .after = {0, 2, 0, 160}},
                             StepCase{.name = "AfrRichAfterRichLeansOut",
                                      .options = Sensor(1),
                                      .before = {1, 2, 0, 140},
                                      .o2 = {140},
                                      .target = kAfrTarget,
                                      .correctionStep = -1,
                                      .colour = kAutocorrFirstPhase,
                                      .after = {0, 2, 0, 140}},
                             StepCase{.name = "AfrMirroredTargetOfZeroIsNoCrossing",
                                      .options = Sensor(1),
                                      .before = {1, 2, 0, kNoPreviousO2},
                                      .o2 = {140},
                                      .target = 255,
                                      .correctionStep = -1,
                                      .colour = kAutocorrFirstPhase,
                                      .after = {0, 2, 0, 140}}),
                         [](const auto& info) { return info.param.name; });

// A store with `before` samples at 50 %, a pull at 100 % with the MAF pattern, and `after` samples at
// 50 %; every sample at the given period.
struct PullStore {
    LogStore store;
    std::size_t pullStart = 0; // first sample at full throttle
    std::size_t pullEnd = 0;   // last one
};

// Pull sample k gets pattern[(k + 1) % size], so sample pullStart - 1 + j carries pattern[j %
// size]; the tests' offset s = pullStart - 1 counts from there.
void AppendPull(PullStore& pull, std::size_t before, const std::vector<int>& pattern, std::size_t length,
                std::size_t after, int period = kPeriod3000Rpm) {
    for (std::size_t k = 0; k < before; ++k)
        pull.store.append(Sample(50, period, 30, 150));
    pull.pullStart = pull.store.size();
    for (std::size_t k = 0; k < length; ++k)
        pull.store.append(Sample(100, period, 30, 150 + pattern[(k + 1) % pattern.size()]));
    pull.pullEnd = pull.store.size() - 1;
    for (std::size_t k = 0; k < after; ++k)
        pull.store.append(Sample(50, period, 30, 150));
}

// Period 20, mean 0: one pulse of +9 for five samples, at phase 0 of the pull's first sample.
std::vector<int> Pulses() {
    // 5 × 9 - 15 × 3 = 0, so each sample's deviation from a flat 150 is its pattern value, and the
    // pulses sit at j = 0, 20, 40, ... from s.
    std::vector<int> pattern(20, -3);
    for (int k = 0; k < 5; ++k)
        pattern[static_cast<std::size_t>(k)] = 9;
    return pattern;
}

// Collects the indices whose Marker is nonzero, locking the store for itself.
std::vector<std::size_t> Markers(LogStore& store) {
    std::vector<std::size_t> marked;
    auto view = store.lock();
    for (std::size_t k = 0; k < view.size(); ++k) {
        if (view[k][LogSeries::Marker] != 0)
            marked.push_back(k);
    }
    return marked;
}

struct PullCase {
    std::string name;
    std::vector<int> pattern;
    std::size_t length;
    int period = kPeriod3000Rpm;
    // Whether the pull's LogCorr values are written, checked at two samples inside it.
    bool analysed = true;
    int episodes = 0; // marked when at least five
};

class AnalyseWotPullCases : public ::testing::TestWithParam<PullCase> {};

TEST_P(AnalyseWotPullCases, Analyses) {
    const PullCase& c = GetParam();
    PullStore pull;
    // Ten samples at 50 % come before the pull and five follow it.
    AppendPull(pull, 10, c.pattern, c.length, 5);
    TargetGridModel grid = CalibratedGrid();
    int countdown = kSmoothingCountdownStart;
    std::optional<TMsgSmoothingStep> result;
    {
        // The view lives in this block so it is released before Markers locks the store again.
        auto view = pull.store.lock();
        const std::size_t last = view.size() - 1;
        // Every sample, not only the pull, gets the case's period in place of the one AppendPull
        // wrote.
        for (std::size_t k = 0; k < view.size(); ++k)
            view[k][LogSeries::RPM] = c.period;
        // `last` is the newest index, so the analysis sees the pull already ended by the samples
        // at 50 %.
        result = AnalyseWotPull(view, last, grid, countdown);
        const std::size_t s = pull.pullStart - 1;
        // s + 1 is the pull's first sample and s + 35 lies well inside it; both stay 0 when the
        // pull is too short to analyse.
        EXPECT_EQ(view[s + 1][LogSeries::LogCorr], c.analysed ? 50 : 0);
        EXPECT_EQ(view[s + 35][LogSeries::LogCorr], c.analysed ? 150 : 0);
    }
    const bool enough = c.episodes >= 5;
    ASSERT_EQ(result.has_value(), enough);
    if (enough) {
        EXPECT_EQ(result->Msg, MSG_SMOOTHING_STEP);
        EXPECT_EQ(result->NewSmoothing, 20);
    }
    // The first step from kSmoothingCountdownStart sends 20 and leaves the countdown at 20; fewer
    // than five episodes leave it where it started.
    EXPECT_EQ(countdown, enough ? 20 : kSmoothingCountdownStart);
    const std::vector<std::size_t> marked = Markers(pull.store);
    // Each episode puts one marker, so the marker count equals the number of episodes.
    EXPECT_EQ(marked.size(), enough ? static_cast<std::size_t>(c.episodes) : 0u);
}

// 48 - 36 - 12 = 0. The two 6s inside the run of 9s do not end the episode, so each period still
// gives one, seven in a 200-sample pull as with Pulses.
std::vector<int> ExactlySixDoesNotEnd() {
    // +9 +9 +6 +6 +9 +9, then twelve at -3 and two at -6: one episode per period, mean 0.
    std::vector<int> pattern = {9, 9, 6, 6, 9, 9};
    pattern.insert(pattern.end(), 12, -3);
    pattern.insert(pattern.end(), 2, -6);
    return pattern;
}

// Five at +6 and fifteen at -2 give a mean of 0; a deviation of exactly 6 starts no episode, so
// the case expects no markers.
std::vector<int> ExactlySixDoesNotStart() {
    std::vector<int> pattern(20, -2);
    for (int k = 0; k < 5; ++k)
        pattern[static_cast<std::size_t>(k)] = 6;
    return pattern;
}

// Counting from s, the pulse at 20 falls before the search starts at 30. Length 159 ends the
// search at 119 and takes 40 to 100, four episodes; 160 reaches 120, five; 200 reaches 160, seven.
// Period 1000 starts none and 999 starts seven, so episodes need a period below 1000. Lengths 59
// and 60 bound the shortest pull that is analysed.
INSTANTIATE_TEST_SUITE_P(
    Autocorrection, AnalyseWotPullCases,
    ::testing::Values(
        // Pulses start at 40, 60, ... samples into the pull; the search covers 30 .. length - 40.
        PullCase{.name = "Pull59IsNotAnalysed", .pattern = Pulses(), .length = 59, .analysed = false},
        PullCase{.name = "Pull60IsAnalysed", .pattern = Pulses(), .length = 60},
        PullCase{.name = "FourEpisodesAreTooFew", .pattern = Pulses(), .length = 159, .episodes = 4},
        PullCase{.name = "FiveEpisodesStepTheSmoothing", .pattern = Pulses(), .length = 160, .episodes = 5},
        PullCase{.name = "At1500RpmNothingStarts",
                 .pattern = Pulses(),
                 .length = 200,
                 .period = 1000,
                 .episodes = 0},
        PullCase{.name = "At1502RpmEpisodesStart",
                 .pattern = Pulses(),
                 .length = 200,
                 .period = 999,
                 .episodes = 7},
        PullCase{
            .name = "DeviationOfExactly6DoesNotStart", .pattern = ExactlySixDoesNotStart(), .length = 200},
        PullCase{.name = "DeviationOfExactly6DoesNotEnd",
                 .pattern = ExactlySixDoesNotEnd(),
                 .length = 200,
                 .episodes = 7}),
    [](const auto& info) { return info.param.name; });

TEST(AnalyseWotPull, MarksTheMafAtEachEpisodeStart) {
    PullStore pull;
    AppendPull(pull, 10, Pulses(), 160, 5);
    TargetGridModel grid = CalibratedGrid();
    int countdown = kSmoothingCountdownStart;
    auto view = pull.store.lock();
    ASSERT_TRUE(AnalyseWotPull(view, view.size() - 1, grid, countdown));
    const std::size_t s = pull.pullStart - 1;
    for (std::size_t k = 0; k < view.size(); ++k) {
        // In a 160-sample pull, episodes start at s + 40, 60, ..., 120. Each start is at pattern
        // phase 0, so its MAF is 150 + 9 = 159, which the marker holds; every other sample stays
        // 0.
        const bool start = k >= s + 40 && k <= s + 120 && (k - s) % 20 == 0;
        EXPECT_EQ(view[k][LogSeries::Marker], start ? 159 : 0) << k;
    }
}

TEST(AnalyseWotPull, The21stStepOfARunSends255) {
    PullStore pull;
    AppendPull(pull, 10, Pulses(), 200, 5);
    TargetGridModel grid = CalibratedGrid();
    int countdown = kSmoothingCountdownStart;
    auto view = pull.store.lock();
    // Each call analyses the same pull again and steps the countdown, sending 20 down to 1; the
    // 21st call sends 255 and the countdown stays at 1.
    for (int expected = 20; expected >= 1; --expected)
        EXPECT_EQ(AnalyseWotPull(view, view.size() - 1, grid, countdown)->NewSmoothing, expected);
    EXPECT_EQ(AnalyseWotPull(view, view.size() - 1, grid, countdown)->NewSmoothing, 255);
    EXPECT_EQ(countdown, 1);
}

TEST(AnalyseWotPull, APullReachingBackToTheFirstSampleIsAnalysedFromThere) {
    PullStore pull;
    // With no samples before it, the pull starts at index 0 and only one sample at 50 % follows
    // it.
    AppendPull(pull, 0, Pulses(), 200, 1);
    TargetGridModel grid = CalibratedGrid();
    int countdown = kSmoothingCountdownStart;
    auto view = pull.store.lock();
    // Sample 0's converter output is set apart from its MAF of 159, so the check below shows which
    // of the two LogCorr takes.
    view[0][LogSeries::Converter] = 77;
    const auto result = AnalyseWotPull(view, view.size() - 1, grid, countdown);
    ASSERT_TRUE(result);
    // The first sample's LogCorr copies its converter output; samples 1 to 29 hold 50 and sample
    // 40 holds 150.
    EXPECT_EQ(view[0][LogSeries::LogCorr], 77);
    EXPECT_EQ(view[1][LogSeries::LogCorr], 50);
    EXPECT_EQ(view[29][LogSeries::LogCorr], 50);
    EXPECT_EQ(view[40][LogSeries::LogCorr], 150);
}

TEST(AnalyseWotPull, NoFullThrottleSampleAtAllIsNoPull) {
    LogStore store;
    // All 121 samples are at 50 %, so there is no full-throttle sample to find.
    for (int k = 0; k < 121; ++k)
        store.append(Sample(50, kPeriod3000Rpm, 30));
    TargetGridModel grid = CalibratedGrid();
    int countdown = kSmoothingCountdownStart;
    auto view = store.lock();
    EXPECT_FALSE(AnalyseWotPull(view, 120, grid, countdown));
}

TEST(AnalyseWotPull, TheMovingAverageStopsAtTheNewestSample) {
    // The pull ends one sample before the newest: its last averages have fewer than 19 samples ahead.
    PullStore pull;
    // Pattern {0} keeps the whole pull's MAF at 150; one sample follows it.
    AppendPull(pull, 10, std::vector<int>{0}, 100, 1);
    TargetGridModel grid = CalibratedGrid();
    int countdown = kSmoothingCountdownStart;
    auto view = pull.store.lock();
    view[view.size() - 1][LogSeries::MAF] = 0;
    // With a flat MAF the pull has no episodes and no step is sent; only the averages are checked.
    EXPECT_FALSE(AnalyseWotPull(view, view.size() - 1, grid, countdown));
    // Sample E-1 averages E-21 .. E+1: 22 samples at 150 and the newest at 0.
    EXPECT_EQ(view[pull.pullEnd - 1][LogSeries::LogCorr], 150 * 22 / 23);
    EXPECT_EQ(view[pull.pullEnd][LogSeries::LogCorr], 150); // the converter output at 3000 rpm
}

// A sequence of ticks: the pull ends when the throttle drops below 95 % after a tick at 95 % or more,
// and StepTicks carries over everything that interrupts the correction.
TEST(AutocorrStep, PullEndsAfterATickAt95AndStepTicksCarryOver) {
    LogStore store;
    // Samples 10 to 199 are at full throttle with the pulse pattern in the MAF, a pull long enough
    // for the analysis at its end to send a step.
    for (int k = 0; k < 200; ++k)
        store.append(
            Sample(k < 10 ? 50 : 100, kPeriod3000Rpm, 20, 150 + Pulses()[static_cast<std::size_t>(k % 20)]));
    TargetGridModel grid = CalibratedGrid();
    grid.FillTargets(kVoltageTarget);
    const MafValues learned{};
    AutocorrOptions options = Smoothing(On());
    AutocorrState state{.StepTicks = 1, .StepInterval = 2, .CrossingCount = 0, .PreviousO2 = 20};
    // The previous tick was at 95 %, so a first tick at 95 % does not end a pull.
    LiveCounters counters{.PreviousTpsPercent = 95, .SmoothingCountdown = kSmoothingCountdownStart};
    auto view = store.lock();
    // Each tick rewrites only the newest sample's throttle and period and runs one step on it; the
    // window {100, 104} holds no learned point.
    const auto tick = [&](int tps, int period) {
        view[199][LogSeries::TPS] = tps;
        view[199][LogSeries::RPM] = period;
        return AutocorrStep(view, 199, {100, 104}, options, state, counters, learned, grid);
    };

    AutocorrDecision d = tick(95, kPeriod3000Rpm); // 95 after 95: no pull end
    EXPECT_FALSE(d.smoothing);
    EXPECT_EQ(d.step.CorrectionStep, 1);
    EXPECT_EQ(counters.PreviousTpsPercent, 95);
    // The step was due, so StepTicks went from 1 back to 0.
    EXPECT_EQ(state.StepTicks, 0);

    d = tick(96, kPeriod3000Rpm); // full throttle: StepTicks stays
    EXPECT_EQ(d.step.StateColour, kAutocorrFullThrottle);
    // Full throttle with smoothing stops the tick before StepTicks is counted.
    EXPECT_EQ(state.StepTicks, 0);
    d = tick(2, kPeriod1200Rpm); // the pull ends, into forced idle
    ASSERT_TRUE(d.smoothing);
    // The drop from 96 % to 2 % ends the pull and its analysis sends 20; the same tick still
    // reports forced idle.
    EXPECT_EQ(d.smoothing->NewSmoothing, 20);
    EXPECT_EQ(d.step.StateColour, kAutocorrForcedIdle);
    EXPECT_EQ(state.StepTicks, 0);
    d = tick(50, kPeriod3000Rpm); // waiting
    // A plain tick counts StepTicks to 1 of an interval of 2, so no step and no target yet.
    EXPECT_EQ(state.StepTicks, 1);
    EXPECT_FALSE(d.target);
    d = tick(2, kPeriod1200Rpm); // forced idle: StepTicks stays at 1
    EXPECT_EQ(state.StepTicks, 1);
    // The window {100, 104} spans 4, wider than 2.
    options.MaxWindowSpan = 2; // too wide: StepTicks stays too
    d = tick(50, kPeriod3000Rpm);
    EXPECT_EQ(d.step.StateColour, kAutocorrTooWide);
    EXPECT_EQ(state.StepTicks, 1);
    options.MaxWindowSpan = 10;
    // StepTicks was kept at 1 through forced idle and the too-wide window, so this tick reaches 2
    // and steps.
    d = tick(50, kPeriod3000Rpm); // the step is due at once
    EXPECT_EQ(d.step.CorrectionStep, 1);
    ASSERT_TRUE(d.target);
    // The target sent is the grid's value, which the grid was filled with.
    EXPECT_EQ(d.target->value, kVoltageTarget);
    EXPECT_EQ(state.StepTicks, 0);
}

// A pull ends from exactly 95 % too: the tick before the drop counts as full throttle at 95 % and above.
TEST(AutocorrStep, APullEndsWhenTheThrottleDropsFromExactly95) {
    struct Case {
        int previousPercent;
        bool pullEnds;
    };
    // A previous tick at 94 % ends no pull, while 95 % and 96 % do. Full throttle for a pull's end
    // thus starts at 95 %, while the tick's own full-throttle check starts above 95 %.
    for (const Case c : {Case{94, false}, Case{95, true}, Case{96, true}}) {
        LogStore store;
        for (int k = 0; k < 200; ++k)
            store.append(Sample(k < 10 ? 50 : 100, kPeriod3000Rpm, 20,
                                150 + Pulses()[static_cast<std::size_t>(k % 20)]));
        TargetGridModel grid = CalibratedGrid();
        grid.FillTargets(kVoltageTarget);
        AutocorrState state{.StepTicks = 1, .StepInterval = 2, .CrossingCount = 0, .PreviousO2 = 20};
        LiveCounters counters{.PreviousTpsPercent = c.previousPercent,
                              .SmoothingCountdown = kSmoothingCountdownStart};
        auto view = store.lock();
        // The newest sample drops to 2 % at 1200 rpm, after a previous tick at the case's
        // percentage.
        view[199][LogSeries::TPS] = 2;
        view[199][LogSeries::RPM] = kPeriod1200Rpm;
        const AutocorrDecision d =
            AutocorrStep(view, 199, {100, 104}, Smoothing(On()), state, counters, MafValues{}, grid);
        EXPECT_EQ(d.smoothing.has_value(), c.pullEnds) << "from " << c.previousPercent << " %";
    }
}

} // namespace
