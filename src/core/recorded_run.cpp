/*
 * Copies a log store view into the compact run used for mixture analysis. It walks the view piece
 * by piece, clamping each value into its field's range. EngineSpeeds fills its period-to-rpm table
 * lazily, one period at a time.
 */
#include "recorded_run.h"

#include "live_processing.h"

#include <algorithm>
#include <limits>

namespace {

template <typename Field> Field clamped(int value) {
    // The clamp is done in int before the cast, so out-of-range values saturate instead of
    // wrapping: 300 into uint8_t gives 255 and -5 gives 0.
    return static_cast<Field>(std::clamp<int>(value, std::numeric_limits<Field>::min(), std::numeric_limits<Field>::max()));
}

} // namespace

RecordedRun recordedRun(const LogStore::View& view) {
    RecordedRun run;
    run.reserve(view.size());
    for (std::size_t first = 0; first < view.size();) {
        const auto piece = view.pieceFrom(first);
        for (const LogSample& sample : piece) {
            run.push_back({clamped<std::uint16_t>(sample[LogSeries::RPM]), clamped<std::uint8_t>(sample[LogSeries::MAF]),
                           clamped<std::uint8_t>(sample[LogSeries::TPS]), clamped<std::uint8_t>(sample[LogSeries::O2]),
                           clamped<std::uint8_t>(sample[LogSeries::Converter]),
                           clamped<std::int16_t>(sample[LogSeries::ECT])});
        }
        // Pieces are taken back to back, each starting where the last ended, until the whole view
        // is copied.
        first += piece.size();
    }
    return run;
}

int EngineSpeeds::learn(std::uint16_t period) {
    // Stores and returns in one step, so later rpm() calls find the period known rather than -1.
    return speeds[period] = RpmFromPeriod(period);
}
