/*
 * Generates a fixed ten-hour drive sample by sample and keeps it in a store that is filled on
 * first use, along with the target grid, correction context and settings the benchmarks read it
 * with. DriveGenerator draws each stretch's kind, aims and length from a shift-and-xor generator
 * with a fixed seed. Each sample then moves speed and throttle toward the aims, and the mixture
 * passes through a ring buffer so the O2 reading lags behind. tenHourRuns copies the store's
 * contents once, so every benchmark sees the same drive.
 */
#include "ten_hour_drive.h"

#include "target_grid_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace bench_drive {

namespace {

constexpr int kTpsMin = 20;
constexpr int kTpsMax = 220;
constexpr int kPeriodScale = 1500000;

// A drive of idling, cruising at changing speeds and loads, coasting with the fuel cut and short
// wide-open pulls, in stretches of random length, from a fixed seed. The throttle and the speed move
// towards each stretch's aim; the O2 sensor reads the mixture 240 ms late, with noise.
class DriveGenerator {
public:
    LogSample next() {
        if (left == 0)
            startStretch();
        --left;
        // Speed moves at most 25 rpm and throttle at most 3 per sample. Going from idle at 850 to
        // the wide-open aim of 6000 therefore takes 206 samples.
        rpm += std::clamp(aimRpm - rpm, -25.0, 25.0);
        tps += std::clamp(aimTps - tps, -3.0, 3.0);
        const double load = (tps - kTpsMin) / (kTpsMax - kTpsMin);
        // For example, at 3250 rpm and load 0.5 this gives 6 + 0.5 × 140 = 76, plus noise of up to
        // ±2, clamped to a byte.
        const int maf = std::clamp(static_cast<int>(6 + rpm / 6500 * (40 + 200 * load)) + noise(2), 0, 255);
        // Fuel is cut only at 1200 rpm or more with the throttle nearly closed. Idle at 850 rpm is
        // not cut; coasting stretches are.
        const bool fuelCut = rpm >= 1200 && load <= 0.02;
        const int target = load > 0.9 ? 128 : 147;
        // The table's error: lean around MAF 64, rich around 190.
        const double tableError = 8 * std::sin(maf / 255.0 * 2 * 3.14159);
        // The buffer is written at slot written % 25 and read at the next slot, which is the
        // oldest. So O2 shows the mixture from 24 samples earlier, and the first 24 samples read
        // the array's zeros.
        mixture[written % mixture.size()] = fuelCut ? 220 : static_cast<int>(target + tableError) + noise(6);
        const int o2 = std::clamp(mixture[(written + 1) % mixture.size()], 0, 255);
        ++written;

        LogSample sample;
        // RPM is stored as kPeriodScale divided by the speed, so a faster engine gives a smaller
        // value. At 850 rpm it is 1764.
        sample[LogSeries::RPM] = static_cast<int>(kPeriodScale / rpm);
        sample[LogSeries::MAF] = maf;
        sample[LogSeries::TPS] = static_cast<int>(tps);
        sample[LogSeries::O2] = o2;
        sample[LogSeries::Converter] = std::clamp(maf + 3, 0, 255);
        // Coolant rises by 1 every 4000 samples, from 20 up to 90. With benchSettings' minimum of
        // 60, the first 160000 samples fall below it.
        sample[LogSeries::ECT] = std::min<int>(90, 20 + static_cast<int>(written / 4000));
        return sample;
    }

private:
    std::uint64_t random() {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    }
    int uniform(int low, int high) {
        return low + static_cast<int>(random() % static_cast<std::uint64_t>(high - low + 1));
    }
    int noise(int amplitude) { return uniform(-amplitude, amplitude); }

    void startStretch() {
        // The stretches come out as 15% idle, 15% coasting, 6% wide open and 64% cruise.
        const int kind = uniform(0, 99);
        if (kind < 15) { // idle
            aimRpm = 850;
            aimTps = kTpsMin;
            left = static_cast<std::size_t>(uniform(500, 6000));
        } else if (kind < 30) { // coasting, fuel cut
            aimRpm = uniform(1500, 3500);
            aimTps = kTpsMin;
            left = static_cast<std::size_t>(uniform(200, 800));
        } else if (kind < 36) { // wide open
            aimRpm = 6000;
            aimTps = kTpsMax;
            left = static_cast<std::size_t>(uniform(200, 600));
        } else { // cruise
            aimRpm = uniform(1400, 4500);
            aimTps = uniform(kTpsMin + 10, kTpsMin + 150);
            left = static_cast<std::size_t>(uniform(300, 3000));
        }
    }

    std::uint64_t seed = 0x9E3779B97F4A7C15ull;
    std::size_t left = 0;
    double rpm = 850;
    double tps = kTpsMin;
    double aimRpm = 850;
    double aimTps = kTpsMin;
    std::array<int, 25> mixture{}; // the exhaust between the engine and the sensor
    std::size_t written = 0;
};

// Throttle headers 100..10 %, speeds 1000..5500 rpm, 14.7 AFR but 12.8 in the top row.
TargetGridModel benchGrid() {
    TargetGridModel grid;
    for (int row = 0; row < 10; ++row)
        grid.setCell(TargetGridModel::kHeaderColumn, row, std::to_string(100 - 10 * row));
    for (int column = 1; column <= 10; ++column)
        grid.setCell(column, TargetGridModel::kHeaderRow, std::to_string(500 + 500 * column));
    grid.FillTargets(147);
    // Row 0 is the 100% throttle row, so its targets are 128, the same value the generator aims
    // for above 90% load.
    for (int column = 1; column <= 10; ++column)
        grid.setCell(column, 0, "128");
    grid.setCalibration(kTpsMin, kTpsMax);
    return grid;
}

} // namespace

LogStore& tenHourStore() {
    static LogStore store;
    // The static initializer runs once, even across threads, and appends all 3.6 M samples on the
    // first call. Later calls just return the filled store.
    static const bool filled = [] {
        DriveGenerator drive;
        for (std::size_t n = 0; n < kTenHours; ++n)
            store.append(drive.next());
        return true;
    }();
    (void)filled;
    return store;
}

const std::vector<RecordedRun>& tenHourRuns() {
    static const std::vector<RecordedRun> runs{recordedRun(tenHourStore().lock())};
    return runs;
}

LogCorrectionContext benchContext() {
    LogCorrectionContext context{.sensorType = 1, .tpsThreshold = 180, .targets = TargetLookup(benchGrid())};
    // Each learned entry for MAF 40 to 49 is set to maf + 2; for example, MAF 45 gets 47.
    for (int maf = 40; maf < 50; ++maf)
        context.learned[static_cast<std::size_t>(maf)] = maf + 2;
    return context;
}

LogCorrectionSettings benchSettings() {
    LogCorrectionSettings settings;
    settings.filters.coolant = true;
    settings.coolantMin = 60;
    settings.delayMs = 240;
    return settings;
}

} // namespace bench_drive
