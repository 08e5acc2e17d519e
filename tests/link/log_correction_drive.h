#pragma once
// Tuning from recorded drives, on the simulated engine in simulated time: each drive runs one cycle of
// the engine with the autocorrection off on the table as it stands, is recorded to a .log by the
// recorder, read back from the file, analysed; the proposal of each table goes into the table, and the
// table is sent to the converter before the next drive.

#include "log_correction.h"
#include "model_drive.h"
#include "table_model.h"

#include <array>
#include <filesystem>

struct CorrectionDriveSetup {
    int sensorType = 1;
    bool nonLinearMeter = false; // EngineModel::SetNonLinearMeter
    TargetGridModel grid;        // calibrated and filled
    TargetAfr targetAfr;
    LogCorrectionSettings settings;
    std::filesystem::path folder; // where the drives are recorded
};

struct CorrectionDriveRange {
    int used = 0; // samples the analysis used
    // What the analysis saw: the mean over used samples of their point's |mean error|, in the sensor's
    // units (AFR or volts).
    double sensedError = 0;
    RangeFigures burnt; // what the engine really burnt at steady part load
};

struct CorrectionDriveReport {
    std::array<CorrectionDriveRange, kTuningRanges> ranges;
    int changedPoints = 0; // by the proposal applied after the drive
    std::filesystem::path recording;
};

class CorrectionDrives {
public:
    explicit CorrectionDrives(CorrectionDriveSetup setup);
    CorrectionDriveReport Drive();
    const TableModel& Table() const { return table; }

private:
    CorrectionDriveSetup setup;
    TableModel table;
    int drives = 0;
};
