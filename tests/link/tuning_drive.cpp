/*
 * Runs the autotune loop on the converter model in simulated time. At each packet interval the
 * pump moves the model's packets into the log store, a new RangeMeter starts at every engine cycle
 * boundary and measures each sample, and every tenth sample (once enough have gathered)
 * AutocorrStep decides on the newest window. TuningWindow turns each decision into the converter
 * commands the main window sends, keeping the track-bar range, pending correction, smoothing byte
 * and table between ticks. At the end the per-cycle figures, the last cycle's figures and the
 * window's state form the result.
 */
#include "tuning_drive.h"

#include "converter_model.h"
#include "converter_protocol.h"
#include "live_packet.h"
#include "log_store.h"
#include "table_model.h"
#include "table_parameters.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int kTickPackets = 10;
constexpr std::size_t kMafSmoothingEntry = parameterIndex(Parameter::SmoothMaf);

// What the main window does with the autotune messages while live data runs.
class TuningWindow {
public:
    // The table starts as the identity in the chosen output direction, which is what gets sent
    // before the run.
    TuningWindow(BytePort& port, bool inverted) : port(port) {
        table.SetInvert(inverted);
        table.replaceWithIdentity();
    }

    const TableModel& Table() const { return table; }

    void CarryOut(const TMsgAutocorrStep& step) {
        // Both track bars move, each sending the window command; they never invert.
        if (step.WindowStart != begin || step.WindowEnd != end) {
            begin = step.WindowStart;
            end = step.WindowEnd;
            SendWindow(port);
        }
        // The step is added before committing, so this tick's increment is part of what goes into
        // the table; a reset drops the pending correction without touching the table.
        if (step.ApplyNow) {
            SetCorrection(correction + step.CorrectionStep);
            Apply();
        } else if (step.ResetCorrection) {
            SetCorrection(0);
        } else {
            SetCorrection(correction + step.CorrectionStep);
        }
    }

    void CarryOut(const TMsgSmoothingStep& step) {
        if (step.NewSmoothing == kNoSmoothingChange)
            return;
        // The value goes into the smoothing box, which stores its percent as n x 1.28.
        smoothingBox = step.NewSmoothing;
        smoothing = storedFromBox(Parameter::SmoothMaf, std::to_string(step.NewSmoothing));
        // A smoothing change drops the pending correction and resends the tables carrying the new
        // byte.
        SetCorrection(0);
        SendTables(LiveStream::Running);
    }

    void SendTables(LiveStream stream) {
        // The window's smoothing byte overrides the table's own entry, so every table send carries
        // the current smoothing.
        TableImage image = table.content().set1;
        image[kMafSmoothingEntry] = smoothing;
        SendTablesLive(port, image, stream);
    }

    int SmoothingBox() const { return smoothingBox; }
    int Smoothing() const { return smoothing; }
    int Applied() const { return applied; }

private:
    void SetCorrection(int value) {
        // Clamped before comparing: 250 + 10 lands at 255, and a further step at 255 sends
        // nothing.
        value = std::clamp(value, -255, 255);
        if (value == correction)
            return;
        correction = value;
        SendCorrection(port, correction);
    }

    void Apply() {
        // After the commit the pending correction returns to zero and the corrected table goes out
        // while the stream runs.
        table.ApplyCorrection(correction, begin, end, CorrectionScope::Centre);
        ++applied;
        SetCorrection(0);
        SendTables(LiveStream::Running);
    }

    BytePort& port;
    TableModel table;
    int begin = 0;
    int end = 0;
    int correction = 0;
    // Initialised from the identity table; table is declared earlier, so it is built first.
    int smoothing = table.content().set1[kMafSmoothingEntry];
    int smoothingBox = std::stoi(shownInBox(Parameter::SmoothMaf, smoothing));
    int applied = 0;
};

} // namespace

TuningResult DriveWithAutotune(TuningSetup setup) {
    ConverterModel model;
    model.SetO2SensorType(setup.options.SensorType);
    model.SetFallingMeter(setup.options.OutputInverted);
    model.SetNonLinearMeter(setup.nonLinearMeter);
    std::int64_t nowMs = 0;
    ModelPort port(model, nowMs);
    TuningWindow window(port, setup.options.OutputInverted);
    // The window sends the 1:1 table before the run, as a table write would have left it.
    window.SendTables(LiveStream::Stopped);
    // Each cycle is measured on its own. The measurement looks the cell up in its own copy of the grid,
    // so the drive's grid is consulted as the tick does.
    std::vector<RangeMeter> meters;

    AutocorrState state;
    LiveCounters counters;
    LogStore store;
    sendStreamStart(port);
    PacketPump pump;
    const std::int64_t driveMs = static_cast<std::int64_t>(setup.cycles) * EngineModel::kCycleMs;
    // One iteration per packet interval up to cycles x kCycleMs.
    for (; nowMs < driveMs; nowMs += ConverterModel::kPacketIntervalMs) {
        pump.Pump(model, nowMs, store);
        const std::size_t n = store.size();
        // The first iteration is at nowMs 0, a boundary, so meters.back() below always has a
        // meter.
        if (nowMs % EngineModel::kCycleMs == 0)
            meters.emplace_back(setup.grid, setup.targetAfr);
        meters.back().Measure(store, model.Engine());
        // A tick needs at least kAutocorrMinSamples samples and a count that is a multiple of 10,
        // giving one tick per ten packets.
        if (n < kAutocorrMinSamples || n % kTickPackets != 0)
            continue;
        AutocorrDecision decision;
        {
            LogStore::View view = store.lock();
            std::array<LogSample, kCorrectionWindowSamples> newest;
            // Index n - size + k ends at n - 1, so newest holds the latest samples oldest first.
            for (std::size_t k = 0; k < newest.size(); ++k)
                newest[k] = view[n - newest.size() + k];
            decision = AutocorrStep(view, n - 1, correctionWindow(newest), setup.options, state, counters,
                                    window.Table().content().LearnedValues, setup.grid);
        }
        // The smoothing step runs first, so this tick's correction step adds onto the zero it
        // leaves.
        if (decision.smoothing)
            window.CarryOut(*decision.smoothing);
        window.CarryOut(decision.step);
    }

    TuningResult result;
    for (const RangeMeter& meter : meters)
        result.rangesByCycle.push_back(meter.Figures());
    result.ranges = result.rangesByCycle.back();
    result.learned = window.Table().content().LearnedValues;
    result.applied = window.Applied();
    result.smoothingBox = window.SmoothingBox();
    result.smoothing = window.Smoothing();
    return result;
}
