// The text exports of a long run, 1 M samples (about 2 h 47 min of live data), encoded in memory: the
// CSV and the MSL. Both encode under the store's lock, so a live run's appends wait meanwhile (the
// reader's hand-off queues the packets; nothing is lost), and the user waits for the file.
//
// Goal: each within a second for this run. Measured in the Release build on a two-core EPYC virtual
// machine (medians of runs beside other work, CPU time): CSV 350-400 ms (58 MB; the enrichment's full
// resolution costs nothing measurable over whole percent); MSL 180-215 ms (47-48 MB) for an AFR
// sensor and a voltage one alike. The MSL took 660-700 ms while it worked out every value's text
// anew; it now takes the texts of byte values (throttle %, enrichment, O2) from tables made once.

#include "log_csv.h"
#include "log_msl.h"
#include "log_store.h"
#include "numbered_samples.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace {

constexpr std::size_t kSamples = 1'000'000;

LogStore& longRun() {
    static LogStore store;
    if (store.size() == 0)
        for (std::size_t n = 0; n < kSamples; ++n)
            store.append(numberedSample(n));
    return store;
}

int table(int maf, int tps) {
    return (maf + tps) % 256;
}

void BM_EncodeCsv(benchmark::State& state) {
    LogStore& store = longRun();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string csv = encodeLogCsv(store.lock(), table);
        bytes = csv.size();
        benchmark::DoNotOptimize(csv.data());
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_EncodeCsv)->Unit(benchmark::kMillisecond);

void BM_EncodeMsl(benchmark::State& state) {
    LogStore& store = longRun();
    const MslExport how{.program = "ZarniConfigurator V3.6A",
                        .captureDate = "2026-12-11 14:05:33",
                        .sensorType = static_cast<int>(state.range(0)),
                        .tpsMin = 20,
                        .tpsMax = 220};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string msl = encodeLogMsl(store.lock(), table, how);
        bytes = msl.size();
        benchmark::DoNotOptimize(msl.data());
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
// An AFR sensor and a voltage one: their O2 texts are made differently.
BENCHMARK(BM_EncodeMsl)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
