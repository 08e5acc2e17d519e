#pragma once
// What the correction from recorded drives is told: the user's settings for it (kept between runs)
// and what it takes from the window (sensor, thresholds, targets, learned points).

#include "table_image.h"
#include "target_lookup.h"

#include <array>

struct LogCorrectionFilters {
    bool idleAndFuelCut = true;
    bool fullThrottle = true;
    bool transients = true;
    bool runStart = true;
    bool o2Range = true;
    bool learnedPoints = true;
    bool coolant = false;
    friend bool operator==(const LogCorrectionFilters&, const LogCorrectionFilters&) = default;
};

struct LogCorrectionSettings {
    int delayMs = 200;         // an O2 sample is matched to the MAF sample this long before it
    int strengthPercent = 50;  // share of the computed change that is proposed
    int maxStep = 8;           // largest proposed change per point, in counts
    int minSamples = 30;       // fewest used samples for a point to get a proposal
    int throttleRate = 10;     // % a second; faster throttle movement counts as a transient
    int coolantMin = 0;        // ECT series value below which the engine counts as cold
    LogCorrectionFilters filters;
    friend bool operator==(const LogCorrectionSettings&, const LogCorrectionSettings&) = default;
};

// Samples of a run's first seconds are left out by the run-start filter.
inline constexpr int kRunStartSeconds = 10;
// Above this throttle the ECU runs its power mixture.
inline constexpr int kFullThrottlePercentLimit = 95;

struct LogCorrectionContext {
    int sensorType = 1;
    int idleRpm = 1200;
    int idleTps = 2;       // %
    int maxWindowSpan = 10; // MAF counts
    int tpsThreshold = 0;  // raw throttle above which table 2 is in effect
    bool outputInverted = false;
    TargetLookup targets;
    MafValues learned{};
};

// Why a sample was not used, in the order the filters are tried; a sample counts for the first only.
enum class DropReason { RunStart, IdleOrFuelCut, FullThrottle, Transient, O2Range, NoTarget, Coolant, Learned };
inline constexpr int kDropReasonCount = 8;
