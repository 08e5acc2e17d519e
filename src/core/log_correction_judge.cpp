#include "log_correction_judge.h"

namespace log_correction_judge {

// Inside the run the extremes of 21 samples are those of two overlapping stretches of 16, and the
// extremes of every stretch of 16 come from doubling stretches of 1: passes without branches, which a
// noisy MAF would mispredict.
std::vector<std::uint8_t> mafSpreads(const RecordedRun& run) {
    constexpr std::size_t kHalf = kSpreadHalfWidth;
    constexpr std::size_t kStretch = 16;
    constexpr std::size_t kOverlap = 2 * kHalf + 1 - kStretch;
    static_assert(kStretch <= 2 * kHalf + 1 && 2 * kStretch >= 2 * kHalf + 1);
    const std::size_t n = run.size();
    std::vector<std::uint8_t> spreads(n);
    const auto directly = [&](std::size_t j) {
        const std::size_t first = j >= kHalf ? j - kHalf : 0;
        const std::size_t end = std::min(n, j + kHalf + 1);
        std::uint8_t low = 255, high = 0;
        for (std::size_t k = first; k < end; ++k) {
            low = std::min(low, run[k].maf);
            high = std::max(high, run[k].maf);
        }
        spreads[j] = static_cast<std::uint8_t>(high - low);
    };
    if (n < 2 * kHalf + 1) {
        for (std::size_t j = 0; j < n; ++j)
            directly(j);
        return spreads;
    }
    // After each pass lows[i] and highs[i] are the extremes of the stretch of `span` samples from i,
    // where the run holds that many.
    std::vector<std::uint8_t> lows(n), highs(n), nextLows(n), nextHighs(n);
    for (std::size_t i = 0; i < n; ++i)
        lows[i] = highs[i] = run[i].maf;
    for (std::size_t span = 1; span < kStretch; span *= 2) {
        for (std::size_t i = 0; i + span < n; ++i) {
            nextLows[i] = std::min(lows[i], lows[i + span]);
            nextHighs[i] = std::max(highs[i], highs[i + span]);
        }
        lows.swap(nextLows);
        highs.swap(nextHighs);
    }
    for (std::size_t j = 0; j < kHalf; ++j)
        directly(j);
    for (std::size_t j = kHalf; j + kHalf < n; ++j) {
        const std::size_t first = j - kHalf;
        const std::uint8_t high = std::max(highs[first], highs[first + kOverlap]);
        const std::uint8_t low = std::min(lows[first], lows[first + kOverlap]);
        spreads[j] = static_cast<std::uint8_t>(high - low);
    }
    for (std::size_t j = n - kHalf; j < n; ++j)
        directly(j);
    return spreads;
}

} // namespace log_correction_judge
