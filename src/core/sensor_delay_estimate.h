#pragma once
// How long the O2 sensor takes to see what the engine burns, estimated from a drive: where the throttle
// closes or opens across the forced-idle threshold at speed, the ECU cuts or restores the fuel at
// once, and the sensor's reading follows after the exhaust's delay.

#include "log_correction_settings.h"
#include "recorded_run.h"

#include <optional>
#include <span>

struct DelayEstimate {
    int delayMs = 0;
    int steps = 0; // throttle steps the median was taken over
};

// The median, over the drive's throttle steps into and out of forced idle, of the time from the step
// until the O2 reading has moved a fifth of the way to where it settles. None without such a step.
std::optional<DelayEstimate> estimateSensorDelay(std::span<const RecordedRun> runs, const LogCorrectionContext& context);
