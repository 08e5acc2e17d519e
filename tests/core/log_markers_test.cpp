#include "log_markers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A store whose Marker series spells the pattern: '#' the held key (128), '.' nothing (0), 'm' a value
// the smoothing wrote (MAF 95), 'M' one it wrote for a MAF of 128. Each sample's MAF is its index
// modulo 200 and its engine period 1000 (1500 rpm), so a marker's fields tell its sample.
void record(LogStore& store, const std::string& pattern, std::size_t offset = 0) {
    for (std::size_t k = 0; k < offset + pattern.size(); ++k) {
        LogSample sample;
        sample[LogSeries::MAF] = static_cast<int>(k % 200);
        sample[LogSeries::RPM] = 1000;
        if (k >= offset) {
            const char c = pattern[k - offset];
            sample[LogSeries::Marker] = c == '#' || c == 'M' ? kMarkerHeld : c == 'm' ? 95 : 0;
        }
        store.append(sample);
    }
}

std::vector<long> startsOf(const std::string& pattern) {
    LogStore store;
    record(store, pattern);
    std::vector<long> starts;
    for (const LogMarker& marker : findMarkers(store.lock()))
        starts.push_back(marker.index);
    return starts;
}

struct MarkerCase {
    const char* name;
    const char* pattern;
    std::vector<long> starts;
};

class MarkerStretches : public ::testing::TestWithParam<MarkerCase> {};

} // namespace

TEST_P(MarkerStretches, EachHeldStretchOnceAtItsFirstSample) {
    EXPECT_EQ(startsOf(GetParam().pattern), GetParam().starts) << GetParam().pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, MarkerStretches,
    ::testing::Values(MarkerCase{"none", "..........", {}}, MarkerCase{"empty_store", "", {}},
                      MarkerCase{"one_stretch", "..####....", {2}},
                      MarkerCase{"two_stretches", "###...##..", {0, 6}},
                      MarkerCase{"to_the_end", "......####", {6}},
                      MarkerCase{"two_samples_are_enough", "...##.....", {3}},
                      // The smoothing's marks: never the user's, whatever MAF they carry.
                      MarkerCase{"smoothing_values", ".m.m.m..m.", {}},
                      MarkerCase{"smoothing_mark_of_maf_128", "..M.......", {}},
                      MarkerCase{"smoothing_marks_of_128_two_apart", "..M.M.M...", {}},
                      // The smoothing wrote over the held key: still one stretch.
                      MarkerCase{"overwritten_inside", "..##m##...", {2}},
                      MarkerCase{"overwritten_with_zero", "..###.##..", {2}},
                      MarkerCase{"two_samples_apart_are_two", "..##..##..", {2, 6}},
                      MarkerCase{"mark_of_128_beside_a_stretch", "M.###.....", {0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LogMarkers, AMarkerTellsTheMafAndEngineSpeedOfItsFirstSample) {
    LogStore store;
    // Across the border of the store's first chunk.
    record(store, "...####...", LogStore::kChunkSamples - 5);
    const std::vector<LogMarker> markers = findMarkers(store.lock());
    const long first = static_cast<long>(LogStore::kChunkSamples) - 2;
    EXPECT_EQ(markers, (std::vector<LogMarker>{{first, static_cast<int>(first % 200), 1500}}));
}

TEST(LogMarkers, PreviousAndNextFromTheCursor) {
    const std::vector<LogMarker> markers{{100, 0, 0}, {200, 0, 0}, {300, 0, 0}};
    const struct {
        std::optional<long> cursor;
        std::optional<std::size_t> previous;
        std::optional<std::size_t> next;
    } cases[] = {
        {std::nullopt, 2, 0}, {50, std::nullopt, 0}, {100, std::nullopt, 1}, {150, 0, 1},
        {200, 0, 2},          {250, 1, 2},           {300, 1, std::nullopt}, {900, 2, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor.value_or(-1));
        EXPECT_EQ(previousMarker(markers, c.cursor), c.previous);
        EXPECT_EQ(nextMarker(markers, c.cursor), c.next);
    }
    EXPECT_EQ(previousMarker({}, 5), std::nullopt);
    EXPECT_EQ(nextMarker({}, std::nullopt), std::nullopt);
}
