#pragma once
// The n-th sample of the long logs the log benchmarks build: every series varies, the signed ones
// over their whole range, and the marker key is held for 2 s of every 30.

#include "log_sample.h"

#include <cstddef>

inline LogSample numberedSample(std::size_t n) {
    LogSample s;
    for (int series = 0; series < kLogSeriesCount; ++series)
        s.values[static_cast<std::size_t>(series)] =
            static_cast<int>((n * 7 + static_cast<std::size_t>(series) * 13) % 256);
    s[LogSeries::Marker] = n % 3000 < 200 ? 128 : 0;
    s[LogSeries::RPM] = static_cast<int>((n * 263) % 65536);
    s[LogSeries::Corr] = static_cast<int>(n % 511) - 255;
    s[LogSeries::LogCorr] = 255 - static_cast<int>(n % 511);
    return s;
}
