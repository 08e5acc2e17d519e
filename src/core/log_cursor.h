#pragma once
// Where the log chart's cursor goes: the sample nearest a time on the chart, a step by the keys within
// the store, and the view of the same width centred on a sample.

#include "log_view.h"

#include <cstddef>

// Shift with an arrow key steps a second of samples.
inline constexpr long kCursorSecond = 1000 / kSampleMs;

// The sample nearest a time in seconds on the chart's time axis, within a store of n > 0 samples.
long sampleNearest(double seconds, std::size_t n);

// index moved by step samples, within a store of n > 0 samples.
long steppedSample(long index, long step, std::size_t n);

struct SampleRange {
    long first = 0;
    long last = 0;
    friend bool operator==(const SampleRange&, const SampleRange&) = default;
};

// The view as wide as first..last with index in its middle, moved back inside a store of n > 0 samples
// where it would pass either end (narrowed only when the store is narrower).
SampleRange centredView(long first, long last, long index, std::size_t n);
