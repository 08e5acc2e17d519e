#pragma once
// The texts of the log correction page that say what was read and how, in either language.

#include "language.h"
#include "log_correction.h"
#include "sensor_delay_estimate.h"

#include <QString>

#include <optional>

struct LogCorrectionSource {
    long long driveSamples = 0;
    int addedLogs = 0;
    QString sensorName;
    int tpsThreshold = 0;
    int idleRpm = 0;
    int idleTps = 0;
    int maxWindowSpan = 0;
};

// Which drives were read, and with which of the window's settings, since a .log holds none of them.
QString LogCorrectionSourceText(const LogCorrectionSource& source, Language language);
// How many samples were read, how many each filter dropped, how many were used.
QString LogCorrectionSummaryText(const LogCorrectionAnalysis& analysis, Language language);
QString DelayEstimateText(const std::optional<DelayEstimate>& estimate, Language language);
QString TableDiffersText(int points, Language language);
