#pragma once
// A generated 10-hour drive (3.6 M samples) for the benchmarks of the correction from recorded drives:
// in a log store and copied out of it once, with the target grid, context and settings they read it
// with.

#include "log_correction_settings.h"
#include "log_store.h"
#include "recorded_run.h"

#include <cstddef>
#include <vector>

namespace bench_drive {

inline constexpr std::size_t kTenHours = 3'600'000;

// Filled on first use from a fixed seed.
LogStore& tenHourStore();
// The store's drive, copied out once.
const std::vector<RecordedRun>& tenHourRuns();
// Throttle calibration 20..220, targets 14.7 AFR but 12.8 in the top row, learned points at MAF 40..49.
LogCorrectionContext benchContext();
// The defaults with the coolant filter on at 60 and a 240 ms delay (the drive's own).
LogCorrectionSettings benchSettings();

} // namespace bench_drive
