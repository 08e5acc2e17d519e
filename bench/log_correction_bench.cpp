// The correction from recorded drives over a 10-hour drive (3.6 M samples): the copy of the drive out
// of the log store, the analysis with the proposal for both tables, and the sensor delay estimate.
//
// Goal: analysis and proposal within 200 ms in the Release build. Measured in the Release build on a
// two-core EPYC virtual machine shared with other builds (load average 3 to 7; medians of 5 to 10
// repetitions): analysis and proposal 46-101 ms (46-61 ms of CPU; it was 119-182 ms, 64-111 ms of
// CPU, while the throttle percent was a call per sample and each sample asked the sensor type's kind
// anew, and 560-730 ms, 350-430 ms of CPU, while every sample worked out its engine speed with the
// exact rounding, chose its grid cell twice and the MAF spread ran through queues whose branches the
// noise mispredicts); the copy out of the store 16-38 ms; the delay estimate 16-30 ms (534 steps,
// 240 ms, the drive's own delay).

#include "log_correction.h"
#include "sensor_delay_estimate.h"
#include "ten_hour_drive.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace bench_drive;

void BM_RecordedRunTenHours(benchmark::State& state) {
    LogStore& store = tenHourStore();
    for (auto _ : state)
        benchmark::DoNotOptimize(recordedRun(store.lock()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kTenHours));
}
BENCHMARK(BM_RecordedRunTenHours)->Unit(benchmark::kMillisecond);

void BM_AnalyseAndProposeTenHours(benchmark::State& state) {
    const std::vector<RecordedRun>& runs = tenHourRuns();
    const LogCorrectionContext context = benchContext();
    const LogCorrectionSettings settings = benchSettings();
    LogCorrectionAnalysis analysis;
    for (auto _ : state) {
        analysis = analyseRuns(runs, context, settings);
        benchmark::DoNotOptimize(proposeTable(analysis.tables[kTableOne], settings));
        benchmark::DoNotOptimize(proposeTable(analysis.tables[kTableTwo], settings));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kTenHours));
    // What the drive gave, to show it is varied: the share used and the share of each drop reason.
    const auto share = [&](long long n) {
        return 100.0 * static_cast<double>(n) / static_cast<double>(analysis.read);
    };
    state.counters["used_pct"] = share(analysis.used);
    static constexpr const char* kReasons[] = {"runStart", "idle",     "full", "transient",
                                               "o2Range",  "noTarget", "cold", "learned"};
    for (std::size_t r = 0; r < analysis.dropped.size(); ++r)
        state.counters[std::string(kReasons[r]) + "_pct"] = share(analysis.dropped[r]);
}
BENCHMARK(BM_AnalyseAndProposeTenHours)->Unit(benchmark::kMillisecond);

void BM_EstimateSensorDelayTenHours(benchmark::State& state) {
    const std::vector<RecordedRun>& runs = tenHourRuns();
    const LogCorrectionContext context = benchContext();
    std::optional<DelayEstimate> estimate;
    for (auto _ : state)
        benchmark::DoNotOptimize(estimate = estimateSensorDelay(runs, context));
    state.counters["delay_ms"] = estimate ? estimate->delayMs : -1;
    state.counters["steps"] = estimate ? estimate->steps : 0;
}
BENCHMARK(BM_EstimateSensorDelayTenHours)->Unit(benchmark::kMillisecond);

} // namespace
