// The X–Y view of the mixture error over a 10-hour drive (3.6 M samples): every sample judged by the
// filters of the correction from recorded drives, the used ones binned, and the points drawn from the
// bins, as the log page builds it off the GUI thread from the drive copied out of the store.
//
// Goal: under 100 ms in the Release build. Measured in the Release build on a two-core EPYC virtual
// machine shared with other builds (load average 3 to 5; medians of 5 repetitions): 41-58 ms (41-52 ms
// of CPU), 1560 points from 2.71 M used samples. zarni_chart_bench times the whole view in the window.

#include "mixture_xy.h"
#include "ten_hour_drive.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using namespace bench_drive;

void BM_MixtureXYTenHours(benchmark::State& state) {
    const std::vector<RecordedRun>& runs = tenHourRuns();
    const LogCorrectionContext context = benchContext();
    const LogCorrectionSettings settings = benchSettings();
    std::vector<MixtureXY::Point> points;
    long long used = 0;
    long long beyond = 0;
    for (auto _ : state) {
        const MixtureXY xy = mixtureXY(runs, context, settings);
        points = xy.points();
        used = xy.used();
        beyond = xy.beyond();
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kTenHours));
    // What the view shows: its points and the samples in them.
    state.counters["points"] = static_cast<double>(points.size());
    state.counters["used"] = static_cast<double>(used);
    state.counters["beyond"] = static_cast<double>(beyond);
}
BENCHMARK(BM_MixtureXYTenHours)->Unit(benchmark::kMillisecond);

} // namespace
