// Tuning from recorded drives proven on the simulated engine whose ECU reads the meter on a curve the
// correction does not know: drive, record, propose, apply, write, drive again.

#include "log_correction_drive.h"

#include "converter_model.h"
#include "converter_protocol.h"
#include "exhaust_path.h"
#include "oxygen_sensor.h"
#include "sensor_delay_estimate.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr double kBand = 0.3; // AFR
// Drives whose proposals are applied; one more drive shows where they led.
constexpr int kAfrDrives = 3;
constexpr int kVoltageDrives = 6;
constexpr double kShrink = 3;

struct CorrectionCase {
    const char* name;
    int sensorType;
};

const CorrectionCase kCases[] = {
    {"InnovateMtxL", 1}, {"Aem3041", 3}, {"NarrowBand", 0}, {"ZeroToFiveVolt", 2}};

class TuningFromRecordedDrives : public testing::TestWithParam<CorrectionCase> {
protected:
    TemporaryFolder temporary;
};

double BurntOffset(const CorrectionDriveRange& range) {
    return range.burnt.meanAfr - range.burnt.meanTargetAfr;
}

void PrintDrives(const char* name, const std::vector<CorrectionDriveReport>& reports, int minSamples) {
    std::printf("%s: MAF range, per drive: used samples, sensed |error|, burnt AFR - target\n", name);
    for (int r = 0; r < kTuningRanges; ++r) {
        if (reports.front().ranges[static_cast<std::size_t>(r)].used < minSamples)
            continue;
        std::printf("  %3d..%3d", r * kTuningRangeWidth, (r + 1) * kTuningRangeWidth - 1);
        for (const CorrectionDriveReport& report : reports) {
            const CorrectionDriveRange& range = report.ranges[static_cast<std::size_t>(r)];
            std::printf("  | %4d %.3f %+.2f", range.used, range.sensedError, BurntOffset(range));
        }
        std::printf("\n");
    }
    std::printf("  points changed after each drive:");
    for (const CorrectionDriveReport& report : reports)
        std::printf(" %d", report.changedPoints);
    std::printf("\n");
}

// The AFR types: every visited part-load range comes within the band of its target by the third drive
// and never overshoots it by more than the band on the way. The voltage types, whose readings tell no
// ratio: every visited range's error comes down drive by drive, to a third of the first's or less.
TEST_P(TuningFromRecordedDrives, BringsEveryVisitedRangeToItsTarget) {
    const CorrectionCase& c = GetParam();
    CorrectionDriveSetup setup;
    setup.sensorType = c.sensorType;
    setup.nonLinearMeter = true;
    setup.targetAfr = [](const TargetGridModel::Choice&) { return EngineModel::kStoichiometricAfr; };
    setup.grid = SimulatedEngineGrid(c.sensorType, setup.targetAfr);
    setup.folder = temporary.path();
    CorrectionDrives drives(setup);

    const bool afr = isAfrSensor(c.sensorType);
    std::vector<CorrectionDriveReport> reports;
    for (int drive = 0; drive <= (afr ? kAfrDrives : kVoltageDrives); ++drive)
        reports.push_back(drives.Drive());
    PrintDrives(c.name, reports, setup.settings.minSamples);

    int visited = 0;
    for (std::size_t r = 0; r < kTuningRanges; ++r) {
        const CorrectionDriveRange& first = reports.front().ranges[r];
        if (first.used < setup.settings.minSamples)
            continue;
        ++visited;
        const CorrectionDriveRange& last = reports.back().ranges[r];
        if (afr) {
            EXPECT_LE(last.sensedError, kBand) << r;
            EXPECT_LE(std::abs(BurntOffset(last)), kBand) << r;
            for (const CorrectionDriveReport& report : reports) {
                // Past the target, away from where the first drive was, by no more than the band.
                EXPECT_GE(BurntOffset(report.ranges[r]) * (BurntOffset(first) > 0 ? 1 : -1), -kBand) << r;
            }
        } else {
            // The error the sensor shows never grows from drive to drive until it is within a third of
            // the first drive's, where the noise of the readings sets the floor; a narrow-band reading
            // held at its rail shows the same while the mixture moves, so the mixture burnt must come
            // closer with every drive until it is within the band.
            for (std::size_t drive = 1; drive < reports.size(); ++drive) {
                const CorrectionDriveRange& now = reports[drive].ranges[r];
                const CorrectionDriveRange& before = reports[drive - 1].ranges[r];
                if (now.sensedError > first.sensedError / kShrink) {
                    EXPECT_LE(now.sensedError, before.sensedError) << r << " " << drive;
                }
                if (std::abs(BurntOffset(before)) > kBand) {
                    EXPECT_LT(std::abs(BurntOffset(now)), std::abs(BurntOffset(before))) << r << " " << drive;
                }
            }
            EXPECT_LE(last.sensedError, first.sensedError / kShrink) << r;
        }
    }
    EXPECT_GE(visited, 4);
    EXPECT_GT(reports.front().changedPoints, 0);
}

// The sensor delay estimated from a drive's throttle steps comes within 50 ms of the exhaust's known
// transport delay at those steps.
TEST(SensorDelayEstimate, FindsTheSimulatedExhaustsDelay) {
    for (const CorrectionCase& c : kCases) {
        ConverterModel model;
        model.SetO2SensorType(c.sensorType);
        std::int64_t nowMs = 0;
        LogStore store;
        ModelPort port(model, nowMs);
        sendStreamStart(port);
        PacketPump pump;
        for (; nowMs < EngineModel::kCycleMs; nowMs += ConverterModel::kPacketIntervalMs)
            pump.Pump(model, nowMs, store);
        const RecordedRun runs[] = {recordedRun(store.lock())};
        const TargetAfr stoichiometric = [](const TargetGridModel::Choice&) { return EngineModel::kStoichiometricAfr; };
        const LogCorrectionContext context{.sensorType = c.sensorType,
                                           .targets = TargetLookup(SimulatedEngineGrid(c.sensorType, stoichiometric))};

        const std::vector<ThrottleStep> steps = throttleSteps(runs, context);
        std::vector<int> known;
        for (const ThrottleStep& step : steps)
            known.push_back(ExhaustPath::DelayMs(runs[0][step.sample].maf));
        ASSERT_FALSE(known.empty()) << c.name;
        std::sort(known.begin(), known.end());
        const int knownDelay = known[(known.size() - 1) / 2];
        const std::optional<DelayEstimate> estimate = estimateSensorDelay(runs, context);
        ASSERT_TRUE(estimate) << c.name;
        std::printf("%s: %d steps, estimate %d ms, known delay %d ms\n", c.name, estimate->steps, estimate->delayMs,
                    knownDelay);
        EXPECT_NEAR(estimate->delayMs, knownDelay, 50) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(SensorTypes, TuningFromRecordedDrives, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CorrectionCase>& info) { return info.param.name; });

} // namespace
