#pragma once
// How long the O2 sensor takes to see what the engine burns, estimated from a drive: where the throttle
// closes or opens across the forced-idle threshold at speed, the ECU cuts or restores the fuel at
// once, and the sensor's reading follows after the exhaust's delay.

#include "log_correction_settings.h"
#include "recorded_run.h"

#include <optional>
#include <span>
#include <vector>

struct DelayEstimate {
    int delayMs = 0;
    int steps = 0; // throttle steps the median was taken over
};

struct ThrottleStep {
    std::size_t run = 0;    // which of the runs
    std::size_t sample = 0; // the first sample after the step
    int responseMs = 0;     // until the O2 reading had moved half the way
};

// The drive's throttle steps into and out of forced idle at which the O2 reading moved clearly.
std::vector<ThrottleStep> throttleSteps(std::span<const RecordedRun> runs, const LogCorrectionContext& context);

// The median, over the drive's throttle steps into and out of forced idle, of the time from the step
// until the O2 reading has moved half the way to where it settles. None without such a step.
std::optional<DelayEstimate> estimateSensorDelay(std::span<const RecordedRun> runs, const LogCorrectionContext& context);
