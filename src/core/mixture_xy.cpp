#include "mixture_xy.h"

#include "log_correction.h"
#include "log_correction_judge.h"
#include "oxygen_sensor.h"

#include <algorithm>

namespace {

// AFR readings come in tenths, so a bin of one count is exact and 30 of them reach 3 AFR. The voltage
// types read in steps of 5/256 V: bins of three steps (about 0.06 V), 17 of them reaching 1 V.
constexpr int kAfrStep = 1;
constexpr int kAfrHalfBins = 30;
constexpr int kVoltsStep = 3;
constexpr int kVoltsHalfBins = 17;

// Rounds towards minus infinity, which integer division does not for negative numbers.
int floorDivision(int numerator, int denominator) {
    const int quotient = numerator / denominator;
    return quotient * denominator > numerator ? quotient - 1 : quotient;
}

struct Binner {
    MixtureXY& xy;
    void dropped(DropReason) { xy.addDropped(); }
    void used(const UsedSample& s) { xy.add(s.at.maf, s.o2 - s.cell.target, s.percent); }
};

} // namespace

MixtureXY::MixtureXY(int sensorType)
    : sensorType(sensorType), afrUnits(isAfrSensor(sensorType)), step(afrUnits ? kAfrStep : kVoltsStep),
      halfBinCount(afrUnits ? kAfrHalfBins : kVoltsHalfBins), reach(halfBinCount * step + step / 2),
      counts(static_cast<std::size_t>(MafCount) * static_cast<std::size_t>(binCount()) * kBands) {
    for (int difference = -reach; difference <= reach; ++difference)
        binOfDifference.push_back(errorBinOf(difference) + halfBinCount);
}

int MixtureXY::errorBinOf(int difference) const {
    return floorDivision(difference + step / 2, step);
}

double MixtureXY::errorOfBin(int bin) const {
    // As the analysis works it out, so that a bin of one count lies exactly on its samples' error.
    return mixtureError(bin * step, 0, sensorType);
}

double MixtureXY::errorLimit() const {
    return (halfBinCount + 0.5) * step * mixtureError(1, 0, sensorType);
}

std::size_t MixtureXY::indexOf(int maf, int errorBin, int band) const {
    const auto row = static_cast<std::size_t>(maf * binCount() + errorBin + halfBinCount);
    return row * kBands + static_cast<std::size_t>(band);
}

long long MixtureXY::samplesIn(int maf, int errorBin, int band) const {
    if (maf < 0 || maf >= MafCount || errorBin < -halfBinCount || errorBin > halfBinCount || band < 0 ||
        band >= kBands)
        return 0;
    return counts[indexOf(maf, errorBin, band)];
}

std::vector<MixtureXY::Point> MixtureXY::points() const {
    std::vector<Point> points;
    for (int maf = 0; maf < MafCount; ++maf) {
        for (int bin = -halfBinCount; bin <= halfBinCount; ++bin) {
            const std::uint32_t* bands = &counts[indexOf(maf, bin, 0)];
            const std::uint32_t* most = std::max_element(bands, bands + kBands);
            if (*most == 0)
                continue;
            long long samples = 0;
            for (int band = 0; band < kBands; ++band)
                samples += bands[band];
            points.push_back({maf, errorOfBin(bin), static_cast<int>(most - bands), samples});
        }
    }
    return points;
}

MixtureXY mixtureXY(std::span<const RecordedRun> runs, const LogCorrectionContext& context,
                    const LogCorrectionSettings& settings) {
    MixtureXY xy(context.sensorType);
    Binner binner{xy};
    judgeRuns(runs, context, settings, binner);
    return xy;
}
