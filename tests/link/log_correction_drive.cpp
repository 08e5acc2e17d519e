/*
 * Runs tuning drives on the simulated engine and measures each one. Each Drive records one engine
 * cycle to a numbered .log through the recorder, loads that file back, and analyses it against the
 * table's throttle threshold, learned values and the target grid. Alongside, the meter sums what
 * the engine really burnt in each MAF range. The report puts these beside the samples the analysis
 * used and their weighted mean |error|. It also counts the proposed points that differ from the
 * table, before ReplaceOutputs applies each table's proposal, so the next Drive sends and runs on
 * the changed table.
 */
#include "log_correction_drive.h"

#include "converter_protocol.h"
#include "log_file.h"
#include "log_recorder.h"
#include "table_parameters.h"

#include <cmath>
#include <string>

namespace {

constexpr LogTpsRange kCalibration{kSimulatedTpsMin, kSimulatedTpsMax};

void RecordDrive(const CorrectionDriveSetup& setup, const TableImage& image, const std::filesystem::path& file,
                 RangeMeter& meter) {
    // The model is new for each drive, so only the table sent below carries over from earlier
    // drives.
    ConverterModel model;
    model.SetO2SensorType(setup.sensorType);
    model.SetNonLinearMeter(setup.nonLinearMeter);
    std::int64_t nowMs = 0;
    ModelPort port(model, nowMs);
    // The table goes out with the stream stopped, before the recorder and the stream start, so
    // every recorded packet comes from this table.
    SendTablesLive(port, image, LiveStream::Stopped);
    LogStore store;
    LogRecorder recorder(file, store, kCalibration);
    sendStreamStart(port);
    PacketPump pump;
    // Simulated time moves one packet interval per step through one engine cycle, and the meter
    // looks at the newest samples after each pump.
    for (; nowMs < EngineModel::kCycleMs; nowMs += ConverterModel::kPacketIntervalMs) {
        pump.Pump(model, nowMs, store);
        meter.Measure(store, model.Engine());
    }
    // Finish must come before Drive loads the file back, so the analysis reads the complete
    // recording.
    recorder.Finish();
}

LogCorrectionContext ContextOf(const CorrectionDriveSetup& setup, const TableModel& table) {
    LogCorrectionContext context{.sensorType = setup.sensorType,
                                 .tpsThreshold = table.content().set1[parameterIndex(Parameter::TpsThreshold)] & 0xFF,
                                 .targets = TargetLookup(setup.grid)};
    context.learned = table.content().LearnedValues;
    return context;
}

} // namespace

CorrectionDrives::CorrectionDrives(CorrectionDriveSetup setup) : setup(std::move(setup)) {
    table.replaceWithIdentity();
}

CorrectionDriveReport CorrectionDrives::Drive() {
    CorrectionDriveReport report;
    // The pre-increment numbers the files from 1: drive1.log, drive2.log, and so on.
    report.recording = setup.folder / ("drive" + std::to_string(++drives) + ".log");
    RangeMeter meter(setup.grid, setup.targetAfr);
    RecordDrive(setup, table.content().set1, report.recording, meter);

    LogStore loaded;
    loadLogFile(report.recording, loaded);
    const RecordedRun runs[] = {recordedRun(loaded.lock())};
    const LogCorrectionAnalysis analysis = analyseRuns(runs, ContextOf(setup, table), setup.settings);

    const std::array<RangeFigures, kTuningRanges> burnt = meter.Figures();
    for (std::size_t r = 0; r < report.ranges.size(); ++r) {
        CorrectionDriveRange& range = report.ranges[r];
        range.burnt = burnt[r];
        double weighted = 0;
        for (const TableStatistics& points : analysis.tables) {
            // Range r covers MAF r*kTuningRangeWidth up to (r+1)*kTuningRangeWidth-1, summed over
            // both tables of the analysis.
            for (std::size_t maf = r * kTuningRangeWidth; maf < (r + 1) * kTuningRangeWidth; ++maf) {
                range.used += points[maf].count;
                weighted += points[maf].count * std::abs(points[maf].meanError());
            }
        }
        // The error is weighted by count: counts 10 and 30 with |mean errors| 0.2 and 0.6 give
        // (2+18)/40 = 0.5. A range with no used samples reports 0 instead of dividing by zero.
        range.sensedError = range.used ? weighted / range.used : 0;
    }

    for (const int which : {kTableOne, kTableTwo}) {
        const TableProposal proposal = proposeTable(analysis.tables[static_cast<std::size_t>(which)], setup.settings);
        // Table two starts at Tab2FirstMaf and keeps its points at tab2Index(maf) in set1. A point
        // counts as changed only where the proposal holds a value that differs from the table's.
        for (int maf = which == kTableTwo ? Tab2FirstMaf : 0; maf < MafCount; ++maf) {
            const auto value = proposal[static_cast<std::size_t>(maf)];
            const int index = which == kTableTwo ? tab2Index(maf) : maf;
            if (value && *value != table.content().set1[static_cast<std::size_t>(index)])
                ++report.changedPoints;
        }
        table.ReplaceOutputs(which == kTableTwo, proposal);
    }
    return report;
}
