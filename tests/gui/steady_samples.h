#pragma once
// Samples of a steady drive for the window suites that judge the mixture: the converter passes the MAF
// 1:1, the engine turns at 2400 rpm, and the O2 is read in tenths of AFR against targets of 14.7.

#include "log_sample.h"

inline constexpr int kTargetO2 = 147;
inline constexpr int kPeriod2400Rpm = 625;

inline LogSample SteadySample(int maf, int tps, int o2) {
    LogSample sample;
    sample[LogSeries::MAF] = maf;
    sample[LogSeries::Converter] = maf;
    sample[LogSeries::TPS] = tps;
    sample[LogSeries::RPM] = kPeriod2400Rpm;
    sample[LogSeries::O2] = o2;
    return sample;
}
