/*
 * Checks the cursor arithmetic over a store of 1000 samples: a click time in seconds rounds to the
 * nearest sample at 100 samples a second, steps move by one sample or by kCursorSecond, and a
 * centred view keeps its width; every result is held within 0..999.
 */
#include "log_cursor.h"

#include <gtest/gtest.h>

TEST(LogCursor, AClickTakesTheNearestSampleWithinTheStore) {
    const std::pair<double, long> cases[] = {{0.0, 0},  {0.004, 0},  {0.006, 1},  {1.234, 123},
                                             {-2.0, 0}, {9.99, 999}, {10.5, 999}, {1e12, 999}};
    for (const auto& [seconds, index] : cases)
        EXPECT_EQ(sampleNearest(seconds, 1000), index) << seconds;
}

TEST(LogCursor, StepsStopAtTheEndsOfTheStore) {
    const struct {
        long index, step, moved;
    } cases[] = {{10, 1, 11},
                 {10, -1, 9},
                 {0, -1, 0},
                 {999, 1, 999},
                 {500, kCursorSecond, 600},
                 {50, -kCursorSecond, 0},
                 {950, kCursorSecond, 999}};
    for (const auto& c : cases)
        EXPECT_EQ(steppedSample(c.index, c.step, 1000), c.moved) << c.index << " by " << c.step;
}

TEST(LogCursor, TheCentredViewKeepsItsWidthInsideTheStore) {
    // A view of width 101 (10..111) starts 50 before the index, so 500 gives 450..551; near an end
    // the view slides whole rather than shrinking.
    const struct {
        const char* name;
        long first, last, index;
        SampleRange view;
    } cases[] = {
        {"in the middle", 0, 100, 500, {450, 550}}, {"odd width", 10, 111, 500, {450, 551}},
        {"near the start", 300, 400, 20, {0, 100}}, {"near the end", 300, 400, 990, {899, 999}},
        {"the whole store", 0, 999, 300, {0, 999}}, {"wider than the store", 0, 5000, 300, {0, 999}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(centredView(c.first, c.last, c.index, 1000), c.view) << c.name;
}
