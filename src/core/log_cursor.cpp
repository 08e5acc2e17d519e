/*
 * Turns chart times, key steps and view centring into sample indices, each clamped into 0..n−1,
 * with 0 for an empty store.
 */
#include "log_cursor.h"

#include <algorithm>
#include <cmath>

namespace {

long lastSample(std::size_t n) {
    return n == 0 ? 0 : static_cast<long>(n) - 1;
}

} // namespace

long sampleNearest(double seconds, std::size_t n) {
    // NaN and negative times both fail this test and give sample 0.
    if (!(seconds > 0))
        return 0;
    const double index = std::round(seconds * 1000.0 / kSampleMs);
    return index >= static_cast<double>(lastSample(n)) ? lastSample(n) : static_cast<long>(index);
}

long steppedSample(long index, long step, std::size_t n) {
    return std::clamp(index + step, 0L, lastSample(n));
}

SampleRange centredView(long first, long last, long index, std::size_t n) {
    const long width = std::min(std::max(last - first, 0L), lastSample(n));
    // For first 100, last 300, index 50 and n 1000, the width is 200 and the start clamps from −50
    // to 0, giving 0..200.
    const long start = std::clamp(index - width / 2, 0L, lastSample(n) - width);
    return {start, start + width};
}
