#pragma once
// The target grid's numbers read once, for passes over many samples: the throttle calibration, the two
// headers and the 100 targets as integers, with the same choice of cell as the grid's own.

#include <array>

class TargetGridModel;

class TargetLookup {
public:
    static constexpr int kRows = 10;
    static constexpr int kColumns = 10;

    struct Cell {
        int column = 1; // 1..10 as the grid numbers them
        int row = 9;    // 0..9
        int target = 0;
    };

    // Reads the grid's cells; an empty calibration span counts as 0..255, as the grid's use makes it.
    explicit TargetLookup(const TargetGridModel& grid);

    // The cell in use at this operating point: the topmost row whose throttle header does not exceed
    // the unclamped percentage (row 9 when none), the rightmost column whose speed header does not
    // exceed rpm (column 1 when none).
    Cell choose(int rawTps, int rpm) const;
    // Throttle percent, clamped to the calibration.
    int tpsPercent(int rawTps) const;
    int throttleHeader(int row) const { return throttleHeaders[static_cast<unsigned>(row)]; }
    int speedHeader(int column) const { return speedHeaders[static_cast<unsigned>(column - 1)]; }
    int tpsMin() const { return min; }
    int tpsMax() const { return max; }

private:
    int unclampedPercentOf(int rawTps) const;
    int outOfBytePercent(int rawTps) const;
    int rowOf(int percent) const;

    int min;
    int max;
    std::array<int, kRows> throttleHeaders{};
    std::array<int, kColumns> speedHeaders{};
    std::array<std::array<int, kColumns>, kRows> targets{};
    std::array<int, 256> percentOfByte{};
    std::array<int, 256> rowOfByte{}; // the row of each raw throttle byte, so a choice rounds nothing
};

// Inline: passes over whole drives take the percent and choose a cell for every sample.
inline int TargetLookup::tpsPercent(int rawTps) const {
    if (rawTps >= 0 && rawTps < 256)
        return percentOfByte[static_cast<unsigned>(rawTps)];
    return outOfBytePercent(rawTps);
}

inline TargetLookup::Cell TargetLookup::choose(int rawTps, int rpm) const {
    Cell cell;
    cell.row = rawTps >= 0 && rawTps < 256 ? rowOfByte[static_cast<unsigned>(rawTps)]
                                           : rowOf(unclampedPercentOf(rawTps));
    for (int column = 1; column <= kColumns; ++column) {
        if (speedHeaders[static_cast<unsigned>(column - 1)] <= rpm)
            cell.column = column;
    }
    cell.target = targets[static_cast<unsigned>(cell.row)][static_cast<unsigned>(cell.column - 1)];
    return cell;
}
