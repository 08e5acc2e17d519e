/*
 * Checks TargetGridModel, an 11 by 11 grid of text cells: column 0 (rows 0 to 9) holds throttle
 * percentages, row 10 (columns 1 to 10) holds speeds, and the rest hold targets; also checks the
 * key filters for digit entry. A raw throttle value becomes a percent through the calibration
 * span. TpsPercent clamps and rounds halves to even, TargetAt rounds without clamping, and both
 * replace an empty span by 0..255. TargetAt then picks the topmost row whose header is not above
 * that percent and the rightmost column whose speed is not above the rpm, falling back to row 9
 * and column 1.
 */
#include "digit_filter.h"
#include "target_grid_model.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace {

// Throttle headers 100, 90, ..., 10 from the top; speeds 1000, 1500, ..., 5500 from the left; each
// target tells its cell: 100 * column + row.
TargetGridModel headedGrid() {
    TargetGridModel grid;
    for (int row = 0; row < 10; ++row)
        grid.setCell(0, row, std::to_string(100 - 10 * row));
    for (int column = 1; column <= 10; ++column)
        grid.setCell(column, 10, std::to_string(500 + 500 * column));
    // A target such as 503 names column 5, row 3, so a wrong pick shows in the expected value.
    for (int row = 0; row < 10; ++row) {
        for (int column = 1; column <= 10; ++column)
            grid.setCell(column, row, std::to_string(100 * column + row));
    }
    return grid;
}

// A calibration span min..max, a raw reading, and the percent that both TpsPercent and
// throttlePercentIn must give for it.
struct PercentCase {
    int min;
    int max;
    int raw;
    int percent;
};

class TpsPercentCases : public ::testing::TestWithParam<PercentCase> {};

struct TargetCase {
    int rawTps; // calibration 0..100, so the raw value is the percentage
    int rpm;
    int column;
    int row;
};

class TargetAtCases : public ::testing::TestWithParam<TargetCase> {};

} // namespace

// Example: on 0..200, raw 5 is 2.5 % and rounds to the even 2, while raw 7 is 3.5 % and rounds to
// 4; raw 20 on 30..230 clamps to 30 and gives 0.
TEST_P(TpsPercentCases, ClampedAndRoundedHalvesToEven) {
    const PercentCase& c = GetParam();
    TargetGridModel model;
    model.setCalibration(c.min, c.max);
    EXPECT_EQ(model.TpsPercent(c.raw), c.percent);
    EXPECT_EQ(throttlePercentIn(c.raw, c.min, c.max), c.percent) << "the read-out's percent, the same";
}

INSTANTIATE_TEST_SUITE_P(Calibrations, TpsPercentCases,
                         ::testing::Values(PercentCase{0, 255, 0, 0}, PercentCase{0, 255, 128, 50},
                                           PercentCase{0, 255, 255, 100}, PercentCase{0, 255, 51, 20},
                                           PercentCase{30, 230, 20, 0}, PercentCase{30, 230, 240, 100},
                                           PercentCase{30, 230, 130, 50}, PercentCase{0, 200, 1, 0},
                                           PercentCase{0, 200, 3, 2}, PercentCase{0, 200, 5, 2},
                                           PercentCase{0, 200, 7, 4},
                                           // Raw values outside 0..255 are clamped all the same.
                                           PercentCase{0, 255, -20, 0}, PercentCase{0, 255, 400, 100}));

// A default model holds an empty span. The first call clamps 200 into it, giving 0, and only then
// widens it to 0..255, so the same 200 then gives 200 * 100 / 255 = 78.4, rounded to 78.
TEST(TpsPercent, FirstCallWithAnEmptySpanResetsItTo0To255) {
    TargetGridModel model;
    EXPECT_EQ(model.TpsPercent(200), 0); // clamped to the empty span held on entry
    EXPECT_EQ(model.TpsMin(), 0);
    EXPECT_EQ(model.TpsMax(), 255);
    EXPECT_EQ(model.TpsPercent(200), 78);
    EXPECT_EQ(model.TpsPercent(255), 100);
}

TEST(TpsPercent, EmptySpanAnywhereIsResetAfterClamping) {
    TargetGridModel model;
    model.setCalibration(100, 100);
    EXPECT_EQ(model.TpsPercent(50), 39); // clamped to 100, then scaled from 0..255
    EXPECT_EQ(model.TpsMax(), 255);
}

