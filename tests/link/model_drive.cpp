/*
 * Drives the converter model in simulated time for the tests. ModelPort hands each written byte to
 * the model along with the current simulated time. PacketPump turns the model's output into stored
 * samples. RangeMeter sums the AFR the engine really burns against the grid's target, per MAF
 * range. A drive writes through the port, calls Pump and Measure once per packet interval, and
 * reads Figures at the end.
 */
#include "model_drive.h"

#include "live_packet.h"
#include "live_processing.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

namespace {

// A sample counts as steady when the MAF is within this of the sample a correction window earlier.
constexpr int kSteadyMaf = 3;

} // namespace

int ModelPort::Write(const std::uint8_t* data, int count) {
    model.Feed(std::span(data, static_cast<std::size_t>(count)), nowMs);
    // Returns the full count, so callers never see a short write.
    return count;
}

// Bytes may be split across polls, so they collect in pending and only whole packets are stored.
// The first whole packet is the sign of life and is dropped unstored, once per pump.
void PacketPump::Pump(ConverterModel& model, std::int64_t nowMs, LogStore& store) {
    const ConverterModel::Bytes bytes = model.Poll(nowMs);
    pending.insert(pending.end(), bytes.begin(), bytes.end());
    if (!signOfLifeSkipped && pending.size() >= LivePacket::kSize) {
        pending.erase(pending.begin(), pending.begin() + LivePacket::kSize);
        signOfLifeSkipped = true;
    }
    for (; pending.size() >= LivePacket::kSize; pending.erase(pending.begin(), pending.begin() + LivePacket::kSize)) {
        LivePacket packet;
        std::copy_n(pending.begin(), LivePacket::kSize, packet.bytes.begin());
        store.append(packet.toSample(false, 0));
    }
}

void RangeMeter::Measure(const LogStore& store, const EngineModel& engine) {
    // Only part load counts, and only once the store holds a full correction window.
    if (store.size() < kCorrectionWindowSamples || !engine.PartLoad())
        return;
    const std::vector<LogSample> recent = store.newest(kCorrectionWindowSamples);
    const LogSample& sample = recent.back();
    const int maf = sample[LogSeries::MAF];
    // The newest sample is steady only if its MAF is within kSteadyMaf of the window's oldest: 120
    // against 118 counts, 120 against 116 does not.
    if (std::abs(maf - recent.front()[LogSeries::MAF]) > kSteadyMaf)
        return;
    const double target = targetAfr(grid.TargetAt(sample[LogSeries::TPS], RpmFromPeriod(sample[LogSeries::RPM])));
    Sums& range = sums[static_cast<std::size_t>(maf / kTuningRangeWidth)];
    range.error += std::abs(engine.Afr() - target);
    range.afr += engine.Afr();
    range.target += target;
    ++range.samples;
}

TargetGridModel SimulatedEngineGrid(int sensorType, const TargetAfr& targetAfr) {
    TargetGridModel grid;
    grid.setCalibration(kSimulatedTpsMin, kSimulatedTpsMax);
    for (int row = 0; row < 10; ++row)
        grid.setCell(TargetGridModel::kHeaderColumn, row, std::to_string(kThrottleHeaders[row]));
    for (int column = 1; column <= 10; ++column)
        grid.setCell(column, TargetGridModel::kHeaderRow, std::to_string(kSpeedHeaders[column - 1]));
    for (int row = 0; row < 10; ++row) {
        for (int column = 1; column <= 10; ++column)
            grid.setCell(column, row, std::to_string(EngineModel::O2Reading(targetAfr({column, row, 0}), sensorType)));
    }
    return grid;
}

std::array<RangeFigures, kTuningRanges> RangeMeter::Figures() const {
    std::array<RangeFigures, kTuningRanges> figures{};
    for (std::size_t r = 0; r < sums.size(); ++r) {
        const Sums& s = sums[r];
        // Each range is averaged over its own samples. Ranges without samples stay
        // value-initialised.
        if (s.samples > 0)
            figures[r] = {s.samples, s.error / s.samples, s.afr / s.samples, s.target / s.samples};
    }
    return figures;
}
