#pragma once
// The autotune driven on the simulated engine in simulated time: the core's autocorrection and table
// model are fed by the converter model packet by packet, with a tick every tenth packet, and the main
// window's part (track bars, pending correction, apply, smoothing) is carried out as the window does,
// over the converter's own commands. No port and no clock.

#include "autocorrection.h"
#include "model_drive.h"
#include "table_image.h"
#include "target_grid_model.h"

#include <array>
#include <vector>

struct TuningSetup {
    AutocorrOptions options; // the sensor type and the output direction included
    TargetGridModel grid;    // calibrated and filled
    TargetAfr targetAfr;
    int cycles = 1; // of the engine's drive
    bool nonLinearMeter = false; // EngineModel::SetNonLinearMeter
};

struct TuningResult {
    // Steady part-load samples of each MAF range in each cycle of the drive, and in its last.
    std::vector<std::array<RangeFigures, kTuningRanges>> rangesByCycle;
    std::array<RangeFigures, kTuningRanges> ranges;
    MafValues learned{};
    int applied = 0;      // corrections committed into the table
    int smoothingBox = 0; // the MAF smoothing box at the end, in percent
    int smoothing = 0;    // the MAF smoothing byte the converter works with then
};

TuningResult DriveWithAutotune(TuningSetup setup);
