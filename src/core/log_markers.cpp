/*
 * Finds user markers by walking the Marker series once through a store view, piece by piece. Each
 * sample goes to a state machine that records a marker for each qualifying stretch. The resulting
 * time-ordered list is then binary-searched for the markers on either side of a cursor.
 */
#include "log_markers.h"

#include "log_view.h"

#include <algorithm>

namespace {

// Walks the Marker series a sample at a time.
class StretchFinder {
public:
    explicit StretchFinder(std::vector<LogMarker>& markers) : markers(markers) {}

    // Take 128, 128, 5, 128, 0, 0 from index 0. The stretch opens at 0, becomes adjacent at 1,
    // bridges the 5 as its one gap and carries on at 128. It closes at the second non-128 sample
    // in a row, giving one marker at 0.
    void take(long index, const LogSample& sample) {
        if (sample[LogSeries::Marker] != kMarkerHeld) {
            if (open && gap)
                close();
            gap = open;
            previousHeld = false;
            return;
        }
        if (!open) {
            open = true;
            // MAF and engine speed come from the stretch's first sample only.
            held = {index, sample[LogSeries::MAF], loggedRpm(sample[LogSeries::RPM])};
            adjacent = false;
        } else if (previousHeld) {
            adjacent = true;
        }
        gap = false;
        previousHeld = true;
    }

    void close() {
        if (open && adjacent)
            markers.push_back(held);
        open = false;
        gap = false;
    }

private:
    std::vector<LogMarker>& markers;
    LogMarker held;
    bool open = false;         // a stretch has begun
    bool gap = false;          // the sample before was the stretch's one bridged sample
    bool previousHeld = false; // the sample before was at 128
    bool adjacent = false;     // the stretch has two adjacent samples at 128
};

} // namespace

std::vector<LogMarker> findMarkers(const LogStore::View& view) {
    std::vector<LogMarker> markers;
    StretchFinder finder(markers);
    for (std::size_t first = 0; first < view.size();) {
        const std::span<const LogSample> piece = view.pieceFrom(first);
        for (std::size_t k = 0; k < piece.size(); ++k)
            finder.take(static_cast<long>(first + k), piece[k]);
        first += piece.size();
    }
    // Closes a stretch still open at the store's end, so a key held through the last sample still
    // counts if two adjacent samples were at 128.
    finder.close();
    return markers;
}

std::optional<std::size_t> previousMarker(const std::vector<LogMarker>& markers, std::optional<long> cursor) {
    // lower_bound stops at the first marker at or after the cursor, so a marker starting on the
    // cursor's own sample is not counted as previous.
    const auto after =
        cursor ? std::lower_bound(markers.begin(), markers.end(), *cursor,
                                  [](const LogMarker& marker, long at) { return marker.index < at; })
               : markers.end();
    if (after == markers.begin())
        return std::nullopt;
    return static_cast<std::size_t>(after - markers.begin()) - 1;
}

std::optional<std::size_t> nextMarker(const std::vector<LogMarker>& markers, std::optional<long> cursor) {
    // upper_bound skips a marker starting on the cursor's own sample, so the next marker is
    // strictly after it.
    const auto next =
        cursor ? std::upper_bound(markers.begin(), markers.end(), *cursor,
                                  [](long at, const LogMarker& marker) { return at < marker.index; })
               : markers.begin();
    if (next == markers.end())
        return std::nullopt;
    return static_cast<std::size_t>(next - markers.begin());
}
