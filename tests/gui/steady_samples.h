#pragma once
// Samples of a steady drive for the window suites that judge the mixture: the converter passes the MAF
// 1:1, the engine turns at 2400 rpm, and the O2 is read in tenths of AFR against targets of 14.7; and
// the window set up to judge them so.

#include "gui_test_support.h"
#include "log_sample.h"
#include "main_window.h"
#include "o2_target_grid.h"
#include "table.h"

#include <QComboBox>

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

// The window as these samples are judged: an Innovate MTX-L (tenths of AFR), every target 14.7, the
// working table 1:1 as the samples' converter, and the window shown.
inline void SetUpForSteadySamples(TForm1& form) {
    Find<QComboBox>(&form, "ComboBoxO2")->setCurrentIndex(1);
    form.O2Grid()->Model().FillTargets(kTargetO2);
    form.WorkingTable()->ReplaceWithIdentity();
    form.show();
}
