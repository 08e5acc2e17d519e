#pragma once
// The correction from recorded drives: each O2 sample is matched to the conditions one sensor delay
// before it, filtered, compared with the target of the grid cell in use, and gathered per MAF point of
// the table that was in effect and per grid cell. The proposal turns each point's mean into a bounded
// change of the output the drive ran on.

#include "log_correction_settings.h"
#include "recorded_run.h"

#include <array>
#include <optional>
#include <span>

struct PointStatistics {
    int count = 0;
    double errorSum = 0;
    double errorSquares = 0;
    double changeSum = 0; // output counts that would have brought each sample to its target
    long long outputSum = 0;

    double meanError() const { return count ? errorSum / count : 0; }
    // The standard deviation of the error.
    double spread() const;
    double meanChange() const { return count ? changeSum / count : 0; }
    // The output the drive ran on at this point.
    int outputInEffect() const;
};

using TableStatistics = std::array<PointStatistics, MafCount>;

struct CellStatistics {
    int count = 0;
    double errorSum = 0;
    double meanError() const { return count ? errorSum / count : 0; }
};

inline constexpr int kTableOne = 0;
inline constexpr int kTableTwo = 1;

struct LogCorrectionAnalysis {
    long long read = 0; // samples that had an O2 sample one delay later
    long long used = 0;
    std::array<long long, kDropReasonCount> dropped{};
    std::array<TableStatistics, 2> tables{}; // table 1, table 2
    // [row 0..9][column 1..10 as 0..9] of the target grid.
    std::array<std::array<CellStatistics, TargetLookup::kColumns>, TargetLookup::kRows> cells{};
};

// The mixture error of an O2 reading against its target, reading minus target: in AFR for the AFR
// sensor types, in volts for the others.
double mixtureError(int o2, int target, int sensorType);

LogCorrectionAnalysis analyseRuns(std::span<const RecordedRun> runs, const LogCorrectionContext& context,
                                  const LogCorrectionSettings& settings);

// The proposed output per MAF point; none where a point has fewer samples than the settings ask for.
using TableProposal = MafOutputs;
TableProposal proposeTable(const TableStatistics& statistics, const LogCorrectionSettings& settings);
