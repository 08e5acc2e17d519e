#pragma once
// Hand-built drives for the tests of the correction from recorded drives: a steady cruise sample to
// vary, runs made of it, and target grids whose cell choice is easy to follow.

#include "log_correction_settings.h"
#include "recorded_run.h"
#include "target_grid_model.h"
#include "target_lookup.h"

#include <cstddef>
#include <string>

namespace fixtures {

inline constexpr int kSampleMs = 10;
// The default sensor delay of the settings, in samples.
inline constexpr std::size_t kDefaultDelaySamples = 20;

inline constexpr std::uint16_t kPeriod3000Rpm = 500;
inline constexpr std::uint16_t kPeriod1200Rpm = 1250;
inline constexpr std::uint16_t kPeriod1199Rpm = 1251;

// 3000 rpm, 30 % throttle (with the raw calibration 0..100), MAF 100, the O2 on the target 14.7 AFR.
inline RecordedSample cruise() {
    return {.period = kPeriod3000Rpm, .maf = 100, .tps = 30, .o2 = 147, .converter = 100, .ect = 90};
}

inline RecordedRun steadyRun(std::size_t samples, RecordedSample sample = cruise()) {
    return RecordedRun(samples, sample);
}

// Throttle headers 100, 90, ..., 10 from the top, speeds 1000, 1500, ..., 5500 from the left.
inline TargetGridModel headedGrid(int minTps = 0, int maxTps = 100) {
    TargetGridModel grid;
    for (int row = 0; row < TargetLookup::kRows; ++row)
        grid.setCell(TargetGridModel::kHeaderColumn, row, std::to_string(100 - 10 * row));
    for (int column = 1; column <= TargetLookup::kColumns; ++column)
        grid.setCell(column, TargetGridModel::kHeaderRow, std::to_string(500 + 500 * column));
    grid.setCalibration(minTps, maxTps);
    return grid;
}

// The headed grid with one target everywhere; raw throttle is percent.
inline TargetGridModel uniformGrid(int target) {
    TargetGridModel grid = headedGrid();
    grid.FillTargets(target);
    return grid;
}

inline LogCorrectionContext contextFor(const TargetGridModel& grid, int sensorType = 1) {
    return LogCorrectionContext{.sensorType = sensorType,
                                .idleRpm = 1200,
                                .idleTps = 2,
                                .maxWindowSpan = 10,
                                .tpsThreshold = 255,
                                .targets = TargetLookup(grid)};
}

inline LogCorrectionFilters allFilters(bool on) {
    return {.idleAndFuelCut = on,
            .fullThrottle = on,
            .transients = on,
            .runStart = on,
            .o2Range = on,
            .learnedPoints = on,
            .coolant = on};
}

// Every filter on but the run start's, so that short runs are read from their first sample.
inline LogCorrectionSettings settingsWithoutRunStart() {
    LogCorrectionSettings settings;
    settings.filters = allFilters(true);
    settings.filters.runStart = false;
    return settings;
}

} // namespace fixtures
