#pragma once
// The mixture error against MAF of the samples the correction from recorded drives uses, for an X–Y
// view coloured by throttle. A long drive holds millions of samples, more than a scatter can draw, so
// they are counted in bins of (MAF count, error, throttle band), and each (MAF, error) bin is drawn as
// one point in the colour of the throttle band most of its samples had: never more points than
// 256 MAF counts times the error bins.

#include "log_correction_settings.h"
#include "recorded_run.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

class MixtureXY {
public:
    // Throttle bands of 10 %: 0..9 %, 10..19 %, ..., 90..100 %.
    static constexpr int kBands = 10;

    explicit MixtureXY(int sensorType);

    // A used sample: its MAF (0..255), its O2 reading minus its target in raw counts, its throttle %.
    void add(int maf, int difference, int percent);
    // A sample read and left out by a filter.
    void addDropped() { ++readCount; }

    struct Point {
        int maf = 0;
        double error = 0; // the error bin's middle, in the sensor's units
        int band = 0;     // the band most of the bin's samples had; the lower of equal ones
        long long samples = 0;
        friend bool operator==(const Point&, const Point&) = default;
    };
    // One per (MAF, error) bin holding samples, by MAF, then error from the lowest.
    std::vector<Point> points() const;

    bool afr() const { return afrUnits; }
    long long read() const { return readCount; }
    long long used() const { return usedCount; }
    // Used samples whose error lies beyond the error axis; counted, not drawn.
    long long beyond() const { return beyondCount; }
    // The error axis runs from -errorLimit() to errorLimit(): about 3 AFR or 1 V, half a bin past the
    // outermost bins' middles.
    double errorLimit() const;
    // Error bins run from -halfBins() to halfBins(); bin 0 holds the samples on target.
    int halfBins() const { return halfBinCount; }
    // The error bin of a reading minus its target in raw counts; beyond the axis when
    // |bin| > halfBins().
    int errorBinOf(int difference) const;
    double errorOfBin(int bin) const;
    long long samplesIn(int maf, int errorBin, int band) const;

private:
    int binCount() const { return 2 * halfBinCount + 1; }
    std::size_t indexOf(int maf, int errorBin, int band) const;

    int sensorType;
    bool afrUnits;
    int step; // raw counts per error bin, odd so that a bin's middle is a whole count
    int halfBinCount;
    int reach; // the largest difference from the target, in raw counts, that a bin takes
    // Bin minus the lowest bin of each difference from -reach to reach: a pass over a long drive
    // looks it up rather than divide.
    std::vector<int> binOfDifference;
    std::vector<std::uint32_t> counts; // [MAF][error bin][band]
    long long readCount = 0;
    long long usedCount = 0;
    long long beyondCount = 0;
};

// The band of a throttle percent (0..100; a value outside falls into the nearest band).
inline int throttleBand(int percent) {
    return std::clamp(percent / 10, 0, MixtureXY::kBands - 1);
}

// Inline: a pass over a long drive adds millions of samples.
inline void MixtureXY::add(int maf, int difference, int percent) {
    ++readCount;
    ++usedCount;
    const int offset = difference + reach;
    if (offset < 0 || offset > 2 * reach) {
        ++beyondCount;
        return;
    }
    const std::size_t row =
        static_cast<std::size_t>(std::clamp(maf, 0, MafCount - 1)) * static_cast<std::size_t>(binCount()) +
        static_cast<std::size_t>(binOfDifference[static_cast<std::size_t>(offset)]);
    ++counts[row * kBands + static_cast<std::size_t>(throttleBand(percent))];
}

// The X–Y view of the runs: exactly the samples analyseRuns uses with the same context and settings.
MixtureXY mixtureXY(std::span<const RecordedRun> runs, const LogCorrectionContext& context,
                    const LogCorrectionSettings& settings);
