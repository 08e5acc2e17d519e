// The target grid's numbers read once pick the same cell and the same throttle percent as the grid
// itself, for every calibration, also outside the calibrated span and with an empty grid.

#include "recorded_run_fixtures.h"
#include "target_grid_model.h"
#include "target_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace fixtures;

namespace {

// Each target tells its cell: 100 * column + row.
TargetGridModel numberedGrid(int minTps, int maxTps) {
    // headedGrid from the fixtures supplies headers and calibration. The loops then number every
    // target over the lookup's own kRows by kColumns, from column 1, since column 0 holds headers.
    TargetGridModel grid = headedGrid(minTps, maxTps);
    for (int row = 0; row < TargetLookup::kRows; ++row)
        for (int column = 1; column <= TargetLookup::kColumns; ++column)
            grid.setCell(column, row, std::to_string(100 * column + row));
    return grid;
}

// name becomes the test's suffix. column, row and percent are what both the lookup and the grid
// must give; percent is the clamped TpsPercent value.
struct LookupCase {
    const char* name;
    bool headed; // else an empty grid: every header and target 0
    int minTps;
    int maxTps;
    int rawTps;
    int rpm;
    int column;
    int row;
    int percent; // clamped
};

class LookupAgreesWithGrid : public testing::TestWithParam<LookupCase> {};

TEST_P(LookupAgreesWithGrid, SameCellSameTargetSamePercent) {
    const LookupCase& c = GetParam();
    TargetGridModel grid = c.headed ? numberedGrid(c.minTps, c.maxTps) : TargetGridModel();
    grid.setCalibration(c.minTps, c.maxTps);
    const TargetLookup lookup(grid); // before the grid's own use resets an empty span

    const TargetLookup::Cell cell = lookup.choose(c.rawTps, c.rpm);
    // TargetAt runs after the lookup is built and may reset an empty span. The grid's TpsPercent
    // below then reads the reset 0..255, which the lookup already assumed.
    const TargetGridModel::Choice choice = grid.TargetAt(c.rawTps, c.rpm);
    EXPECT_EQ(cell.column, c.column);
    EXPECT_EQ(cell.row, c.row);
    // Empty cells read as 0, so every target of the empty grid is 0.
    EXPECT_EQ(cell.target, c.headed ? 100 * c.column + c.row : 0);
    EXPECT_EQ(choice, (TargetGridModel::Choice{cell.column, cell.row, cell.target}));
    EXPECT_EQ(lookup.tpsPercent(c.rawTps), c.percent);
    EXPECT_EQ(grid.TpsPercent(c.rawTps), c.percent);
}

// Worked cases: 61 on 20..220 is 41 / 200 = 20.5 %, rounded to the even 20, row 8. An empty span
// counts as 0..255, so 231 is 90.6 %: row 1 by the 90 header, and 91 as percent. On the reversed
// 200..20, 110 is (110 - 200) / (20 - 200) = 50 %, row 5, while the clamped percent is 0.
INSTANTIATE_TEST_SUITE_P(
    OperatingPoints, LookupAgreesWithGrid,
    testing::Values(LookupCase{"Between90And100", true, 0, 100, 95, 900, 1, 1, 95},
                    LookupCase{"BelowEveryThrottleHeader", true, 0, 100, 5, 1000, 1, 9, 5},
                    LookupCase{"FullAndJustBelowASpeed", true, 0, 100, 100, 1499, 1, 0, 100},
                    LookupCase{"OnASpeedHeader", true, 0, 100, 50, 5500, 10, 5, 50},
                    LookupCase{"BeyondFullIsTheTopRow", true, 0, 100, 250, 99999, 10, 0, 100},
                    LookupCase{"BeyondTheByteRange", true, 0, 100, 300, 3000, 5, 0, 100},
                    LookupCase{"NegativeRawAndSpeed", true, 0, 100, -30, -5, 1, 9, 0},
                    LookupCase{"HalfRoundsToEvenUp", true, 20, 220, 39, 1000, 1, 9, 10},     // 9.5 % -> 10
                    LookupCase{"HalfRoundsToEvenDown", true, 20, 220, 41, 2000, 3, 9, 10},   // 10.5 % -> 10
                    LookupCase{"HalfOfTwentyRoundsDown", true, 20, 220, 61, 2000, 3, 8, 20}, // 20.5 % -> 20
                    LookupCase{"BelowCalibrationIsNegative", true, 20, 220, 10, 2000, 3, 9, 0},
                    LookupCase{"AboveCalibration", true, 20, 220, 230, 2000, 3, 0, 100},
                    LookupCase{"EmptySpanCountsAs0To255", true, 0, 0, 128, 3000, 5, 5, 50},
                    LookupCase{"EmptySpanElsewhere", true, 100, 100, 231, 1000, 1, 1, 91}, // 90.6 % of 0..255
                    LookupCase{"EmptySpanFullThrottle", true, 7, 7, 255, 1000, 1, 0, 100},
                    LookupCase{"ReversedCalibration", true, 200, 20, 110, 3000, 5, 5, 0},
                    LookupCase{"EmptyGridAtZeroPercent", false, 10, 200, 10, 800, 10, 0, 0},
                    LookupCase{"EmptyGridBelowZero", false, 10, 200, 0, 800, 10, 9, 0},
                    LookupCase{"EmptyGridEmptySpan", false, 0, 0, 40, 0, 10, 0, 16}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

// The lookup takes its span and headers from the grid at construction, including the calibration
// headedGrid sets, with no setCalibration call here.
TEST(TargetLookup, ReadsTheGridsCalibrationAndHeaders) {
    const TargetLookup lookup(numberedGrid(20, 220));
    EXPECT_EQ(lookup.tpsMin(), 20);
    EXPECT_EQ(lookup.tpsMax(), 220);
    EXPECT_EQ(lookup.throttleHeader(0), 100);
    EXPECT_EQ(lookup.throttleHeader(9), 10);
    EXPECT_EQ(lookup.speedHeader(1), 1000);
    EXPECT_EQ(lookup.speedHeader(10), 5500);
}

// Every raw byte and a few beyond, at every speed header and between: the lookup's tables and the
// grid's own arithmetic agree.
TEST(TargetLookup, AgreesWithTheGridOverEveryThrottleByte) {
    // The spans are the full byte range and two uneven ones. raw runs three past each end of
    // 0..255, and the speeds sit at, just below, between and beyond the 1000 and 5500 headers.
    // That makes 262 raws by 7 speeds per span. ASSERT stops at the first disagreement and prints
    // span, raw and rpm.
    for (const auto& [min, max] : {std::pair{0, 255}, std::pair{31, 219}, std::pair{3, 251}}) {
        TargetGridModel grid = numberedGrid(min, max);
        const TargetLookup lookup(grid);
        for (int raw = -3; raw <= 258; ++raw) {
            for (const int rpm : {0, 999, 1000, 2750, 5499, 5500, 7000}) {
                const TargetLookup::Cell cell = lookup.choose(raw, rpm);
                ASSERT_EQ(grid.TargetAt(raw, rpm),
                          (TargetGridModel::Choice{cell.column, cell.row, cell.target}))
                    << min << ".." << max << " raw " << raw << " rpm " << rpm;
            }
            // Compared after TargetAt calls, which leave these non-empty spans as set.
            ASSERT_EQ(lookup.tpsPercent(raw), grid.TpsPercent(raw)) << min << ".." << max << " raw " << raw;
        }
    }
}

} // namespace