TEST(TpsPercent, TheReadOutsPercentTakesAnEmptySpanAsInUseAlready) {
    // As TpsPercent's calls after the first, which find the span reset to 0..255.
    EXPECT_EQ(throttlePercentIn(200, 0, 0), 78);
    // 50 * 100 / 255 = 19.6 rounds to 20: the raw value is not first clamped to the empty
    // 100..100, unlike TpsPercent's 39 above.
    EXPECT_EQ(throttlePercentIn(50, 100, 100), 20);
}

// Example: 49 % passes row 5's 50 and lands on row 6's 40, and 3000 rpm lands on column 5. With no
// header low enough the row is 9, and with no speed low enough the column is 1.
TEST_P(TargetAtCases, TopmostRowAndRightmostColumnNotAboveTheOperatingPoint) {
    const TargetCase& c = GetParam();
    TargetGridModel model = headedGrid();
    model.setCalibration(0, 100);
    EXPECT_EQ(model.TargetAt(c.rawTps, c.rpm),
              (TargetGridModel::Choice{c.column, c.row, 100 * c.column + c.row}));
}

INSTANTIATE_TEST_SUITE_P(
    OperatingPoints, TargetAtCases,
    ::testing::Values(TargetCase{95, 900, 1, 1}, TargetCase{5, 1000, 1, 9}, TargetCase{100, 1499, 1, 0},
                      TargetCase{10, 1500, 2, 9}, TargetCase{90, 5499, 9, 1}, TargetCase{50, 5500, 10, 5},
                      // Not clamped: beyond 100 % stays on the top row, below 0 % on the bottom one.
                      TargetCase{250, 99999, 10, 0}, TargetCase{-30, -5, 1, 9}, TargetCase{49, 3000, 5, 6}));

TEST(TargetAt, PercentageIsRoundedFromTheCalibrationWithoutClamping) {
    TargetGridModel model = headedGrid();
    model.setCalibration(20, 220);
    // (39 - 20) / 200 = 9.5 % rounds to 10 (even): row 9; (41 - 20) / 200 = 10.5 % rounds to 10 too.
    EXPECT_EQ(model.TargetAt(39, 1000).row, 9);
    EXPECT_EQ(model.TargetAt(41, 1000).row, 9);
    EXPECT_EQ(model.TargetAt(37, 1000).row, 9); // 8.5 % rounds to 8, no header: row 9
    // 400 on 20..220 is 190 %, kept unclamped, so the top row; the calibration itself stays as
    // set.
    EXPECT_EQ(model.TargetAt(400, 1000).row, 0);
    EXPECT_EQ(model.TpsMin(), 20);
    EXPECT_EQ(model.TpsMax(), 220);
}

// Empty cells count as 0. At 10 (0 %) every header qualifies, giving row 0 and column 10. At 0 the
// percent is (0 - 10) / 190 = -5.3 %, below the 0 headers, so row 9.
TEST(TargetAt, EmptyGridSelectsColumn10AndRow0OrRow9BelowZero) {
    TargetGridModel model;
    model.setCalibration(10, 200);
    EXPECT_EQ(model.TargetAt(10, 800), (TargetGridModel::Choice{10, 0, 0}));
    EXPECT_EQ(model.TargetAt(0, 800), (TargetGridModel::Choice{10, 9, 0}));
}

// headedGrid sets no calibration, so the span is empty. 255 over the reset 0..255 is 100 %, row 0;
// 1000 rpm gives column 1, target 100.
TEST(TargetAt, EmptySpanIsResetLikeTpsPercentInsteadOfDividingByZero) {
    TargetGridModel model = headedGrid();
    EXPECT_EQ(model.TargetAt(255, 1000), (TargetGridModel::Choice{1, 0, 100}));
    EXPECT_EQ(model.TpsMax(), 255);
}

TEST(TargetAt, CellsAreReadAsLeadingIntegers) {
    TargetGridModel model = headedGrid();
    model.setCell(0, 4, " 55abc"); // counts as 55
    model.setCell(3, 10, "x");     // counts as 0, so column 3 is the rightmost not above 1000 rpm
    model.setCell(3, 4, "14 7");
    model.setCalibration(0, 100);
    // 57 % passes rows 0 to 3 (100 down to 70) and stops at row 4's 55. Column 3's speed now reads
    // 0, so it is the rightmost at or below 1000, since columns 4 to 10 hold higher speeds. Its
    // target "14 7" reads as 14.
    EXPECT_EQ(model.TargetAt(57, 1000), (TargetGridModel::Choice{3, 4, 14}));
}

