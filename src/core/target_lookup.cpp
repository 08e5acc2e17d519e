/*
 * Copies the grid's header and target numbers and its calibration once, at construction, so
 * choosing a cell works on a fixed copy. Every raw byte 0..255 gets a precomputed clamped percent
 * and a row. An empty span is widened to 0..255, as TargetGridModel does.
 */
#include "target_lookup.h"

#include "numbers.h"
#include "target_grid_model.h"

TargetLookup::TargetLookup(const TargetGridModel& grid) : min(grid.TpsMin()), max(grid.TpsMax()) {
    if (min == max) {
        min = 0;
        max = 255;
    }
    for (int row = 0; row < kRows; ++row) {
        throttleHeaders[static_cast<unsigned>(row)] = leadingInteger(grid.cell(TargetGridModel::kHeaderColumn, row));
        for (int column = 1; column <= kColumns; ++column)
            targets[static_cast<unsigned>(row)][static_cast<unsigned>(column - 1)] = leadingInteger(grid.cell(column, row));
    }
    for (int column = 1; column <= kColumns; ++column)
        speedHeaders[static_cast<unsigned>(column - 1)] = leadingInteger(grid.cell(column, TargetGridModel::kHeaderRow));
    for (int raw = 0; raw < 256; ++raw) {
        percentOfByte[static_cast<unsigned>(raw)] = throttlePercentIn(raw, min, max);
        // The row is taken from the unclamped percent, while percentOfByte holds the clamped one.
        rowOfByte[static_cast<unsigned>(raw)] = rowOf(unclampedPercentOf(raw));
    }
}

int TargetLookup::unclampedPercentOf(int rawTps) const {
    // With 20..220, raw 0 gives -10, below any header of 0 or more.
    return roundHalfEven(static_cast<long double>(rawTps - min) / (max - min) * 100);
}

int TargetLookup::rowOf(int percent) const {
    int row = kRows - 1;
    // Scans from the bottom up, so the last match is the topmost row whose header does not exceed
    // the percent; with no match, row 9 stays.
    for (int candidate = kRows - 1; candidate >= 0; --candidate) {
        if (throttleHeaders[static_cast<unsigned>(candidate)] <= percent)
            row = candidate;
    }
    return row;
}

int TargetLookup::outOfBytePercent(int rawTps) const {
    // For raw values outside 0..255, which have no precomputed entry.
    return throttlePercentIn(rawTps, min, max);
}
