/*
 * Derives display and log values from live samples. makeDashData builds the dashboard from the
 * newest sample, with RPM taken from the engine period and the throttle shown in volts.
 * correctionWindow gives the MAF range of the most recent samples. smoothO2 writes a centred
 * running average of O2 into O2SM in place through a LogStore::View, and calibrateThrottle finds
 * the throttle's range over a whole log. The functions share no state.
 */
#include "live_processing.h"

#include "numbers.h"
#include "oxygen_sensor.h"
#include "rounded_text.h"

#include <algorithm>

namespace {

constexpr int kPeriodScale = 1500000;
constexpr std::size_t kAverageBefore = 20; // samples before k in the centred average
constexpr std::size_t kAverageAfter = 19;  // samples after k
constexpr std::size_t kFirstSmoothedO2 = 30;
constexpr std::size_t kUnsmoothedO2AtEnd = 2;
constexpr int kMinThrottleSpread = 20;

} // namespace

// Example: a period of 3000 gives 1500000 / 3000 = 500. A zero period divides the scale by itself
// and gives 1 instead of failing.
int RpmFromPeriod(int period) {
    return roundHalfEven(static_cast<long double>(kPeriodScale) / (period == 0 ? kPeriodScale : period));
}

// The raw 0..255 reading scaled by 5/255, so 51 stands for 1 volt, shown with two decimals and the
// given separator.
std::string throttleText(int rawTps, char separator) {
    return std::to_string(rawTps) + "N" + roundedDecimalText(rawTps * 5.0L / 255, 2, separator) + "V";
}

TMsgDashData makeDashData(const LogSample& newest, int sensorType, char separator) {
    TMsgDashData data;
    data.ConverterOut = newest[LogSeries::Converter];
    data.MafIn = newest[LogSeries::MAF];
    data.TpsRaw = newest[LogSeries::TPS];
    data.MarkerValue = newest[LogSeries::Marker];
    data.TpsText = throttleText(newest[LogSeries::TPS], separator);
    data.Rpm = RpmFromPeriod(newest[LogSeries::RPM]);
    data.O2Raw = newest[LogSeries::O2];
    O2Reading o2 = ConvertO2(newest[LogSeries::O2], sensorType, separator);
    data.O2Text = std::move(o2.text);
    data.O2Colour = o2.colour;
    data.O2Level = o2.level;
    return data;
}

// Takes the lowest and highest MAF among the last kCorrectionWindowSamples samples, or among all
// of them when fewer exist. An empty span gives a default MafWindow.
MafWindow correctionWindow(std::span<const LogSample> newest) {
    if (newest.empty())
        return {};
    const auto window = newest.last(std::min(newest.size(), kCorrectionWindowSamples));
    const auto [lowest, highest] =
        std::minmax_element(window.begin(), window.end(), [](const LogSample& a, const LogSample& b) {
            return a[LogSeries::MAF] < b[LogSeries::MAF];
        });
    return {(*lowest)[LogSeries::MAF], (*highest)[LogSeries::MAF]};
}

void fillCenteredAverage(LogStore::View& view, LogSeries source, LogSeries target, std::size_t first,
                         std::size_t last) {
    const std::size_t size = view.size();
    // Clamping last keeps the loop inside the log; when first is not below last, nothing is
    // written.
    last = std::min(last, size);
    // A running sum over the window [low, high): both ends only move forward.
    long long sum = 0;
    // Sample k averages samples k-20 through k+19, clipped to the log: k = 5 averages samples
    // 0..24, k = 30 averages 10..49. The quotient truncates.
    std::size_t low = first > kAverageBefore ? first - kAverageBefore : 0;
    std::size_t high = low;
    for (std::size_t k = first; k < last; ++k) {
        const std::size_t newLow = k > kAverageBefore ? k - kAverageBefore : 0;
        const std::size_t newHigh = std::min(k + kAverageAfter + 1, size);
        for (; high < newHigh; ++high)
            sum += view[high][source];
        for (; low < newLow; ++low)
            sum -= view[low][source];
        view[k][target] = static_cast<int>(sum / static_cast<long long>(high - low));
    }
}

void smoothO2(LogStore::View& view) {
    const std::size_t size = view.size();
    // O2SM is written from sample 30 up to, but not including, the last two samples; all other
    // samples keep their O2SM. A log of two samples or fewer is left as it is.
    if (size > kUnsmoothedO2AtEnd)
        fillCenteredAverage(view, LogSeries::O2, LogSeries::O2SM, kFirstSmoothedO2,
                            size - kUnsmoothedO2AtEnd);
}

ThrottleRange calibrateThrottle(const LogStore::View& view) {
    ThrottleRange range{255, 0};
    for (std::size_t i = 0; i < view.size(); ++i) {
        range.min = std::min(range.min, view[i][LogSeries::TPS]);
        range.max = std::max(range.max, view[i][LogSeries::TPS]);
    }
    // A spread under 20 (for example 30..45) or an empty log, whose range stays 255..0, gives a
    // default ThrottleRange.
    if (range.max - range.min < kMinThrottleSpread)
        return ThrottleRange{};
    return range;
}
