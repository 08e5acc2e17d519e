#pragma once
// The places the user marked during a run: each stretch of samples taken while the marker key was
// held, and which of them lies before or after the log chart's cursor.
//
// The Marker series holds kMarkerHeld (128) while the key is held and 0 otherwise, but the MAF
// smoothing analysis also writes MAF values into it: one at each sample where a pulsation episode
// starts, never at two adjacent samples. So only 128 counts, and a stretch counts only when two
// adjacent samples in it are at 128: a lone 128 is the smoothing's mark of a MAF of 128. One sample of
// another value between samples at 128 does not split a stretch: that is the smoothing writing over the
// held key, as nobody releases and presses a key again within 10 ms.

#include "log_store.h"

#include <cstddef>
#include <optional>
#include <vector>

struct LogMarker {
    long index = 0; // the stretch's first sample
    int maf = 0;    // MAF there
    int rpm = 0;    // engine speed there, as the chart shows it
    friend bool operator==(const LogMarker&, const LogMarker&) = default;
};

// Every marker of the store, in time order.
std::vector<LogMarker> findMarkers(const LogStore::View& view);

// The position in markers of the last marker before the cursor's sample (the last of all without a
// cursor), and of the first after it (the first of all without a cursor); none when there is none.
std::optional<std::size_t> previousMarker(const std::vector<LogMarker>& markers, std::optional<long> cursor);
std::optional<std::size_t> nextMarker(const std::vector<LogMarker>& markers, std::optional<long> cursor);
