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
        percentOfByte[static_cast<unsigned>(raw)] = tpsPercentOf(raw, min, max);
        unclampedPercentOfByte[static_cast<unsigned>(raw)] = unclampedPercentOf(raw);
    }
}

int TargetLookup::unclampedPercentOf(int rawTps) const {
    return roundHalfEven(static_cast<long double>(rawTps - min) / (max - min) * 100);
}

TargetLookup::Cell TargetLookup::choose(int rawTps, int rpm) const {
    const int percent = rawTps >= 0 && rawTps < 256 ? unclampedPercentOfByte[static_cast<unsigned>(rawTps)]
                                                    : unclampedPercentOf(rawTps);
    Cell cell;
    for (int row = kRows - 1; row >= 0; --row) {
        if (throttleHeaders[static_cast<unsigned>(row)] <= percent)
            cell.row = row;
    }
    for (int column = 1; column <= kColumns; ++column) {
        if (speedHeaders[static_cast<unsigned>(column - 1)] <= rpm)
            cell.column = column;
    }
    cell.target = targets[static_cast<unsigned>(cell.row)][static_cast<unsigned>(cell.column - 1)];
    return cell;
}

int TargetLookup::tpsPercent(int rawTps) const {
    if (rawTps >= 0 && rawTps < 256)
        return percentOfByte[static_cast<unsigned>(rawTps)];
    return tpsPercentOf(rawTps, min, max);
}
