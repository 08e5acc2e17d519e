/*
 * Pure helpers that the log chart calls to decide what to draw and how to label it. viewSpanFor
 * picks a sampling step from the view's length, and drawnIndexes walks the store with that step.
 * sampleTimeText and indexAtSeconds convert between sample indexes and time on the 10 ms grid.
 * drawnValue maps one sample to each series' plotted integer, and nearestDrawnPoint maps a time
 * back to a drawn point. None of them keeps state.
 */
#include "log_view.h"

#include "live_processing.h"
#include "numbers.h"

#include <algorithm>

namespace {

// Derived from kSampleMs of 10: 100 samples a second, 6000 a minute, 360000 an hour.
constexpr long kSamplesPerHour = 360000;
constexpr long kSamplesPerMinute = 6000;
constexpr long kSamplesPerSecond = 100;

} // namespace

ViewSpan viewSpanFor(long count) {
    ViewSpan view;
    // Integer division, so any view under 860 samples gets step 1; 43000 samples give step 100,
    // which reads "1.00s".
    view.step = std::max(count / kViewPoints, 1L);
    if (view.step <= 1) {
        view.text = "0.01s";
        return view;
    }
    // Whole seconds are not taken modulo a minute: a long log's step of 8372 reads 83.72s.
    const long seconds = view.step / kSamplesPerSecond;
    // Hundredths below 10 get a padding zero: a step of 205 gives "2" + ".0" + "5", that is
    // "2.05s".
    const long hundredths = view.step % kSamplesPerSecond;
    view.text = std::to_string(seconds) + (hundredths < 10 ? ".0" : ".") + std::to_string(hundredths) + "s";
    return view;
}

std::vector<std::size_t> drawnIndexes(long first, long last, long step, std::size_t n) {
    std::vector<std::size_t> indexes;
    if (n < kMinChartSamples || step < 1)
        return indexes;
    // One step past each end, clamped to the store, so the line runs off both chart edges; first
    // 0, last 1000, step 3 in 5000 samples gives 0, 3, ..., 1002, 335 indexes, as the reserve
    // works out.
    const long from = std::max(first - step, 0L);
    const long to = std::min(last + step, static_cast<long>(n) - 1);
    // A view lying wholly past the store's end leaves from above to.
    if (from > to)
        return indexes;
    indexes.reserve(static_cast<std::size_t>((to - from) / step + 1));
    for (long index = from; index <= to; index += step)
        indexes.push_back(static_cast<std::size_t>(index));
    return indexes;
}

std::string sampleTimeText(long index) {
    // Negative indexes label as 0:0:0:0.
    index = std::max(index, 0L);
    const long hours = index / kSamplesPerHour;
    const long minutes = index % kSamplesPerHour / kSamplesPerMinute;
    const long seconds = index % kSamplesPerMinute / kSamplesPerSecond;
    // Leftover samples times 10 ms: index 12345 gives 0 h, 2 min, 3 s and 45 × 10, so "0:2:3:450".
    const long milliseconds = index % kSamplesPerSecond * kSampleMs;
    return std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(seconds) + ":" +
           std::to_string(milliseconds);
}

long indexAtSeconds(double seconds) {
    // Written as a negation so that NaN also gives 0.
    if (!(seconds > 0))
        return 0;
    // Whole milliseconds first, as the axis' time reads them, then 10 ms per sample.
    return static_cast<long>(seconds * 1000.0 + 1e-6) / kSampleMs;
}

long double enrichmentPercent(int value) {
    // 144 gives 16 × 0.78125 = 12.5 %; 0 gives -100 %.
    return (value - 128) * 0.78125L;
}

int engineSpeedShown(int period) {
    return period == 0 ? 0 : RpmFromPeriod(period);
}

int drawnValue(ChartSeries series, const LogSample& sample, const std::function<int(int maf, int tps)>& tab) {
    switch (series) {
    case ChartSeries::Maf:
        return sample[LogSeries::MAF];
    case ChartSeries::Tps:
        return sample[LogSeries::TPS];
    case ChartSeries::Converter:
        return sample[LogSeries::Converter];
    case ChartSeries::Tab:
        // The only series not stored in the sample; it is computed from the sample's MAF and TPS
        // by the caller's table.
        return tab(sample[LogSeries::MAF], sample[LogSeries::TPS]);
    case ChartSeries::Marker:
        return sample[LogSeries::Marker];
    case ChartSeries::Enrichment:
        // Half-even rounding: 144's 12.5 % draws as 12.
        return roundHalfEven(enrichmentPercent(sample[LogSeries::Enrichment]));
    case ChartSeries::Rpm:
        // Drawn in hundreds of rpm, truncated: 3050 rpm draws as 30.
        return engineSpeedShown(sample[LogSeries::RPM]) / 100;
    case ChartSeries::O2:
        return sample[LogSeries::O2];
    case ChartSeries::Corr:
        return sample[LogSeries::Corr];
    case ChartSeries::Iat:
        return sample[LogSeries::IAT];
    case ChartSeries::Ect:
        return sample[LogSeries::ECT];
    case ChartSeries::O2Sm:
        return sample[LogSeries::O2SM];
    case ChartSeries::LogCorr:
        return sample[LogSeries::LogCorr];
    }
    // Reached only for a value outside the listed enumerators.
    return 0;
}

std::optional<std::size_t> nearestDrawnPoint(const std::vector<double>& times, double time) {
    if (times.empty())
        return std::nullopt;
    // A time exactly on a midpoint goes to the later point: with times 0, 1, 3 a time of 2 gives
    // point 2.
    for (std::size_t p = 0; p + 1 < times.size(); ++p) {
        const double midpoint = (times[p] + times[p + 1]) / 2;
        if (time < midpoint)
            return p;
    }
    return times.size() - 1;
}
