#pragma once
// Driving the converter model in simulated time, without a port or a clock: the window's end of the
// line, the stream cut into samples of the log store, and the mixture the engine really burnt per MAF
// range at steady part load.

#include "byte_port.h"
#include "converter_model.h"
#include "log_store.h"
#include "table_image.h"
#include "target_grid_model.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

inline constexpr int kTuningRangeWidth = 32;
inline constexpr int kTuningRanges = MafCount / kTuningRangeWidth;

// What the window sends reaches the model at the simulated time. The stream itself is polled from the
// model, so there is nothing to read or purge here.
class ModelPort : public BytePort {
public:
    ModelPort(ConverterModel& model, const std::int64_t& nowMs) : model(model), nowMs(nowMs) {}
    int Write(const std::uint8_t* data, int count) override;
    int Read(std::uint8_t*, int) override { return 0; }
    void ClearInput() override {}
    void ClearOutput() override {}

private:
    ConverterModel& model;
    const std::int64_t& nowMs;
};

// Appends the packets the model has sent by nowMs to the store, skipping the first 8 bytes as the
// reader does.
class PacketPump {
public:
    void Pump(ConverterModel& model, std::int64_t nowMs, LogStore& store);

private:
    std::vector<std::uint8_t> pending;
    bool signOfLifeSkipped = false;
};

// The mixture the grid cell aims at, as an air-fuel ratio.
using TargetAfr = std::function<double(const TargetGridModel::Choice&)>;

// What the throttle calibration finds on the simulated engine.
inline constexpr int kSimulatedTpsMin = 18;
inline constexpr int kSimulatedTpsMax = 245;
inline constexpr int kThrottleHeaders[] = {100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
inline constexpr int kSpeedHeaders[] = {0, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 5000, 6000};

// A grid calibrated for the simulated engine, with the headers above and each cell aiming at the
// mixture targetAfr gives it, in the sensor's units.
TargetGridModel SimulatedEngineGrid(int sensorType, const TargetAfr& targetAfr);

// Steady part-load samples of one MAF range.
struct RangeFigures {
    int samples = 0;
    double meanError = 0; // mean |AFR - target AFR| of the mixture burnt
    double meanAfr = 0;
    double meanTargetAfr = 0;
};

// Gathers the burnt mixture per MAF range at steady part load, looking the target up as the tick does.
class RangeMeter {
public:
    RangeMeter(TargetGridModel grid, TargetAfr targetAfr) : grid(std::move(grid)), targetAfr(std::move(targetAfr)) {}
    // After the newest sample was appended.
    void Measure(const LogStore& store, const EngineModel& engine);
    std::array<RangeFigures, kTuningRanges> Figures() const;

private:
    struct Sums {
        int samples = 0;
        double error = 0;
        double afr = 0;
        double target = 0;
    };
    TargetGridModel grid;
    TargetAfr targetAfr;
    std::array<Sums, kTuningRanges> sums{};
};
