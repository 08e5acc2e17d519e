/*
 * Holds the O2 target grid as 121 cell texts in row-major order, together with the throttle
 * calibration. TpsPercent and TargetAt use that calibration and can reset it. Each TargetAt call
 * builds a TargetLookup from the current cells and calibration, so edits count at once. SaveTo and
 * LoadFrom move the calibration and the cell numbers to and from settings, in the order given by
 * storedCells. Widget-facing rules such as cell kinds, edit masks and selection hints are static
 * and do not touch stored state.
 */
#include "target_grid_model.h"

#include "numbers.h"
#include "oxygen_sensor.h"
#include "target_lookup.h"

#include <stdexcept>
#include <utility>

namespace {

constexpr int kFullSpanMax = 255;
constexpr int kLastTargetRow = TargetGridModel::kHeaderRow - 1;
constexpr int kFirstTargetColumn = TargetGridModel::kHeaderColumn + 1;
constexpr int kLastColumn = TargetGridModel::kSize - 1;

} // namespace

std::size_t TargetGridModel::indexOf(int column, int row) {
    if (column < 0 || column >= kSize || row < 0 || row >= kSize)
        throw std::out_of_range("target grid cell out of range");
    // Row-major: column 3, row 2 gives 2 * 11 + 3 = 25.
    return static_cast<std::size_t>(row * kSize + column);
}

const std::string& TargetGridModel::cell(int column, int row) const {
    return cells[indexOf(column, row)];
}

void TargetGridModel::setCell(int column, int row, std::string text) {
    cells[indexOf(column, row)] = std::move(text);
}

void TargetGridModel::setCalibration(int min, int max) {
    tpsMin = min;
    tpsMax = max;
}

namespace {

// Above max counts as max, then below min as min.
int clampedThrottle(int rawTps, int min, int max) {
    // Max is applied first, so when min is above max every value ends as min.
    const int value = rawTps > max ? max : rawTps;
    return value < min ? min : value;
}

// value's place in min..max (min != max) in percent, as a single-precision number rounded halves to even.
int percentWithin(int value, int min, int max) {
    // Computed in long double, then narrowed to float before rounding. With 20..220, the value 120
    // gives 100 * 100 / 200 = 50.
    return roundHalfEven(static_cast<float>(static_cast<long double>(value - min) * 100 / (max - min)));
}

} // namespace

int TargetGridModel::TpsPercent(int rawTps) {
    // Clamped before the span reset: with 0..0, raw 100 clamps to 0, the span then becomes 0..255,
    // and the result is 0.
    const int value = clampedThrottle(rawTps, tpsMin, tpsMax);
    resetEmptySpan();
    return percentWithin(value, tpsMin, tpsMax);
}

int throttlePercentIn(int rawTps, int tpsMin, int tpsMax) {
    // Only the local copies are widened; the caller's calibration is untouched.
    if (tpsMin == tpsMax) {
        tpsMin = 0;
        tpsMax = kFullSpanMax;
    }
    return percentWithin(clampedThrottle(rawTps, tpsMin, tpsMax), tpsMin, tpsMax);
}

TargetGridModel::Choice TargetGridModel::TargetAt(int rawTps, int rpm) {
    // Callers convert the throttle with TpsPercent first, which resets an empty span; doing the same
    // here keeps a lone call from dividing by zero.
    resetEmptySpan();
    const TargetLookup::Cell cell = TargetLookup(*this).choose(rawTps, rpm);
    return Choice{cell.column, cell.row, cell.target};
}

void TargetGridModel::FillTargets(int value) {
    const std::string text = std::to_string(value);
    // Rows 0..9 and columns 1..10 hold the 100 targets; column 0 and row 10 are headers.
    for (int row = 0; row <= kLastTargetRow; ++row) {
        for (int column = kFirstTargetColumn; column <= kLastColumn; ++column)
            setCell(column, row, text);
    }
}

TargetGridModel::CellKind TargetGridModel::kindOf(int column, int row) {
    if (column == kHeaderColumn)
        return row == kHeaderRow ? CellKind::Corner : CellKind::ThrottleHeader;
    return row == kHeaderRow ? CellKind::SpeedHeader : CellKind::Target;
}

std::string_view TargetGridModel::EditMaskFor(int row) {
    return row == kHeaderRow ? "!9999;1;" : "!999;1;";
}

TargetGridModel::Selection TargetGridModel::SelectCell(int column, int row, std::string_view cellText,
                                                       int sensorType, char separator) {
    Selection selection;
    const CellKind kind = kindOf(column, row);
    // Only the corner is read-only, and only target cells get a hint.
    selection.editable = kind != CellKind::Corner;
    if (kind == CellKind::Target) {
        selection.hintShown = true;
        selection.hint = O2ReferenceHint(cellText, sensorType, separator);
    }
    return selection;
}

void TargetGridModel::resetEmptySpan() {
    if (tpsMax == tpsMin) {
        tpsMin = 0;
        tpsMax = kFullSpanMax;
    }
}

const std::array<std::pair<int, int>, SettingsGridCells>& TargetGridModel::storedCells() {
    // Built once, on the first call: 10 rows of 11 cells, then 10 speed headers, 120 pairs in all.
    static const auto cells = [] {
        std::array<std::pair<int, int>, SettingsGridCells> order{};
        std::size_t k = 0;
        for (int row = 0; row < kHeaderRow; ++row)
            for (int column = 0; column < kSize; ++column)
                order[k++] = {column, row};
        for (int column = kHeaderColumn + 1; column < kSize; ++column)
            order[k++] = {column, kHeaderRow};
        return order;
    }();
    return cells;
}

void TargetGridModel::SaveTo(SettingsValues& values) const {
    values.tpsMin = tpsMin;
    values.tpsMax = tpsMax;
    for (std::size_t k = 0; k < values.gridCells.size(); ++k) {
        const auto [column, row] = storedCells()[k];
        // Each text is read as a number with a limit of 4 characters.
        values.gridCells[k] = settingsNumber(cell(column, row), 4);
    }
}

void TargetGridModel::LoadFrom(const SettingsRead& read) {
    // Each limit is taken only when the file held it; otherwise the current value stays.
    if (read.tpsMin)
        tpsMin = *read.tpsMin;
    if (read.tpsMax)
        tpsMax = *read.tpsMax;
    for (std::size_t k = 0; k < read.gridCells.size(); ++k) {
        // Reading stops at the first cell the file lacks, so that cell and every later one keep
        // their texts.
        if (!read.gridCells[k])
            break;
        const auto [column, row] = storedCells()[k];
        setCell(column, row, std::to_string(*read.gridCells[k]));
    }
}