TEST(FillTargets, WritesTheValueIntoEveryTargetAndLeavesHeaders) {
    TargetGridModel grid = headedGrid();
    grid.setCell(0, 10, "corner");
    grid.FillTargets(147);
    for (int row = 0; row <= 10; ++row) {
        for (int column = 0; column <= 10; ++column) {
            const TargetGridModel original = headedGrid();
            if (column == 0 && row == 10)
                EXPECT_EQ(grid.cell(column, row), "corner");
            else if (column == 0 || row == 10)
                EXPECT_EQ(grid.cell(column, row), original.cell(column, row));
            else
                EXPECT_EQ(grid.cell(column, row), "147");
        }
    }
    // A negative value is written as is, with its sign.
    grid.FillTargets(-5);
    EXPECT_EQ(grid.cell(10, 9), "-5");
}

// Places run from 0 to 10 on both axes; a place outside either end throws std::out_of_range, for
// reading and writing alike.
TEST(TargetGridModelCells, StartEmptyAndRefuseAPlaceOutsideTheGrid) {
    TargetGridModel grid;
    EXPECT_EQ(grid.cell(10, 10), "");
    EXPECT_THROW(grid.setCell(11, 0, "1"), std::out_of_range);
    EXPECT_THROW((void)grid.cell(0, -1), std::out_of_range);
}

// Column 0 is a throttle header except at row 10, the corner; the rest of row 10 holds speeds.
// Column 10's edit mask is one character longer than that of columns 0 and 9.
TEST(TargetGridCellRules, KindsAndEditMasks) {
    using Kind = TargetGridModel::CellKind;
    EXPECT_EQ(TargetGridModel::kindOf(0, 0), Kind::ThrottleHeader);
    EXPECT_EQ(TargetGridModel::kindOf(0, 9), Kind::ThrottleHeader);
    EXPECT_EQ(TargetGridModel::kindOf(0, 10), Kind::Corner);
    EXPECT_EQ(TargetGridModel::kindOf(1, 10), Kind::SpeedHeader);
    EXPECT_EQ(TargetGridModel::kindOf(10, 10), Kind::SpeedHeader);
    EXPECT_EQ(TargetGridModel::kindOf(1, 0), Kind::Target);
    EXPECT_EQ(TargetGridModel::kindOf(10, 9), Kind::Target);
    EXPECT_EQ(TargetGridModel::EditMaskFor(10), "!9999;1;");
    EXPECT_EQ(TargetGridModel::EditMaskFor(0), "!999;1;");
    EXPECT_EQ(TargetGridModel::EditMaskFor(9), "!999;1;");
}

// The corner sets neither flag, a header only the first, and a target both, plus a hint when its
// text holds a number. With the fourth argument 1, 147 shows as 14.7 AFR; with 0 the hint is a
// voltage written with the given decimal separator.
TEST(TargetGridCellRules, SelectingACell) {
    using Selection = TargetGridModel::Selection;
    EXPECT_EQ(TargetGridModel::SelectCell(0, 10, "", 1, '.'), (Selection{false, false, std::nullopt}));
    EXPECT_EQ(TargetGridModel::SelectCell(0, 3, "90", 1, '.'), (Selection{true, false, std::nullopt}));
    EXPECT_EQ(TargetGridModel::SelectCell(4, 10, "2500", 1, '.'), (Selection{true, false, std::nullopt}));
    EXPECT_EQ(TargetGridModel::SelectCell(4, 3, "147", 1, '.'), (Selection{true, true, "14.7 AFR"}));
    EXPECT_EQ(TargetGridModel::SelectCell(4, 3, "30", 0, ','), (Selection{true, true, "0,59 V"}));
    // A cell without a number shows the hint it had.
    EXPECT_EQ(TargetGridModel::SelectCell(4, 3, "", 0, '.'), (Selection{true, true, std::nullopt}));
}

// Keys 0 to 9 pass both filters. Letters, space, signs, both separators, backspace (8), escape
// (27) and a digit from another script are refused.
TEST(DigitFilter, OnlyDigitsPass) {
    for (char32_t key = U'0'; key <= U'9'; ++key) {
        EXPECT_TRUE(digitKeyAccepted(key));
        EXPECT_TRUE(o2ReferenceKeyAccepted(key));
    }
    for (const char32_t key : {U'a', U' ', U'-', U'+', U'.', U',', char32_t{8}, char32_t{27}, U'\u0663'}) {
        EXPECT_FALSE(digitKeyAccepted(key));
        EXPECT_FALSE(o2ReferenceKeyAccepted(key));
    }
    // Enter passes silently in the O2 reference box only.
    EXPECT_FALSE(digitKeyAccepted(13));
    EXPECT_TRUE(o2ReferenceKeyAccepted(13));
    EXPECT_EQ(kNotDigitMessage, "Ай-ай-ай, это не циферка! This is not digit!!!");
}
