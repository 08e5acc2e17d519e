#include "sensor_delay_estimate.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSampleMs = 10;
// A step counts when the state before it held for a second and the state after it for a second and a
// half, so the reading has settled on both sides.
constexpr std::size_t kSteadyBefore = 100;
constexpr std::size_t kSteadyAfter = 150;
// The levels compared: the half second before the step, and the half second a second after it.
constexpr std::size_t kLevelSamples = 50;
constexpr std::size_t kSettledFrom = 100;
// Smaller moves of the reading are taken for noise, not for the fuel being cut or restored.
constexpr double kSmallestMove = 16;
constexpr double kResponseShare = 0.5;

class StepFinder {
public:
    StepFinder(const RecordedRun& run, const LogCorrectionContext& context, EngineSpeeds& speeds)
        : run(run), context(context), speeds(speeds) {}

    void collect(std::size_t runIndex, std::vector<ThrottleStep>& steps) const {
        for (std::size_t j = kSteadyBefore; j + kSteadyAfter <= run.size(); ++j) {
            if (idle(j) != idle(j - 1) && atSpeed(j - 1) && atSpeed(j) && steady(j - kSteadyBefore, j) &&
                steady(j, j + kSteadyAfter)) {
                if (const auto delay = responseDelay(j))
                    steps.push_back({runIndex, j, *delay});
            }
        }
    }

private:
    bool atSpeed(std::size_t j) const { return speeds.rpm(run[j].period) >= context.idleRpm; }
    bool idle(std::size_t j) const { return atSpeed(j) && context.targets.tpsPercent(run[j].tps) <= context.idleTps; }

    bool steady(std::size_t first, std::size_t end) const {
        const bool state = idle(first);
        for (std::size_t j = first + 1; j < end; ++j) {
            if (idle(j) != state)
                return false;
        }
        return true;
    }

    double meanO2(std::size_t first, std::size_t count) const {
        double sum = 0;
        for (std::size_t j = first; j < first + count; ++j)
            sum += run[j].o2;
        return sum / static_cast<double>(count);
    }

    std::optional<int> responseDelay(std::size_t step) const {
        const double before = meanO2(step - kLevelSamples, kLevelSamples);
        const double after = meanO2(step + kSettledFrom, kSteadyAfter - kSettledFrom);
        const double move = after - before;
        if (std::abs(move) < kSmallestMove)
            return std::nullopt;
        for (std::size_t k = step; k < step + kSteadyAfter; ++k) {
            if ((run[k].o2 - before) / move >= kResponseShare)
                return static_cast<int>(k - step) * kSampleMs;
        }
        return std::nullopt;
    }

    const RecordedRun& run;
    const LogCorrectionContext& context;
    EngineSpeeds& speeds;
};

} // namespace

std::vector<ThrottleStep> throttleSteps(std::span<const RecordedRun> runs, const LogCorrectionContext& context) {
    std::vector<ThrottleStep> steps;
    EngineSpeeds speeds;
    for (std::size_t r = 0; r < runs.size(); ++r)
        StepFinder(runs[r], context, speeds).collect(r, steps);
    return steps;
}

std::optional<DelayEstimate> estimateSensorDelay(std::span<const RecordedRun> runs, const LogCorrectionContext& context) {
    std::vector<int> delays;
    for (const ThrottleStep& step : throttleSteps(runs, context))
        delays.push_back(step.responseMs);
    if (delays.empty())
        return std::nullopt;
    const auto middle = delays.begin() + static_cast<std::ptrdiff_t>((delays.size() - 1) / 2);
    std::nth_element(delays.begin(), middle, delays.end());
    return DelayEstimate{*middle, static_cast<int>(delays.size())};
}
